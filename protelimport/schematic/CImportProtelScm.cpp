/*
 * Supplies what the schematic readers share: the part map, the choice of dialog, and the search
 * for wires and nodes at a point. A search asks the page index while an IndexScope is alive and
 * otherwise goes through all nets of the page. The index is a snapshot taken when the outermost
 * scope opens, so ReplaceJunction and AddPageWire pass their changes on to it.
 */
#include "protelimport/schematic/CImportProtelScm.h"

#include "protelimport/entry/CBusTerminalInfo.h"
#include "protelimport/entry/CCreateProtelScmDialog.h"
#include "protelimport/schematic/ScmPageIndex.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/ScmItems.h"
#include "platform/dovecrest/CImportDialog.h"
#include "platform/corlow/CWorkspace.h"

IMPLEMENT_DYNAMIC(CImportProtelScm, CSectionImport)

namespace {

// Data-type bits (the import's mask) that choose the create-design dialog.
constexpr UINT kCompLib = 0x1;
constexpr UINT kScmSymLib = 0x40;

} // namespace

CImportProtelScm::CImportProtelScm() {
    m_TitleId = 21614;
    m_TypeStringId = 21614;
    m_LabelMark = CWorkspace::Allocate();
    m_PowerMark = CWorkspace::Allocate();
    m_JunctionMark = CWorkspace::Allocate();
    m_PortSymbolMark = CWorkspace::Allocate();
}

// Gives back the four marks taken in the constructor. The part map is deleted only if this reader
// owns it.
CImportProtelScm::~CImportProtelScm() {
    CWorkspace::Free(m_PortSymbolMark);
    CWorkspace::Free(m_JunctionMark);
    CWorkspace::Free(m_PowerMark);
    CWorkspace::Free(m_LabelMark);
    FreeBusEntries();
    if (m_OwnsPartMap) delete m_PartMap;
    m_FootprintCache.clear();
}

// The map passed in stays the caller's and must outlive its use here. Passing null lets go of a
// borrowed map without deleting it.
void CImportProtelScm::SetPartMap(PartMap* map) {
    if (m_OwnsPartMap) delete m_PartMap;
    m_OwnsPartMap = false;
    m_PartMap = map;
}

CImportDialog* CImportProtelScm::GetCreateDesignDialog(const CString& name) {
    // The dialogs differ only in their title here: the headless form of the
    // framework carries the choice.
    if (m_Mask & kScmSymLib) return new CImportDialog(21626);
    // The symbol library bit is tested first, so a mask with both bits, 0x41, gets dialog 21626.
    if (m_Mask & kCompLib) return new CImportDialog(21622);
    // The pin offsets the user accepts are saved in the settings, where the
    // reader takes them from.
    return new CCreateProtelScmDialog(name, 21615);
}

CScmItems& CImportProtelScm::Items() {
    return m_Design->ScmItems();
}

CImportProtelScm::IndexScope::IndexScope(CImportProtelScm& reader) : m_Reader(reader) {
    // Scopes may nest: the outermost one builds the index and inner ones reuse it. It is built for
    // the page current at that moment, so m_Page should not change while a scope is open.
    if (m_Reader.m_IndexDepth++ == 0) m_Reader.m_Index = std::make_unique<ScmPageIndex>(*m_Reader.m_Design, m_Reader.m_Page);
}

CImportProtelScm::IndexScope::~IndexScope() {
    if (--m_Reader.m_IndexDepth == 0) m_Reader.m_Index.reset();
}

std::vector<CTrack*> CImportProtelScm::TracksNear(const CPoint& point) const {
    if (m_Index) return m_Index->TracksNear(point);
    std::vector<CTrack*> found;
    for (CNet* net : Nets())
        for (CTrack* track : PageTracks(net)) {
            // The box is widened by one unit on each side, so that a level or upright wire, whose
            // box has no height or width, can still contain a point. The result is a list of
            // candidates: a wire from (0,0) to (100,100) is also found for (100,0).
            CBox box = track->shape.Box();
            box.Inflate(1, 1, 1, 1);
            if (box.Contains(point)) found.push_back(track);
        }
    return found;
}

std::vector<CNode*> CImportProtelScm::NodesAt(const CPoint& point) const {
    if (m_Index) return m_Index->NodesAt(point);
    std::vector<CNode*> found;
    for (CNet* net : Nets())
        for (CNode* node : PageNodes(net)) {
            CPoint at;
            // The match is exact, without the margin TracksNear allows, and nodes that have no
            // position are passed over.
            if (NodePosition(node, at) && at == point) found.push_back(node);
        }
    return found;
}

void CImportProtelScm::ReplaceJunction(CJunction* junction, CNode* node) {
    if (!m_Index) {
        ReplaceJunctionNode(junction, node);
        return;
    }
    // Wires end where their end nodes stand: those near the junction are
    // all that can end at it.
    m_Index->RemoveNode(junction);
    ReplaceJunctionNode(junction, node, m_Index->TracksNear(junction->GetPosition()));
}

CTrack* CImportProtelScm::AddPageWire(CNet* net, CConnectPoint* start, CConnectPoint* end, const CPoint& a,
                                      const CPoint& b, const CTrackStyle* style) {
    CTrack* wire = Items().AddWire(net, start, end, a, b, style, m_Page);
    // Without this a wire added inside a scope would be missing from TracksNear until the scope
    // ends.
    if (m_Index) m_Index->AddTrack(wire);
    return wire;
}
