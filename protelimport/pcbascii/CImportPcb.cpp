/*
 * Reads a text file of records, each a line of |KEY=value fields, into a board or a set of
 * footprints, going over the file several times from a marked position. IsMyFile opens the file
 * and sets the mark, so it has to run before ReadImport. ReadImport starts with the board pass,
 * then runs either phases 1 and 2, with the components placed between them, or the single library
 * pass. RunPass finds each RECORD field and ReadRecord picks the method for its kind and pass;
 * these methods share one cursor, m_line and m_pos, through NextKey and Value.
 */
#include "protelimport/pcbascii/CImportPcb.h"

#include "protelimport/entry/CComponentInfo.h"
#include "protelimport/entry/CCreateProtelPcbDialog.h"
#include "protelimport/entry/CReaderTable.h"
#include "protelimport/pcbascii/PcbFields.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CWorkspace.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/mfc/CException.h"
#include "platform/wistram/CTypedDocument.h"

#include <utility>

IMPLEMENT_DYNAMIC(CImportPcb, CSectionImport)

namespace {

constexpr UINT kPcbSymLib = 0x4;
constexpr UINT kCompLib = 0x1;

// The slot's value is the address of a CString made with new, so the slot owns its text and no two
// items may share one.
void DeleteHeapText(int slot, CDesignItem* item) {
    delete reinterpret_cast<CString*>(item->Workspace().GetValue(slot));
}

int AllocateTextSlot() {
    const int slot = CWorkspace::Allocate();
    CWorkspace::SetDeleteFunction(slot, DeleteHeapText);
    return slot;
}

const ReaderRegistration kCImportPcbRegistration(1, [](bool) -> CImport* { return new CImportPcb(); });

} // namespace

CImportPcb::CImportPcb() {
    m_TitleId = 21600;
    m_TypeStringId = 21600;
    m_wsLayerNumber = CWorkspace::Allocate();
    m_wsNextLayer = CWorkspace::Allocate();
    m_wsPadName = AllocateTextSlot();
    m_wsPatternName = AllocateTextSlot();
    m_wsBasePart = AllocateTextSlot();
    m_wsPadNaming = CWorkspace::Allocate();
    m_wsRenamedPins = CWorkspace::Allocate();
}

CImportPcb::~CImportPcb() {
    // Covers the early returns of ReadImport, which can leave the unnamed net on the board without
    // anything on it. ReadImport nulls m_noNet when it deletes the net itself, so it is not
    // deleted twice. The design must still exist at this point.
    if (m_noNet && m_Design && m_noNet->Nodes().empty() && m_noNet->Items(CNet::kTrack).empty())
        m_Design->PcbItems().DeleteNet(m_noNet);
    CWorkspace::Free(m_wsRenamedPins);
    CWorkspace::Free(m_wsPadNaming);
    CWorkspace::Free(m_wsBasePart);
    CWorkspace::Free(m_wsPatternName);
    CWorkspace::Free(m_wsPadName);
    CWorkspace::Free(m_wsNextLayer);
    CWorkspace::Free(m_wsLayerNumber);
}

CPcbItems& CImportPcb::Items() {
    return m_Design->PcbItems();
}

// Gives true or throws, but never returns false: a file that can't be opened and one that doesn't
// start with a Board record both end in an exception.
bool CImportPcb::IsMyFile(const CString& path, UINT /*mask*/, CTypedDocTemplate*& docTemplate, void*& /*handle*/,
                          bool /*checkContent*/) {
    CImportReader* reader = CreateReader();
    if (!reader->Open(path)) CFileException::ThrowErrno(5, path);
    // Each pass goes back to this mark, so it is set before the first line is read.
    reader->MarkPosition(true);
    if (reader->FirstLine() && PcbFields::StartsWith(reader->GetLine().str(), "|RECORD=Board")) {
        docTemplate = CTypedDocTemplate::Find(RUNTIME_CLASS(CPcbDocument));
        return true;
    }
    CFileException::ThrowErrno(5, path);
}

// ---- tokenizer --------------------------------------------------------------

bool CImportPcb::NextKey(std::string_view& key) {
    // A position of -1 asks for the next line. False therefore has two meanings, the end of this
    // line's fields or the end of the file, and only m_eof tells them apart.
    if (m_pos == -1) {
        // Empty lines are seen here: they end the Board pass.
        if (!GetReader()->VeryNextLine()) {
            m_eof = true;
            return false;
        }
        m_line = ReadLine();
        m_pos = 0;
        m_lineLoaded = true;
    }
    return PcbFields::NextKey(m_line.str(), m_pos, key);
}

std::string_view CImportPcb::Value() {
    return PcbFields::Value(m_line.str(), m_pos);
}

void CImportPcb::StepBack() {
    PcbFields::StepBack(m_line.str(), m_pos);
}

// Searches the whole line, whatever the cursor's position, and leaves the cursor alone. The match
// is case-sensitive and covers only the start of a field, so callers include the equals sign:
// "COMPONENT=" is found in "|RECORD=Track|COMPONENT=3" but not in "|RECORD=Component".
bool CImportPcb::HasKey(std::string_view key) const {
    const std::string& line = m_line.str();
    for (std::size_t at = line.find('|'); at != std::string::npos; at = line.find('|', at + 1))
        if (line.compare(at + 1, key.size(), key) == 0) return true;
    return false;
}

int CImportPcb::PcbFieldsInt(std::string_view value) {
    return PcbFields::ToInt(value);
}

// The return value tells whether the text could be read as a bool; the bool itself comes back in
// value.
bool CImportPcb::ReadBool(bool& value) {
    return PcbFields::ToBool(Value(), value);
}

bool CImportPcb::ReadLength(int& value) {
    return PcbFields::ToLength(Value(), value);
}

bool CImportPcb::ReadRotation(CAngle& angle) {
    angle = PcbFields::ToRotation(Value());
    return true;
}

bool CImportPcb::ReadLayerName(CString& name) {
    name = CString(Value());
    return true;
}

// ---- passes -----------------------------------------------------------------

bool CImportPcb::RunPass(Pass pass) {
    // Indexed by the value of pass, so the texts must stay in the order of the Pass enumeration.
    static const char* const kMessages[] = {"Board", "Phase1", "Phase2", "Symbols"};
    SetMessage(kMessages[static_cast<int>(pass)]);
    GetReader()->ReturnToMark();
    m_pos = -1;
    // The pass before ran to the end of the file and left this true.
    m_eof = false;
    std::string_view key;
    for (;;) {
        if (!NextKey(key)) {
            // The end of a record, or a line without fields: go on with the
            // next line.
            if (m_eof) return true;
            m_pos = -1;
            continue;
        }
        bool ok = true;
        if (EqualNoCase(key, "RECORD")) {
            // A copy, so that the kind stays valid when the record's method loads another line.
            const std::string kind(Value());
            bool handled = false;
            ok = ReadRecord(pass, kind, handled);
            if (!handled) m_pos = -1;
        }
        SetPos();
        if (!ok) return false;
    }
}

bool CImportPcb::ReadRecord(Pass pass, std::string_view kind, bool& handled) {
    handled = true;
    // Splits tracks and arcs between the phases: those with a COMPONENT field are read in phase 1
    // as part of a component, the others in phase 2 as items of the board. Pads come up in both,
    // first for the pad and then for its net.
    const bool component = HasKey("COMPONENT=");
    switch (pass) {
    case Pass::kPhase1:
        if (EqualNoCase(kind, "Component")) return ReadComponent();
        if (EqualNoCase(kind, "Pad")) return ReadPad(pass);
        if (EqualNoCase(kind, "Text")) return ReadText(pass);
        if (EqualNoCase(kind, "Track") && component) return ReadComponentTrack(false);
        if (EqualNoCase(kind, "Arc") && component) return ReadComponentTrack(true);
        if (EqualNoCase(kind, "Net")) return ReadNet();
        if (EqualNoCase(kind, "Rule")) return ReadRule(true);
        if (EqualNoCase(kind, "DXPRule")) return ReadDxpRule();
        if (EqualNoCase(kind, "Class")) return ReadClass();
        if (EqualNoCase(kind, "Dimension")) return ReadDimension();
        if (EqualNoCase(kind, "PrinterOptions")) return ReadPrinterOptions(pass);
        break;
    case Pass::kPhase2:
        if (EqualNoCase(kind, "Polygon")) return ReadPolygon();
        if (EqualNoCase(kind, "Region")) return ReadRegion();
        if (EqualNoCase(kind, "Text")) return ReadText(pass);
        if (EqualNoCase(kind, "Track") && !component) return ReadTrack(pass, false);
        if (EqualNoCase(kind, "Arc") && !component) return ReadTrack(pass, true);
        if (EqualNoCase(kind, "Fill") && !component) return ReadFill();
        if (EqualNoCase(kind, "Pad")) return ReadPadNet();
        if (EqualNoCase(kind, "Via")) return ReadVia();
        if (EqualNoCase(kind, "Rule")) return ReadRule(false);
        if (EqualNoCase(kind, "DXPRule")) return ReadDxpRule();
        break;
    case Pass::kLibrary:
        if (EqualNoCase(kind, "Pattern")) return ReadPattern();
        if (EqualNoCase(kind, "Pad")) return ReadPad(pass);
        if (EqualNoCase(kind, "Track")) return ReadTrack(pass, false);
        if (EqualNoCase(kind, "Arc")) return ReadTrack(pass, true);
        if (EqualNoCase(kind, "Fill")) return ReadFill();
        if (EqualNoCase(kind, "Via") || EqualNoCase(kind, "Unknown")) return ReadVia();
        break;
    case Pass::kBoard:
        break;
    }
    // Tells RunPass to drop the rest of the line; an unknown kind is skipped and is not an error.
    handled = false;
    return true;
}

// m_Result becomes complete only at the very end, or after the board pass when just the layer
// mapping is wanted. Each early return leaves it as it was, which is how a failed pass shows.
void CImportPcb::ReadImport() {
    SetWindowText((m_Mask & kPcbSymLib) ? 21636 : 21633);
    const bool board = BoardPass();
    if (IsGeneratingLayerMapping()) {
        if (board) m_Result = MerrowbyComplete;
        return;
    }
    CPcbItems& items = Items();
    if (m_options) m_noNetTracksAsCopper = m_options->importNoNetAsCopper;
    if (!m_libraryMode) {
        m_noNet = items.AddNet(CString(), true);
        if (!board) return;
        LookupPassLayers(true);
        m_inPhase1 = true;
        bool phase1 = RunPass(Pass::kPhase1);
        m_inPhase1 = false;
        if (!phase1) return;
        SetMessage(21642);
        // Every component gets a footprint, also one without primitives.
        for (const auto& [id, record] : m_components)
            if (!record->GetPattern().IsEmpty()) FootprintOf(id);
        NumberFootprintPads();
        MergeFootprints();
        phase1 = PlaceComponents();
        if (!phase1) return;
        if (!RunPass(Pass::kPhase2)) return;
    } else {
        if (!board) return;
        LookupPassLayers(false);
        const bool read = RunPass(Pass::kLibrary);
        // The last footprint is finished at the end of the pass.
        CSymbol* last = std::exchange(m_currentFootprint, nullptr);
        if (!read) return;
        if (last && !FinishFootprint(last)) return;
    }
    JoinOpenShapes();
    MakeKeepoutAreas();
    if (!m_libraryMode) {
        if (m_defaultLayers) items.SetDefaultLayerOrder();
        ShiftIfNeccessary();
        // The pointer is cleared with the net, since later steps and the destructor test it. The
        // same check comes again below, because SplitNoNetNet and ConnectFreePads run in between.
        if (m_noNet && IsEmptyNet(*m_noNet)) {
            items.DeleteNet(m_noNet);
            m_noNet = nullptr;
        }
        // Without options the templates are repoured; either of the two library bits in the mask
        // prevents it.
        if (!(m_Mask & (kCompLib | kPcbSymLib)) && (!m_options || m_options->repourTemplates)) RepourTemplates();
    }
    SetMessage(21643);
    GiveNetClassesStyles();
    TidyNets();
    if (!m_libraryMode) {
        SplitNoNetNet();
        ConnectFreePads();
        MarkNodesUnderTemplates();
        if (m_noNet && IsEmptyNet(*m_noNet)) {
            items.DeleteNet(m_noNet);
            m_noNet = nullptr;
        }
    }
    m_Result = MerrowbyComplete;
}

// ---- nets -------------------------------------------------------------------

bool CImportPcb::ReadNet() {
    int id = 0;
    CString name;
    std::string_view key;
    while (NextKey(key)) {
        if (EqualNoCase(key, "ID")) id = ReadInt();
        else if (EqualNoCase(key, "NAME")) name = CString(Value());
        else Value();
    }
    // A net can exist by name before its own record is read. If GND is waiting in m_classNets, a
    // record with ID=4 and NAME=GND makes m_nets[4] that net instead of adding a second one. The
    // entry is then erased, so it is claimed only once.
    const auto early = m_classNets.find(name.str());
    if (early != m_classNets.end()) {
        m_nets[id] = early->second;
        m_classNets.erase(early);
        return true;
    }
    m_nets[id] = Items().AddNet(name, true);
    return true;
}

CNet* CImportPcb::NetOf(int id) const {
    const auto it = m_nets.find(id);
    return it == m_nets.end() ? nullptr : it->second;
}

// The index keeps the node under its board position at this moment. A node moved later, or put on
// a net without this method, is not found by FindNode at its new place.
void CImportPcb::AddToNet(CNet* net, CConnectPoint* node) {
    Items().AddNodeToNet(net, node);
    const CPoint at = NodeBoardPosition(*node);
    m_nodeIndex[NodeKey{net, at.x, at.y}].push_back(node);
}

// Coordinates must match exactly: a node at (100, 200) is not found from (101, 200). Among several
// nodes at one point, the first one added that has the layer wins.
CConnectPoint* CImportPcb::FindNode(CNet* net, const CPoint& point, const CLayer* layer) const {
    const auto it = m_nodeIndex.find(NodeKey{net, point.x, point.y});
    if (it == m_nodeIndex.end()) return nullptr;
    for (CConnectPoint* n : it->second)
        if (FindNodeOnLayer(n, layer)) return n;
    return nullptr;
}
