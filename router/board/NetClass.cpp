/*
 * Keeps the trace half width and the active flag of each layer of a net class and prints the
 * class's rules. The constructor sizes both vectors from the layer structure, and the setters here
 * overwrite entries without resizing, so a layer index valid for one vector is valid for the
 * other. The width comparisons skip layers that are not signal layers, and printInfo uses one of
 * them to choose between a single width and a list per layer.
 */
#include "router/board/NetClass.h"

#include "router/board/ClearanceTable.h"
#include "router/board/output/InfoOutput.h"
#include "router/board/output/Messages.h"
#include "router/geometry/Diagnostics.h"

#include <string>

namespace marrowick::board {

namespace {
const MessageSet kNetClassTexts("NetClass",
                        {{"title", "net class"},
                         {"clearanceClass", "clearance class"},
                         {"pushLocked", "traces are not pushed"},
                         {"viaRule", "via rule"},
                         {"traceWidth", "trace width"},
                         {"traceWidths", "trace widths per layer"}},
                        {{"title", "Netzklasse"},
                         {"clearanceClass", "Abstandsklasse"},
                         {"pushLocked", "Leiterbahnen werden nicht verschoben"},
                         {"viaRule", "Durchkontaktierungsregel"},
                         {"traceWidth", "Leiterbahnbreite"},
                         {"traceWidths", "Leiterbahnbreiten je Lage"}});
} // namespace

NetClass::NetClass(std::string name, LayerStructurePtr layers, std::shared_ptr<const ClearanceTable> clearanceTable)
    : name_(std::move(name)), clearanceTable_(std::move(clearanceTable)), layers_(std::move(layers)) {
    // The count comes from the member because the parameter has already been moved from. Without a
    // layer structure it is 0 and both vectors stay empty, so the loops here never reach isSignal,
    // which would dereference the null pointer.
    const int n = layers_ ? layers_->layerCount() : 0;
    halfWidths_.assign(static_cast<std::size_t>(n), 0);
    layerActive_.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) layerActive_[static_cast<std::size_t>(i)] = isSignal(i);
}

// The 0 returned equals the initial half width, so only the printed line tells a bad layer from
// one whose width was not set.
std::int32_t NetClass::warnLayer(int layer) {
    geometry::Diagnostics::line("NetClass.halfWidth: layer " + std::to_string(layer) + " outside the class");
    return 0;
}

void NetClass::setLayerActive(int layer, bool active) {
    // The cast turns a negative layer into a very large number (-1 becomes 4294967295 with a
    // 32-bit int), so one comparison rejects both ends of the range.
    if (static_cast<unsigned>(layer) < layerActive_.size()) layerActive_[static_cast<std::size_t>(layer)] = active;
}

void NetClass::setInnerLayersActive(bool active) {
    // Layers 0 and n-1 keep their flags: four layers change 1 and 2, two layers change nothing.
    // Unlike the constructor, this does not look at whether a layer is a signal layer.
    for (int layer = 1; layer < layerCount() - 1; ++layer) layerActive_[static_cast<std::size_t>(layer)] = active;
}

void NetClass::setAllLayersActive(bool active) { layerActive_.assign(layerActive_.size(), active); }

void NetClass::setHalfWidthAllLayers(std::int32_t value) { halfWidths_.assign(halfWidths_.size(), value); }

void NetClass::setHalfWidth(int layer, std::int32_t value) {
    if (static_cast<unsigned>(layer) < halfWidths_.size()) halfWidths_[static_cast<std::size_t>(layer)] = value;
}

void NetClass::setHalfWidthInnerLayers(std::int32_t value) {
    for (int layer = 1; layer < layerCount() - 1; ++layer) halfWidths_[static_cast<std::size_t>(layer)] = value;
}

bool NetClass::innerWidthsDiffer() const {
    if (layerCount() <= 3) return false;
    int reference = -1;
    // The first inner signal layer becomes the reference for the later ones. With five signal
    // layers of half widths 100, 80, 80, 90, 100 the reference is layer 1, layer 2 agrees and
    // layer 3 gives true.
    for (int layer = 1; layer <= layerCount() - 2; ++layer) {
        if (!isSignal(layer)) continue;
        if (reference < 0)
            reference = layer;
        else if (halfWidths_[static_cast<std::size_t>(layer)] != halfWidths_[static_cast<std::size_t>(reference)])
            return true;
    }
    return false;
}

bool NetClass::isLayerDependentWidth() const {
    // Layer 0 is the reference even when it is not a signal layer. Half widths 100, 50, 100 give
    // false if layer 1 is not a signal layer.
    for (int layer = 1; layer < layerCount(); ++layer)
        if (isSignal(layer) && halfWidths_[static_cast<std::size_t>(layer)] != halfWidths_[0]) return true;
    return false;
}

void NetClass::printInfo(InfoOutput& out, const Locale& locale) const {
    out.appendBold(kNetClassTexts.text(locale, "title") + " ");
    out.append(name_);
    out.newLine();
    appendLabelledClass(out, clearanceTable_.get(), clearanceClass_, kNetClassTexts.text(locale, "clearanceClass"));
    out.newLine();
    if (pushLocked_) {
        out.append(kNetClassTexts.text(locale, "pushLocked"));
        out.newLine();
    }
    if (viaPolicy_) {
        out.append(kNetClassTexts.text(locale, "viaRule") + " ");
        out.appendObjectLink(viaPolicy_->name(), kNetClassTexts.text(locale, "viaRule"), viaPolicy_);
        out.newLine();
    }
    // Without layers there is no halfWidths_[0] to read below.
    if (layerCount() == 0) return;
    if (!isLayerDependentWidth()) {
        out.append(kNetClassTexts.text(locale, "traceWidth") + " ");
        // A stored 125 is printed as 250; the factor 2.0 makes the product a double, so doubling
        // cannot overflow the 32-bit value.
        out.appendLength(2.0 * halfWidths_[0]);
        out.newLine();
        return;
    }
    out.append(kNetClassTexts.text(locale, "traceWidths"));
    out.newLine();
    for (int layer = 0; layer < layerCount(); ++layer) {
        out.append(layers_->layer(layer).name + " ");
        out.appendLength(2.0 * halfWidths_[static_cast<std::size_t>(layer)]);
        out.newLine();
    }
}

} // namespace marrowick::board
