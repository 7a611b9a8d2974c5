#pragma once

#include "platform/corlow/CBoundaryShape.h"
#include "platform/corlow/CCAMSelections.h"
#include "platform/lindqvale/CPPRItem.h"
#include "platform/mfc/CString.h"
#include "platform/pellan/CBox.h"

#include <memory>
#include <optional>
#include <vector>

class CDesign;
class CLayer;

// Post-processing of the layers marked in a workspace slot: gathers the
// design's items on them, in design order, with their final outlines:
// pads and vias (their outline on the layer, from the design basics
// library's connect point shapes) and mounting holes with copper round
// their hole, then tracks, coppers, drawing (the board's and that of placed
// footprints), then texts. Items of the selected classes are left out, and
// so are the pads and drawing of components not fitted in the named
// variant (kCurrentVariant: the design's current one; a name the design
// lacks: none, every component counts). With a clip shape only the items
// that meet it are kept, their outlines cut to it (a track then becomes
// filled outlines of its strokes).
//
// Threads: one post-processing at a time per design (it reads workspace
// slots and the outline kernel's shape-info slot).
class CPostProcess {
public:
    static constexpr const char* kCurrentVariant = "<Current Variant>";

    // options: the output's option bits, kept for the output and not read
    // while gathering.
    CPostProcess(int layerSlot, const CCAMSelections& selections, int options, const CString& variantName);
    ~CPostProcess();
    CPostProcess(const CPostProcess&) = delete;
    CPostProcess& operator=(const CPostProcess&) = delete;

    // Only what meets the clip, cut to it. The box, when not empty, stands
    // for the clip's box.
    void SetClipShape(const CBoundaryShape& clip, const CBox& box);
    void AddItem(CDesign* design);

    int CountItems() const { return static_cast<int>(m_items.size()); }
    const std::vector<std::unique_ptr<CPPRItem>>& Items() const { return m_items; }
    int GetOptions() const { return m_options; }

private:
    struct Gatherer;
    bool MeetsClip(const CBox& box) const;
    // The outline cut to the clip: the pieces, none when they do not meet.
    std::vector<CBoundaryShape> Clip(const CBoundaryShape& outline) const;

    int m_layerSlot;
    CCAMSelections m_selections;
    int m_options;
    CString m_variantName;
    std::optional<CBoundaryShape> m_clip;
    CBox m_clipBox;
    std::vector<std::unique_ptr<CPPRItem>> m_items;
};
