#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/CBoundaryShape.h"

class CLayer;
struct CLayerSpan;

// An area of a symbol or of a placed symbol instance; its attributes may give
// it a height.
class CArea : public CDesignItem {
public:
    unsigned GetPropertyFlags() const { return m_propertyFlags; }
    void SetPropertyFlags(unsigned flags) { m_propertyFlags = flags; }

private:
    unsigned m_propertyFlags = 0;

public:
    // A board area: its outline, the layer it stands on (null: every
    // layer) and a word of flags the host keeps with it (0x800: a plane
    // area, where a plane layer's copper is kept out).
    static constexpr unsigned kPlaneArea = 0x800;
    unsigned GetFlags() const { return m_flags; }
    void SetFlags(unsigned flags) { m_flags = flags; }
    CLayer* GetLayer() const { return m_layer; }
    void SetLayer(CLayer* layer) { m_layer = layer; }
    CBoundaryShape& Shape() { return m_shape; }
    const CBoundaryShape& Shape() const { return m_shape; }
    // The box of the outline.
    CBox GetBasicExtents() const { return m_shape.Box(); }

private:
    unsigned m_flags = 0;
    CLayer* m_layer = nullptr;
    CBoundaryShape m_shape;

public:
    // Areas that cut the board (0x400): a cut-out through the whole board,
    // or a cavity through the layers of its span when it stands on a span
    // that does not run through the board (null: on its layer).
    static constexpr unsigned kBoardCutout = 0x400;
    CLayerSpan* GetSpan() const { return m_span; }
    void SetSpan(CLayerSpan* span) { m_span = span; }

private:
    CLayerSpan* m_span = nullptr;

public:
    // The name by which rules bound to a rule check area know it, and the
    // flag of an area that changes the track style inside it.
    static constexpr unsigned kChangeTrackStyle = 0x40000;
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }

private:
    CString m_name;
};
