#pragma once

#include <vector>

class CDesign;

// A window that draws a design. The drawings of a design are found through
// the design (each registers itself while it exists); the plug-ins ask
// every drawing of a design to show the whole design after they changed
// it.
//
// Threads: the user-interface thread only; the list is unguarded.
class CDesignDrawing {
public:
    explicit CDesignDrawing(CDesign* design);
    virtual ~CDesignDrawing();
    CDesignDrawing(const CDesignDrawing&) = delete;
    CDesignDrawing& operator=(const CDesignDrawing&) = delete;

    CDesign* GetDesign() const { return m_design; }

    // Scales and scrolls the drawing so that the whole design shows.
    virtual void OnZoomAll() { ++m_zoomAllCount; }
    int GetZoomAllCount() const { return m_zoomAllCount; }

    // The drawings of the design, in the order made.
    static std::vector<CDesignDrawing*> DrawingsOf(const CDesign* design);
    // OnZoomAll on every drawing of the design.
    static void ZoomAllDrawings(const CDesign* design);

private:
    CDesign* m_design;
    int m_zoomAllCount = 0;
};
