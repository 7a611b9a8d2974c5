#include "router/board/CopperArea.h"

#include "router/board/BoardContainer.h"
#include "router/board/ItemOutputStream.h"
#include "router/board/ItemTexts.h"
#include "router/board/output/DrawingContext.h"
#include "router/board/output/InfoOutput.h"

namespace marrowick::board {

CopperArea::CopperArea(geometry::AreaPtr relativeArea, int layer, geometry::Vector translation, double rotation,
                       bool sideChanged, std::span<const int> nets, int clearanceClass, int id, int componentNo,
                       std::string name, bool isObstacle, LockLevel lockLevel, BoardContainer* board)
    : KeepoutArea(std::move(relativeArea), layer, std::move(translation), rotation, sideChanged, nets, clearanceClass,
                  id, componentNo, std::move(name), lockLevel, board),
      isObstacle_(isObstacle) {}

std::shared_ptr<BoardItem> CopperArea::copy(int id) const {
    return std::shared_ptr<BoardItem>(new CopperArea(*this, id));
}

ItemColourTable::ColoursPtr CopperArea::drawColours(const DrawingContext& context) const {
    return context.getCopperAreaColours();
}

double CopperArea::drawIntensity(const DrawingContext& context) const { return context.getCopperAreaFactor(); }

bool CopperArea::writeTo(ItemOutputStream& stream) const {
    stream.beginItem(className());
    writeKeepoutFields(stream);
    stream.writeBool(isObstacle_);
    stream.endItem();
    return !stream.failed();
}

void CopperArea::printInfo(InfoOutput& out, const Locale& locale) const {
    printHeading(out, locale);
    if (isObstacle_) {
        out.appendSeparator();
        out.append(itemTexts().text(locale, "obstacle"));
    }
    printCommonInfo(out, locale);
    out.newLine();
}

} // namespace marrowick::board
