#pragma once

#include "router/board/ChangedAreaLayer.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/ShapeFwd.h"

#include <vector>

namespace marrowick::board {

// Where one routing or push operation changed the board: the points it
// touched, per layer. The tightener then works only inside it, and the
// board's bounding box grows by its extent.
class DirtyRegion {
public:
    explicit DirtyRegion(int layerCount);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    // The recorded region of a layer; EMPTY outside the layers (warning).
    geometry::OctagonBox octagonOf(int layer) const;
    // A layer outside the board prints a warning and records nothing.
    void addPoint(int layer, const geometry::RealPoint& point);
    // Every floating corner of the shape.
    void addShape(int layer, const geometry::Shape& shape);
    void resetLayer(int layer);
    // The integer box around all layers; EMPTY when nothing was recorded.
    geometry::AxisBox boundingBox() const;

private:
    bool checkLayer(int layer, const char* operation) const;

    std::vector<ChangedAreaLayer> layers_;
};

} // namespace marrowick::board
