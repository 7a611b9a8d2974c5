#pragma once

#include "platform/corlow/CLayer.h"
#include "platform/corlow/COrigin.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"
#include "platform/pellan/CBox.h"
#include "platform/pellan/CPoint.h"

#include <memory>
#include <vector>

// A grid of a design: its kind (5 for named grids), name, visibility word
// (hidden when bit 24 is set; colour in the low 24 bits), style, draw step
// and basic origin. A grid with a fixed origin keeps it when the design
// moves.
class CGrid {
public:
    static constexpr DWORD kHiddenBit = 1u << 24;

    int kind = 0;
    CString name;
    DWORD visibility = 0;
    int style = 0;
    int drawStep = 1;
    CPoint basicOrigin;
    bool fixedOrigin = false;

    const CString& GetName() const { return name; }
    int GetStyle() const { return style; }
    void SetStyle(int value) { style = value; }
    int GetDrawStep() const { return drawStep; }
    void SetDrawStep(int value) { drawStep = value; }
    bool IsVisible() const { return (visibility & kHiddenBit) == 0; }
    DWORD GetColour() const { return visibility & 0xFFFFFFu; }
    void SetVisibleFlag(bool visible) { visibility = visible ? visibility & ~kHiddenBit : visibility | kHiddenBit; }
    void SetColour(DWORD colour) { visibility = (visibility & ~0xFFFFFFu) | (colour & 0xFFFFFFu); }
    void SetBasicOrigin(const CPoint& origin) { basicOrigin = origin; }
};


// What a library item records of itself.
struct CLibItemSummary {
    CString author;
    CString lastSavedBy;
    CString comments;
    long createDate = 0; // seconds since 1970
    int version = 0;
};

// A point of a design's drawing: a pad, a corner of a line, a text's place.
struct CDrawnPoint {
    CString name;
    CPoint position;
    bool operator==(const CDrawnPoint&) const = default;
};

// The frame of a symbol or part design as its editor shows it: origins,
// grids, layer classes and the order of layers, units, the design area, the
// drawing, the fill flags raised while an editor fills the design, and the
// library item's summary. Geometry changes (shift, scale, rotate, mirror)
// move the drawing and the origins together.
class CDesignFrame {
public:
    // Origins (one per kind).
    COrigin* FindOrigin(int kind) const;
    COrigin* SetOriginPosition(int kind, const CPoint& position);
    COrigin* SetSymbolOriginPosition(const CPoint& p) { return SetOriginPosition(3, p); }
    COrigin* SetCoordinateOriginPosition(const CPoint& p) { return SetOriginPosition(2, p); }
    COrigin* SetRelativeOriginPosition(const CPoint& p) { return SetOriginPosition(1, p); }
    bool GetRelativeCoords() const { return m_relativeCoords; }
    void SetRelativeCoords(bool relative) { m_relativeCoords = relative; }

    // Grids in the order added; kind 5 grids are found by name (ignoring case).
    CGrid* FirstGrid(POSITION& pos) const;
    CGrid* NextGrid(POSITION& pos) const;
    CGrid* FindGrid(int kind) const;
    CGrid* FindGrid(const CString& name) const;
    CGrid* AddGrid(const CGrid& grid);

    // Layer classes by type, and the layer names in drawing order.
    CLayerClass* FirstLayerClass(POSITION& pos) const;
    CLayerClass* NextLayerClass(POSITION& pos) const;
    CLayerClass* FindLayerClass(int type) const;
    CLayerClass* FindLayerClassMatch(const CLayerClass& other) const { return FindLayerClass(other.type); }
    CLayerClass* AddLayerClass(int type, const CString& name);
    // Adds the layer (of the class type) at the end of the order, or at
    // place when that is 0 or more.
    void AddLayer(const CString& name, int classType, int place = -1);
    bool FindLayer(int classType) const;
    const std::vector<std::pair<CString, int>>& LayerOrder() const { return m_layers; }
    bool AreInnerSymbolLayersUsed() const { return m_innerSymbolLayers; }
    void UseInnerLayersFromSymbol(const CDesignFrame& source) { m_innerSymbolLayers = source.m_innerSymbolLayers; }
    void SetInnerSymbolLayersUsed(bool used) { m_innerSymbolLayers = used; }

    // User units: length unit name and its factor, precision, angle units.
    void SetUserUnits(const CString& name, double factor) { m_userUnits = name, m_userUnitFactor = factor; }
    const CString& GetUserUnits() const { return m_userUnits; }
    double GetUserUnitFactor() const { return m_userUnitFactor; }
    void SetUnitPrecision(int precision) { m_unitPrecision = precision; }
    int GetUnitPrecision() const { return m_unitPrecision; }
    void SetUserAngleUnits(int units) { m_angleUnits = units; }
    int GetUserAngleUnits() const { return m_angleUnits; }
    void SetUserAngleUnitsPrecision(int precision) { m_anglePrecision = precision; }
    int GetUserAngleUnitsPrecision() const { return m_anglePrecision; }

    // Placement sites.
    int GetPlacementSiteGridMult() const { return m_siteGridMult; }
    void SetPlacementSiteGridMult(int mult) { m_siteGridMult = mult; }
    bool GetUsePlacementSites() const { return m_useSites; }
    void SetUsePlacementSites(bool use) { m_useSites = use; }

    // The drawing and its extents (empty box for none); the design area.
    std::vector<CDrawnPoint>& Drawing() { return m_drawing; }
    const std::vector<CDrawnPoint>& Drawing() const { return m_drawing; }
    CBox GetExtents() const;
    const CBox& GetDesignArea() const { return m_designArea; }
    void SetDesignArea(const CBox& area) { m_designArea = area; }

    // Moves the drawing and the origins (not the grids).
    void ShiftBy(const CPoint& offset);
    // By factor about the point, rounding half away from zero.
    void Scale(double factor, const CPoint& about);
    // By an angle in 1/100000 degree about the point: exact for quarter
    // turns, otherwise rounded half away from zero.
    void RotateBy(int angle, const CPoint& about);
    // Mirrors x about the point.
    void Mirror(const CPoint& about);

    // Database units (10 nm) of a length in thousandths of an inch.
    static int DefaultThouToDsu(int thou) { return thou * 2540; }

    // Both flags are raised while an editor fills the design.
    bool m_bFilling = false;
    bool m_bFillingFromLibrary = false;

    CLibItemSummary& Summary() { return m_summary; }
    const CLibItemSummary& Summary() const { return m_summary; }

    // The drawing of another frame, with the layer classes and layers it
    // has that this one lacks (origins, grids and settings are the
    // caller's to take).
    void CopyContents(const CDesignFrame& source);

private:
    void Transform(CPoint (*map)(const CPoint&, const void*), const void* data);

    std::vector<std::unique_ptr<COrigin>> m_origins;
    bool m_relativeCoords = false;
    std::vector<std::unique_ptr<CGrid>> m_grids;
    std::vector<std::unique_ptr<CLayerClass>> m_layerClasses;
    std::vector<std::pair<CString, int>> m_layers;
    bool m_innerSymbolLayers = false;
    CString m_userUnits = "mm";
    double m_userUnitFactor = 1.0;
    int m_unitPrecision = 2;
    int m_angleUnits = 0;
    int m_anglePrecision = 1;
    int m_siteGridMult = 1;
    bool m_useSites = false;
    std::vector<CDrawnPoint> m_drawing;
    CBox m_designArea{0, 0, 0, 0};
    CLibItemSummary m_summary;
};
