#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/mfc/WinTypes.h"

class CColourSet;
class CDesign;
class CLayer;
struct CLayerSpan;
struct CRuntimeClass;

// Whether kinds of design item are shown and can be picked, over all the
// layers (and via spans) of a design at once: read as off (0), on (1) or
// mixed (2), and toggled. Also turns the shown side of the board over,
// shows only the selected item's layer and keeps layer sets and via spans
// in step with their member layers. Every change is one undo level (when a
// description is given) and is announced after it closes by
// "DesignColoursChanged" (display) or "DesignPickingChanged" (pick), with
// the design and the event value.
//
// Threads: none of its own; like the data model, one thread at a time.
class FENMARCH_API CDesignVisibility {
public:
    CDesignVisibility();
    explicit CDesignVisibility(CDesign* design);
    CDesignVisibility(const CDesignVisibility& other) = default;
    CDesignVisibility& operator=(const CDesignVisibility& other) = default;
    virtual ~CDesignVisibility();

    void Init(CDesign* design, void* eventValue);

    int GetDisplay(CRuntimeClass* itemClass);
    int GetPick(CRuntimeClass* itemClass);
    void ToggleDisplay(CRuntimeClass* itemClass, UINT undoDescription);
    void TogglePick(CRuntimeClass* itemClass, UINT undoDescription);

    void SwapDisplayedSide(UINT undoDescription);
    void ShowItemLayer(UINT undoDescription);
    // A design whose selection is one item on a layer.
    bool IsShowItemLayerEnabled();
    void UpdateLayerSetVisibility();

private:
    int GetVisibilityState();
    void ToggleVisibility();

    bool IsOn(DWORD& word);
    void Set(DWORD& word, bool on);
    void Set(CColourSet* colourSet, CRuntimeClass* itemClass, bool on, int category);
    void ToggleClass(CRuntimeClass* itemClass);
    int GetElecShapesOn(bool cat1, bool cat2, bool forToggle);
    int GetDocShapesOn(bool cat1, bool cat2, bool forToggle);
    int GetPadsOn(bool forToggle);
    int GetRoutingOn(bool forToggle);
    void ToggleElecShapes(bool cat1, bool cat2);
    void ToggleDocShapes(bool cat1, bool cat2);
    void TogglePads();
    void ToggleRouting();

    // Shared by the layer-walking reads and writes.
    int ShapesOn(bool (*takesLayer)(const CLayer*, const CRuntimeClass*), bool cat1, bool cat2, bool forToggle);
    void ToggleShapes(bool (*takesLayer)(const CLayer*, const CRuntimeClass*), bool on, bool cat1, bool cat2);
    void SetGeneral(CColourSet* colourSet, DWORD word);
    DWORD DeriveSetWord(const CLayer* set, const CLayerSpan* span, DWORD word);
    void SendChange(bool picking, void* eventValue);

    CDesign* m_design = nullptr;
    CRuntimeClass* m_itemClass = nullptr;
    void* m_eventValue = nullptr;
    bool m_pickMode = false;
    UINT m_undoDescription = 0;
};
