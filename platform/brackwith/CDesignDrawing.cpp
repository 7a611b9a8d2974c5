/*
 * Keeps a process-wide list of the living drawings, which the constructor and destructor maintain,
 * and finds a design's drawings by filtering it.
 */
#include "platform/brackwith/CDesignDrawing.h"

#include <algorithm>

namespace {

std::vector<CDesignDrawing*>& AllDrawings() {
    static std::vector<CDesignDrawing*> drawings;
    return drawings;
}

} // namespace

CDesignDrawing::CDesignDrawing(CDesign* design) : m_design(design) {
    AllDrawings().push_back(this);
}

CDesignDrawing::~CDesignDrawing() {
    auto& drawings = AllDrawings();
    drawings.erase(std::remove(drawings.begin(), drawings.end(), this), drawings.end());
}

std::vector<CDesignDrawing*> CDesignDrawing::DrawingsOf(const CDesign* design) {
    std::vector<CDesignDrawing*> found;
    for (CDesignDrawing* drawing : AllDrawings())
        if (drawing->m_design == design) found.push_back(drawing);
    return found;
}

void CDesignDrawing::ZoomAllDrawings(const CDesign* design) {
    // Loops over the copy DrawingsOf returns, so a drawing made during OnZoomAll does not disturb
    // the iteration.
    for (CDesignDrawing* drawing : DrawingsOf(design)) drawing->OnZoomAll();
}
