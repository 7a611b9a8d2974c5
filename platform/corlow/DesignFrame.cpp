/*
 * Keeps a design frame's origins, grids, layer classes and layer order, and moves its geometry.
 * Each geometry change packs its parameters into one value and hands Transform a point mapping
 * with that value's address; Transform then runs the mapping over the drawing and the origins, so
 * the two stay aligned. Grids and layer classes share one way of walking, with a POSITION that
 * carries an index. Origins, grids and layer classes are held by unique_ptr, so a pointer handed
 * out stays good when its list grows.
 */
#include "platform/corlow/DesignFrame.h"

#include "platform/pellan/CAngle.h"

#include <cmath>

namespace {

template <class T>
T* At(const std::vector<std::unique_ptr<T>>& items, POSITION& pos) {
    // The position holds the index plus one, because zero has to mean no position. With two items,
    // the First call starts at 1, returns item 0 and leaves 2; the next returns item 1 and leaves
    // 3; the one after finds 3 beyond the size, clears the position and returns null. The position
    // is still set after the last item, so a loop has to test the returned pointer.
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index == 0 || index > items.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = reinterpret_cast<POSITION>(index + 1);
    return items[index - 1].get();
}

int RoundHalfAway(double value) {
    return static_cast<int>(std::lround(value));
}

struct Turn {
    int angle;
    CPoint about;
};

// Quarter turns use whole numbers only, so repeating them adds no rounding error: (30, 10) turned
// a quarter about (10, 10) has dx 20 and dy 0, and lands on (10, 30). A negative quarter turn
// matches none of the cases, which is why RotateBy normalises the angle first. The differences are
// widened before subtracting so that distant points don't overflow an int.
CPoint RotatePoint(const CPoint& p, const void* data) {
    const Turn& turn = *static_cast<const Turn*>(data);
    const long long dx = static_cast<long long>(p.x) - turn.about.x;
    const long long dy = static_cast<long long>(p.y) - turn.about.y;
    long long rx = 0, ry = 0;
    switch (turn.angle) {
    case 0: rx = dx, ry = dy; break;
    case CAngle::kQuarterTurn: rx = -dy, ry = dx; break;
    case CAngle::kHalfTurn: rx = -dx, ry = -dy; break;
    case CAngle::kHalfTurn + CAngle::kQuarterTurn: rx = dy, ry = -dx; break;
    default: {
        const double r = turn.angle * (M_PI / CAngle::kHalfTurn);
        return CPoint(RoundHalfAway(turn.about.x + dx * std::cos(r) - dy * std::sin(r)),
                      RoundHalfAway(turn.about.y + dx * std::sin(r) + dy * std::cos(r)));
    }
    }
    return CPoint(static_cast<int>(turn.about.x + rx), static_cast<int>(turn.about.y + ry));
}

struct Scaling {
    double factor;
    CPoint about;
};

CPoint ScalePoint(const CPoint& p, const void* data) {
    const Scaling& s = *static_cast<const Scaling*>(data);
    // Only the distance from the fixed point is scaled: x 15 about 10 by 0.5 gives 12.5, which
    // rounds to 13. The conversion to double comes before the subtraction to avoid int overflow.
    return CPoint(RoundHalfAway(s.about.x + (static_cast<double>(p.x) - s.about.x) * s.factor),
                  RoundHalfAway(s.about.y + (static_cast<double>(p.y) - s.about.y) * s.factor));
}

CPoint MirrorPoint(const CPoint& p, const void* data) {
    const CPoint& about = *static_cast<const CPoint*>(data);
    // x 3 mirrored about 10 becomes 17. Doubling is done in long long because twice a large
    // coordinate may not fit an int.
    return CPoint(static_cast<int>(2LL * about.x - p.x), p.y);
}

CPoint ShiftPoint(const CPoint& p, const void* data) {
    const CPoint& offset = *static_cast<const CPoint*>(data);
    return CPoint(p.x + offset.x, p.y + offset.y);
}

} // namespace

COrigin* CDesignFrame::FindOrigin(int kind) const {
    for (const auto& origin : m_origins)
        if (origin->GetKind() == kind) return origin.get();
    return nullptr;
}

COrigin* CDesignFrame::SetOriginPosition(int kind, const CPoint& position) {
    // An existing origin is moved in place, which keeps one origin per kind and leaves pointers to
    // it valid.
    if (COrigin* origin = FindOrigin(kind)) {
        origin->SetPosition(position);
        return origin;
    }
    m_origins.push_back(std::make_unique<COrigin>(kind, position));
    return m_origins.back().get();
}

CGrid* CDesignFrame::FirstGrid(POSITION& pos) const {
    pos = reinterpret_cast<POSITION>(std::uintptr_t{1});
    return At(m_grids, pos);
}

CGrid* CDesignFrame::NextGrid(POSITION& pos) const {
    return At(m_grids, pos);
}

CGrid* CDesignFrame::FindGrid(int kind) const {
    for (const auto& grid : m_grids)
        if (grid->kind == kind) return grid.get();
    return nullptr;
}

CGrid* CDesignFrame::FindGrid(const CString& name) const {
    // Grids of other kinds are passed over even when their name matches.
    for (const auto& grid : m_grids)
        if (grid->kind == 5 && grid->name.CompareNoCase(name) == 0) return grid.get();
    return nullptr;
}

CGrid* CDesignFrame::AddGrid(const CGrid& grid) {
    m_grids.push_back(std::make_unique<CGrid>(grid));
    return m_grids.back().get();
}

CLayerClass* CDesignFrame::FirstLayerClass(POSITION& pos) const {
    pos = reinterpret_cast<POSITION>(std::uintptr_t{1});
    return At(m_layerClasses, pos);
}

CLayerClass* CDesignFrame::NextLayerClass(POSITION& pos) const {
    return At(m_layerClasses, pos);
}

CLayerClass* CDesignFrame::FindLayerClass(int type) const {
    for (const auto& layerClass : m_layerClasses)
        if (layerClass->type == type) return layerClass.get();
    return nullptr;
}

CLayerClass* CDesignFrame::AddLayerClass(int type, const CString& name) {
    // A type that is already there wins: its class is returned under its old name, and the name
    // passed in is ignored.
    if (CLayerClass* existing = FindLayerClass(type)) return existing;
    auto layerClass = std::make_unique<CLayerClass>();
    layerClass->type = type;
    layerClass->name = name;
    m_layerClasses.push_back(std::move(layerClass));
    return m_layerClasses.back().get();
}

void CDesignFrame::AddLayer(const CString& name, int classType, int place) {
    // A place equal to or beyond the number of layers also appends, and 0 puts the layer first.
    // Names are not checked for duplicates here.
    if (place < 0 || place >= static_cast<int>(m_layers.size())) m_layers.emplace_back(name, classType);
    else m_layers.insert(m_layers.begin() + place, {name, classType});
}

bool CDesignFrame::FindLayer(int classType) const {
    for (const auto& layer : m_layers)
        if (layer.second == classType) return true;
    return false;
}

CBox CDesignFrame::GetExtents() const {
    CBox box;
    for (const CDrawnPoint& point : m_drawing) box.Include(point.position);
    return box;
}

void CDesignFrame::Transform(CPoint (*map)(const CPoint&, const void*), const void* data) {
    // The design area is left where it is, as are the grids.
    for (CDrawnPoint& point : m_drawing) point.position = map(point.position, data);
    for (auto& origin : m_origins) origin->SetPosition(map(origin->GetPosition(), data));
}

void CDesignFrame::ShiftBy(const CPoint& offset) {
    Transform(&ShiftPoint, &offset);
}

void CDesignFrame::Scale(double factor, const CPoint& about) {
    const Scaling scaling{factor, about};
    Transform(&ScalePoint, &scaling);
}

void CDesignFrame::RotateBy(int angle, const CPoint& about) {
    const Turn turn{CAngle::Normalized(angle), about};
    Transform(&RotatePoint, &turn);
}

void CDesignFrame::Mirror(const CPoint& about) {
    Transform(&MirrorPoint, &about);
}

void CDesignFrame::CopyContents(const CDesignFrame& source) {
    // The drawing is replaced, not merged, while classes and layers are only added to.
    m_drawing = source.m_drawing;
    for (const auto& layerClass : source.m_layerClasses)
        if (!FindLayerClass(layerClass->type)) AddLayerClass(layerClass->type, layerClass->name);
    for (const auto& layer : source.m_layers) {
        bool present = false;
        // Layers are matched by name, ignoring case, and a match keeps its own class type and
        // place. With "TOP" here and "Top", "Bottom" in the source, only "Bottom" is appended.
        for (const auto& own : m_layers) present = present || own.first.CompareNoCase(layer.first) == 0;
        if (!present) m_layers.push_back(layer);
    }
}
