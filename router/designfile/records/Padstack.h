#pragma once

#include "router/board/output/InfoPrintable.h"
#include "router/board/core/LayerStructure.h"
#include "router/geometry/IntegerDirection.h"
#include "router/geometry/ShapeFwd.h"

#include <memory>
#include <string>
#include <vector>

namespace marrowick::designfile {

// A named pad definition: one convex pad shape (or none) per board layer.
// Immutable; numbered by its Padstacks collection and shared by pins, vias,
// via types and links of the information window.
class Padstack final : public board::InfoPrintable {
public:
    // shapes: one slot per board layer, null where there is no pad. layers
    // names the layers in the description; it may be null.
    Padstack(std::string name, int number, std::vector<geometry::ConvexOutlinePtr> shapes, bool attachAllowed,
             bool layersFixed, board::LayerStructurePtr layers);

    const std::string& name() const { return name_; }
    int number() const { return number_; }
    bool attachAllowed() const { return attachAllowed_; }
    // When set, pins of back-side components keep the layers as given instead
    // of mirroring them through the layer stack.
    bool layersFixed() const { return layersFixed_; }
    const std::vector<geometry::ConvexOutlinePtr>& shapes() const { return shapes_; }

    // The length of the shape array.
    int layerCount() const { return static_cast<int>(shapes_.size()); }
    // The first layer with a shape; layerCount() when there is none.
    int firstLayer() const { return firstLayer_; }
    // The last layer with a shape; -1 when there is none.
    int lastLayer() const { return lastLayer_; }
    // The pad shape on a layer, null where there is none; a layer outside the
    // array prints a warning and gives null.
    geometry::ConvexOutlinePtr shape(int layer) const;
    // The preferred directions in which a trace leaves the pad on a layer, in
    // the order east, west, north, south: all four for a nearly square box or
    // octagon (shorter side * factor > longer side), else those along the
    // longer side(s); none outside the array, without a pad, or for a pad that
    // is neither an axis box nor an octagon.
    std::vector<geometry::IntegerDirection> exitDirections(int layer, double factor) const;

    // The order of the names, ignoring case.
    int compareTo(const Padstack& other) const;
    const std::string& toString() const { return name_; }

    void printInfo(board::InfoOutput& output, const board::Locale& locale) const override;

private:
    std::string name_;
    int number_;
    std::vector<geometry::ConvexOutlinePtr> shapes_;
    bool attachAllowed_;
    bool layersFixed_;
    board::LayerStructurePtr layers_;
    int firstLayer_;
    int lastLayer_;
};

using PadstackPtr = std::shared_ptr<const Padstack>;

} // namespace marrowick::designfile
