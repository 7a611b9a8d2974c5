#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/CPadShape.h"
#include "platform/corlow/CShape.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

class CLayer;
class CPadStyle;

// The shape values of a pad style or of one of its exceptions: a shape code
// (0 round, 1 square, 2 rectangle, ... 23 equilateral triangle), the size and
// up to three further dimensions in database units.
struct CPadShapeValues {
    int shape = 0;
    int size = 0;
    int second = 0;
    int third = 0;
    int fourth = 0;
};

// The slot of a slotted hole: width 0 means a round hole.
struct CPadSlot {
    int width = 0;
    int shape = 0;
    int length = 0;
    bool turned = false;
};

// A pad style's other shape on one layer. Owned by its pad style. Its
// outline (CPadShape) is the exception's predefined geometry.
class CPadStyleException : public CPadShape {
public:
    CPadStyleException(CPadStyle* owner, const CLayer* layer, const CPadShapeValues& values)
        : m_owner(owner), m_layer(layer), m_values(values) {}

    const CPadStyle* GetPadStyle() const { return m_owner; }
    const CLayer* GetLayer() const { return m_layer; }
    int GetShape() const { return m_values.shape; }
    int GetSize() const { return m_values.size; }
    int GetSecondDimension() const { return m_values.second; }
    int GetThirdDimension() const { return m_values.third; }
    int GetFourthDimension() const { return m_values.fourth; }
    bool IsPadStyleException() const override { return true; }
    const CDesignItem* GetOwner() const override;

private:
    CPadStyle* m_owner;
    const CLayer* m_layer;
    CPadShapeValues m_values;
};

// A named pad shape with its hole, its slot and its exceptions per layer.
// Pad styles belong to a design or a library; pads refer to them. Its
// outline (CPadShape) is the style's predefined geometry.
class CPadStyle : public CPadShape {
public:
    CPadStyle() = default;
    explicit CPadStyle(const CString& name) : m_name(name) {}
    CPadStyle(const CString& name, const CPadShapeValues& values, int hole, bool plated)
        : m_name(name), m_values(values), m_hole(hole), m_plated(plated) {}
    CPadStyle(const CPadStyle&) = delete;
    CPadStyle& operator=(const CPadStyle&) = delete;

    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    int GetShape() const { return m_values.shape; }
    int GetSize() const { return m_values.size; }
    int GetSecondDimension() const { return m_values.second; }
    int GetThirdDimension() const { return m_values.third; }
    int GetFourthDimension() const { return m_values.fourth; }
    int GetHoleDiameter() const { return m_hole; }
    bool IsPlated() const { return m_plated; }
    const CPadSlot& GetSlot() const { return m_slot; }
    void SetSlot(const CPadSlot& slot) { m_slot = slot; }

    CPadStyleException* AddException(const CLayer* layer, const CPadShapeValues& values);
    int CountExceptions() const { return static_cast<int>(m_exceptions.size()); }
    // In the order added; index from 0.
    const CPadStyleException* GetException(int index) const { return m_exceptions[index].get(); }

    // Which shape codes carry a second, third and fourth dimension.
    static bool HasSecondDimension(int shape);
    static bool HasThirdDimension(int shape);
    static bool HasFourthDimension(int shape);

    // Shape codes by name, for those that read boards.
    enum ShapeCode {
        kRound = 0,
        kSquare = 1,
        kRectangle = 2,
        kFinger = 3,
        kChamfered = 6,
        kRoundedRectangle = 7,
        kOctagon = 9,
    };
    const CPadShapeValues& GetValues() const { return m_values; }
    void SetValues(const CPadShapeValues& values) { m_values = values; }
    void SetHoleDiameter(int hole) { m_hole = hole; }
    void SetPlated(bool plated) { m_plated = plated; }
    // The outline of a round, square, rectangle, finger, chamfered, rounded
    // or octagon shape about the origin: the second dimension runs along x,
    // the size along y, the third dimension is the corner.
    CShape Outline() const;

    const CPadStyle* GetPadStyle() const override { return this; }
    const CDesignItem* GetOwner() const override { return this; }
    long GetDrillWidth() const override { return m_hole; }
    bool HasExceptions() const { return !m_exceptions.empty(); }
    // The exception for the layer; null when none (the flag is kept for
    // callers that ask for the layer's own exception only: there are no
    // others).
    CPadStyleException* GetException(const CLayer* layer, bool ownOnly) const;

private:
    CString m_name;
    CPadShapeValues m_values;
    int m_hole = 0;
    bool m_plated = false;
    CPadSlot m_slot;
    std::vector<std::unique_ptr<CPadStyleException>> m_exceptions;
};
