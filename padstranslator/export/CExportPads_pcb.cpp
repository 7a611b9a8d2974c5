// The PCB design file (.asc): the order of its sections and what the
// writer keeps per item of the design while it writes one.

#include "padstranslator/export/CExportPads.h"

#include "padstranslator/OrliskStrings.h"
#include "padstranslator/export/CMyOpenMenu.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/corlow/ScmItems.h"
#include "platform/merrowby/ErrorReport.h"

// Writes one board design: the design comes from a document already open in the host, or else from
// reading the source file, and WritePcbDesignBody then writes it section by section. Before the
// first section the body indexes the pads, numbers the layers and marks poured copper, because
// later steps look these results up. Marks and name indexes sit in workspace slots on the design's
// items, with the names themselves in m_itemNames. FreeDesignSlots drops both at the end, so
// nothing carries over to the next design. With m_validateOnly set, the source is found or read
// but no section is written.
bool CExportPads::WritePcbDesign() {
    // A design the host has open is written as it stands; it stays open
    // while the user has it on screen.
    CMyOpenMenu opener;
    if (auto* shown = dynamic_cast<CDesignDocument*>(opener.FindOpenDocument(m_sourcePath))) {
        if (auto* open = dynamic_cast<CPcbDesign*>(shown->GetDesign())) {
            if (!m_validateOnly) WritePcbDesignBody(*open);
            opener.CloseIfHidden(shown);
            return true;
        }
    }
    CPcbDesign design;
    std::string error;
    if (!PcbDesignForm::ReadFile(std::string(m_sourcePath.str()), design, error)) {
        ReportSourceFormError(error);
        return false;
    }
    // Reading the form without an error is the whole check in validate mode.
    if (m_validateOnly) return true;
    WritePcbDesignBody(design);
    return true;
}

// Splits the message at the first colon followed by a space, so the colon of a drive letter does
// not cut it. "a.pcb(12): bad width" gives the location "a.pcb(12)" and the reason "bad width". A
// message without such a colon is reported whole, with the source path as its location.
void CExportPads::ReportSourceFormError(const std::string& error) const {
    // The form's reasons carry the file and line ahead of the text.
    const std::size_t cut = error.find(": ");
    const CString location(cut == std::string::npos ? m_sourcePath : CString(error.substr(0, cut).c_str()));
    const CString reason(cut == std::string::npos ? error.c_str() : error.substr(cut + 2).c_str());
    merrowby::ReportError(IDS_SOURCE_OPEN_FAILED, location, {m_sourcePath, reason});
}

// m_design has to be set first, since the steps called from here read the design through it. The
// export type, arc precision and cutout header flag are saved on the way in and put back at the
// end, so a caller finds its own settings again.
void CExportPads::WritePcbDesignBody(CDesign& design) {
    SetRange(13, 0, 0, 1);
    m_design = &design;
    m_pcbDesignMode = true;
    const int previousType = m_exportType;
    m_exportType = ExportPcbDesign;
    SelectNumberFormat("Pads Basic", &design);
    CPcbItems& items = design.PcbItems();
    CBoardItems& board = items.Board();
    IndexDesignPads(design);
    NumberLayers();

    // The box takes in nodes, tracks, board outlines and placed symbols; an instance that is not
    // placed has no say in the centre.
    CBox extents;
    for (const auto& n : items.Nodes()) extents.Include(n->GetPosition());
    for (const auto& t : items.Tracks()) extents.Include(t->shape.Box());
    for (const auto& b : items.Boards()) extents.Include(b->Box());
    POSITION pos = nullptr;
    for (CComponent* c = design.FirstComponent(pos); c; c = design.NextComponent(pos)) {
        POSITION ipos = nullptr;
        for (CSymbolInstance* i = c->FirstSymbolInstance(ipos); i; i = c->NextSymbolInstance(ipos))
            if (i->IsPlaced()) extents.Include(i->GetPosition());
    }
    // The sums are made in long long because two large int coordinates could overflow. Left 1000
    // and right 4000 give 2500. A design with nothing in it is centred on (0, 0).
    m_designCentre = extents.IsEmpty() ? CPoint(0, 0)
                                       : CPoint(static_cast<int>((static_cast<long long>(extents.left) + extents.right) / 2),
                                                static_cast<int>((static_cast<long long>(extents.bottom) + extents.top) / 2));
    const CTrackStyle* defaultTrack = board.Settings().defaultTrackStyle;
    m_defaultTrackWidth = defaultTrack ? defaultTrack->GetWidth() : 0;
    const int previousPrecision = m_arcAnglePrecision;
    m_arcAnglePrecision = 1000;
    const bool previousCutoutHeaders = m_cutoutHeaders;
    // Makes WriteCutouts put a header line before each cutout and CountDrawingPieces count a
    // copper as one piece whatever cutouts it has; the two must change together.
    m_cutoutHeaders = true;

    // Has to come before the sections, since WritePoursSection writes nothing unless a mark was
    // set here.
    MarkPouredCopper();
    StepIt();
    NameViaStyles();
    WritePcbHeader();
    StepIt();
    NameDeviantInstances();
    WritePcbPartDecals();
    StepIt();
    WritePcbPartTypes();
    StepIt();
    WriteLinesSection();
    StepIt();
    WriteTextSection();
    StepIt();
    WritePcbParts();
    WriteFreePads();
    StepIt();
    WriteSignals();
    WriteRemainingCopperLines();
    StepIt();
    WritePoursSection();
    StepIt();
    WriteBitmaps();
    WriteNetClassesSection();
    StepIt();
    WriteLayerData();
    StepIt();

    FreeDesignSlots();
    // Both indexes hold plain pointers to pads of this design, which is a local of WritePcbDesign
    // when it was read from a file, so they must not outlive this call.
    m_instancePads.clear();
    m_freePads.clear();
    m_arcAnglePrecision = previousPrecision;
    m_cutoutHeaders = previousCutoutHeaders;
    m_exportType = previousType;
    m_pcbDesignMode = false;
    m_design = nullptr;
}

// Builds the lookup behind InstancePads: first the pads each instance lists itself, then the
// board's pad nodes, added to their instance or, without one, to m_freePads.
void CExportPads::IndexDesignPads(CDesign& design) {
    m_instancePads.clear();
    m_freePads.clear();
    POSITION pos = nullptr;
    for (CComponent* c = design.FirstComponent(pos); c; c = design.NextComponent(pos)) {
        POSITION ipos = nullptr;
        for (CSymbolInstance* i = c->FirstSymbolInstance(ipos); i; i = c->NextSymbolInstance(ipos)) {
            // The subscript makes an entry even for an instance that has no pads.
            std::vector<CPad*>& pads = m_instancePads[i];
            POSITION ppos = nullptr;
            for (CPad* p = i->FirstPad(ppos); p; p = i->NextPad(ppos)) pads.push_back(p);
        }
    }
    // Board pads may belong to an instance without being its own.
    for (const auto& n : design.PcbItems().Nodes()) {
        auto* pad = dynamic_cast<CPad*>(n.get());
        if (!pad) continue;
        if (CSymbolInstance* instance = pad->GetSymbolInstance()) m_instancePads[instance].push_back(pad);
        else m_freePads.push_back(pad);
    }
}

// An unknown instance gets a shared empty list, so callers can loop without a test. The reference
// holds until the index is cleared.
const std::vector<CPad*>& CExportPads::InstancePads(const CSymbolInstance& instance) const {
    static const std::vector<CPad*> kNone;
    auto it = m_instancePads.find(&instance);
    return it == m_instancePads.end() ? kNone : it->second;
}

// The slot stores the name's position counted from 1, which leaves 0 to mean no name. The first
// name is stored as 1 and read back from m_itemNames[0]. Naming an item again appends a new entry
// and points the slot at it.
void CExportPads::SetName(int slot, CDesignItem& item, const CString& name) {
    m_itemNames.push_back(name);
    item.Workspace().SetValue(slot, static_cast<INT_PTR>(m_itemNames.size()), true);
}

CString CExportPads::GetName(int slot, const CDesignItem& item) const {
    const INT_PTR index = item.Workspace().GetValue(slot);
    return index > 0 && index <= static_cast<INT_PTR>(m_itemNames.size()) ? m_itemNames[index - 1] : CString();
}

CString CExportPads::GetDeviantName(const CSymbolInstance& instance) const {
    return GetName(m_slots[kDeviantNameSlot], instance);
}

CString CExportPads::GetLocalDecalName(const CPadStyle& style) const {
    return GetName(m_slots[kLocalDecalSlot], style);
}

// The slot holds the address of the area that MarkPouredCopper chose, or zero for copper in no
// pour. WritePoursSection compares it by identity.
const CBoardArea* CExportPads::GetPourMark(const CBoardCopper& copper) const {
    return reinterpret_cast<const CBoardArea*>(copper.Workspace().GetValue(m_slots[kPourSlot]));
}

// Only the presence of a value counts, not the value itself.
bool CExportPads::IsWritten(const CDesignItem& item) const {
    return item.Workspace().HasValue(m_slots[kWrittenSlot]);
}

void CExportPads::MarkWritten(CDesignItem& item) {
    item.Workspace().SetValue(m_slots[kWrittenSlot], 1, true);
}

// Kept in a slot of its own, apart from the one behind IsWritten; WriteNodeReference sets it for
// the pads and vias it names.
bool CExportPads::IsNodeWritten(const CDesignItem& item) const {
    return item.Workspace().HasValue(m_slots[kNodeWrittenSlot]);
}

void CExportPads::MarkNodeWritten(CDesignItem& item) {
    item.Workspace().SetValue(m_slots[kNodeWrittenSlot], 1, true);
}

// Each slot is given up and a new one allocated, so m_slots is ready for the next design. The
// names go at the same time, because the indexes that pointed at them are gone.
void CExportPads::FreeDesignSlots() {
    for (std::size_t i = 0; i < kDesignSlots; ++i) {
        CWorkspace::Free(m_slots[i]);
        m_slots[i] = CWorkspace::Allocate();
    }
    m_itemNames.clear();
}
