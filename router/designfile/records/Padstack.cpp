/*
 * Holds one optional convex shape per layer and answers questions about it: which layers it spans,
 * where a trace may leave it, and how it reads in the information window. The constructor scans
 * the shapes once and stores the first and last occupied layer; since the object is immutable,
 * these never need refreshing. The other methods read the same shape array by layer index.
 */
#include "router/designfile/records/Padstack.h"

#include "router/board/output/InfoOutput.h"
#include "router/designfile/records/CaseInsensitive.h"
#include "router/designfile/records/LibraryTexts.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/ConvexOutline.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Direction.h"
#include "router/geometry/OctagonBox.h"

#include <algorithm>

namespace marrowick::designfile {

Padstack::Padstack(std::string name, int number, std::vector<geometry::ConvexOutlinePtr> shapes, bool attachAllowed,
                   bool layersFixed, board::LayerStructurePtr layers)
    : name_(std::move(name)), number_(number), shapes_(std::move(shapes)), attachAllowed_(attachAllowed),
      layersFixed_(layersFixed), layers_(std::move(layers)) {
    const int n = layerCount();
    // Starting values that survive when every slot is null, giving an empty span. For four slots
    // with pads on 1 and 2 the loop ends with first 1 and last 2. Only the ends are recorded, so
    // layers between them may still lack a pad.
    firstLayer_ = n;
    lastLayer_ = -1;
    for (int i = 0; i < n; ++i) {
        if (!shapes_[static_cast<std::size_t>(i)]) continue;
        firstLayer_ = std::min(firstLayer_, i);
        lastLayer_ = i;
    }
}

geometry::ConvexOutlinePtr Padstack::shape(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        geometry::Diagnostics::line(board::Messages::join({"Padstack ", name_, ": layer ", std::to_string(layer),
                                                          " outside its ", std::to_string(layerCount()), " layers"}));
        return nullptr;
    }
    return shapes_[static_cast<std::size_t>(layer)];
}

std::vector<geometry::IntegerDirection> Padstack::exitDirections(int layer, double factor) const {
    std::vector<geometry::IntegerDirection> result;
    // Checked here rather than through shape(), so an out-of-range layer yields an empty list
    // without a warning.
    if (layer < 0 || layer >= layerCount()) return result;
    const geometry::ConvexOutline* pad = shapes_[static_cast<std::size_t>(layer)].get();
    if (!pad) return result;
    if (!dynamic_cast<const geometry::AxisBox*>(pad) && !dynamic_cast<const geometry::OctagonBox*>(pad))
        return result;
    const geometry::AxisBox box = pad->boundingBox();
    const double w = box.width(), h = box.height();
    const double longer = std::max(w, h), shorter = std::min(w, h);
    using geometry::Direction;
    // Nearly square: with factor 1.2 a 100 x 90 pad gives 108 > 100 and gets all four directions,
    // while a 200 x 90 pad gives 108 < 200 and gets only east and west.
    if (shorter * factor > longer) {
        result = {Direction::DIRECTION_EAST, Direction::DIRECTION_WEST, Direction::DIRECTION_NORTH,
                  Direction::DIRECTION_SOUTH};
        return result;
    }
    // Both comparisons include equality, so an exact square that missed the test above still gets
    // all four: 100 x 100 with factor 1 fails 100 > 100, then passes both.
    if (w >= h) {
        result.push_back(Direction::DIRECTION_EAST);
        result.push_back(Direction::DIRECTION_WEST);
    }
    if (h >= w) {
        result.push_back(Direction::DIRECTION_NORTH);
        result.push_back(Direction::DIRECTION_SOUTH);
    }
    return result;
}

int Padstack::compareTo(const Padstack& other) const { return CaseInsensitive::compare(name_, other.name_); }

void Padstack::printInfo(board::InfoOutput& output, const board::Locale& locale) const {
    const board::MessageSet& texts = libraryTexts();
    output.appendBold(texts.text(locale, "padstack"));
    output.append(" ");
    output.append(name_);
    for (int i = 0; i < layerCount(); ++i) {
        const geometry::ConvexOutlinePtr& pad = shapes_[static_cast<std::size_t>(i)];
        if (!pad) continue;
        output.newLine();
        output.append("    ");
        // When the output reports that it did not append the shape itself, the shape's text form
        // stands in.
        if (!output.appendShape(*pad)) output.append(pad->toString());
        output.append(board::Messages::join({" ", texts.text(locale, "on_layer"), " "}));
        // The layer index replaces the name when there is no layer structure or the shape array is
        // longer than it.
        output.append(layers_ && i < layers_->layerCount() ? layers_->layer(i).name : std::to_string(i));
    }
    output.newLine();
}

} // namespace marrowick::designfile
