/*
 * Describes a clearance breach between two items as localized text: its place, size and layer,
 * followed by each item's own description. The shape and either item may be null, and the report
 * then leaves that part out or prints a substitute.
 */
#include "router/board/ClearanceBreach.h"

#include "router/board/BoardItem.h"
#include "router/board/ItemTexts.h"
#include "router/board/output/InfoOutput.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/RealPoint.h"

namespace marrowick::board {

ClearanceBreach::ClearanceBreach(BoardItemPtr item, BoardItemPtr otherItem, geometry::ConvexPolygonShapePtr shape,
                                 int layer)
    : item_(std::move(item)), shape_(std::move(shape)), otherItem_(std::move(otherItem)), layer_(layer) {}

void ClearanceBreach::printInfo(InfoOutput& out, const Locale& locale) const {
    const MessageSet& texts = itemTexts();
    out.appendBold(texts.text(locale, "breach"));
    out.append(Messages::join({" ", texts.text(locale, "breach_at"), " "}));
    if (shape_) out.appendPoint(shape_->centreOfGravity());
    out.appendSeparator();
    out.append(texts.text(locale, "breach_size") + " ");
    // The size is twice the distance from centre to border, so a distance of 150 is reported as
    // 300; without a shape it is 0.
    out.appendLength(shape_ ? 2.0 * shape_->centreToBorderDistance() : 0.0);
    out.appendSeparator();
    // Layer names are reached through the first item; without it the bare layer number is printed.
    const std::string layerName = item_ ? item_->layerName(layer_) : std::to_string(layer_);
    out.append(Messages::join({texts.text(locale, "breach_layer"), " ", layerName}));
    out.appendSeparator();
    out.append(texts.text(locale, "breach_between"));
    out.newLine();
    out.appendSeparator();
    if (item_) item_->printInfo(out, locale);
    out.appendSeparator();
    if (otherItem_) otherItem_->printInfo(out, locale);
}

} // namespace marrowick::board
