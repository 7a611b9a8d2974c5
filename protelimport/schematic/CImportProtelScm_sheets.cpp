// What the schematic readers share of components and sheet symbols: the
// components they make, the pages of sub-sheets and where their files are
// looked for, and the sheet entries drawn into a sheet symbol.
#include "protelimport/schematic/CImportProtelScm.h"

#include "protelimport/schematic/ScmPageIndex.h"

#include "platform/corlow/CBlock.h"
#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/ScmItems.h"
#include "platform/mfc/WindowsPath.h"
#include "platform/stannard/BlockNames.h"

#include <filesystem>

namespace {

// Text kind of a pad's name. The entry's name is shown as a text of its pad, so AddSheetEntry both
// deletes and adds under this one kind.
constexpr int kEntryNameKind = 6;
constexpr UINT kMissingSheetFile = 21632;

} // namespace

// Returns null for an empty name or one the design already has, so a caller must be ready for no
// component. An unknown part does not stop it: the component is made with a null part and gets no
// symbol instances.
CComponent* CImportProtelScm::AddComponent(const CString& partName, const CString& name, const CString& /*footprint*/) {
    if (name.IsEmpty() || m_Design->FindComponent(name)) return nullptr;
    CPart* part = partName.IsEmpty() ? nullptr : m_Design->FindPart(partName);
    CComponent* component = m_Design->NewComponent(name);
    component->SetPart(part);
    // One unplaced instance for each gate whose default symbol the design knows; a gate without
    // such a symbol is skipped, so the instance count can be below the gate count.
    if (const CPartBody* body = part ? part->GetBody() : nullptr)
        for (int g = 0; g < body->GetGateCount(); ++g)
            if (CSymbol* symbol = m_Design->FindSymbol(body->GetGate(g)->GetDefaultSymbolName()))
                component->AddSymbolInstance(symbol)->SetPlaced(false);
    return component;
}

// Page names are compared without regard to case, and the first match in page order wins. Null
// means no such page or an empty name.
CPage* CImportProtelScm::FindSheetPage(const CString& name) const {
    if (name.IsEmpty()) return nullptr;
    POSITION pos = nullptr;
    for (CPage* page = m_Design->FirstPage(pos); page; page = m_Design->NextPage(pos))
        if (page->GetSheetName().CompareNoCase(name) == 0) return page;
    return nullptr;
}

CString CImportProtelScm::SubSheetPath(const CString& file) const {
    // The file's own folder is not used: a sheet is looked for beside the
    // file that names it, so no name reaches elsewhere.
    const std::string native = ToNativePath(file.str());
    // The last component alone is kept and joined to the folder of m_Path. A name that ends in a
    // separator, or is "." or "..", leaves nothing to open and gives an empty path.
    const std::string name = std::filesystem::path(native).filename().string();
    if (name.empty() || name == "." || name == "..") return CString();
    const std::filesystem::path parent = std::filesystem::path(ToNativePath(m_Path.str())).parent_path();
    return CString(ResolvePathCase((parent / name).string()));
}

// Puts the pad on a net called name where it can. A net already at the pad that has a user-defined
// name keeps it, and the name passed in is then ignored.
CNet* CImportProtelScm::JoinPortNet(CPad* pad, const CString& name) {
    CNet* net = FindNetAtItem(pad);
    if (!net) {
        net = FindNet(name);
        if (!net) net = AddNet(name, true);
    } else if (!net->IsUserDefinedName()) {
        // Two nets cannot both carry the name, so the one at the pad is merged into the one that
        // has it. The pointer must follow to the survivor, as the pad is added to it below.
        if (CNet* named = FindNet(name); named && named != net) {
            Merge(named, net);
            net = named;
        } else {
            net->SetName(name, true);
        }
    }
    net->AddNode(pad);
    return net;
}

CBlockInstance* CImportProtelScm::AddBlockInstanceAt(CBlock* block, CSymbol* symbol, const CPoint& at) {
    CBlockInstance* instance = m_Design->AddBlockInstance(FirstFreeBlockInstName(m_Design, "Block"), block, symbol);
    instance->SetPage(m_Page);
    // Pads are copied at their positions within the symbol, so the move to the target point has to
    // come after this loop. The pad's name is also the key that finds its block pin.
    for (const CPad* symbolPad : symbol->Pads()) {
        CPad* pad = instance->AddPad(symbolPad->GetStyle(), symbolPad->GetPosition(), nullptr);
        pad->SetName(symbolPad->GetName());
        pad->SetPinName(block->PinOfPad(symbolPad->GetName()));
    }
    instance->MoveBy(at);
    return instance;
}

void CImportProtelScm::JoinBlockPadNets(CBlockInstance* instance) {
    for (CPad* pad : instance->Pads()) {
        CNet* net = FindNetAtItem(pad);
        // A net without a name yet: whatever it meets names it.
        if (!net) net = AddNet(CString(), false);
        net->AddNode(pad);
        // The page index is optional; where there is one, it must learn of the new pad too, or
        // later lookups through it would miss the pad.
        if (m_Index) m_Index->AddNode(pad);
    }
}

CString CImportProtelScm::ExistingSubSheetPath(const CString& file) {
    const CString path = SubSheetPath(file);
    std::error_code ec;
    // The error_code form reports a failed lookup as false instead of throwing, so an unreadable
    // path ends in the same warning as a missing file. A folder does not count as a file. The
    // warning shows the name as given when no path could be made from it.
    if (path.IsEmpty() || !std::filesystem::is_regular_file(path.str(), ec)) {
        Warning(kMissingSheetFile, path.IsEmpty() ? file : path);
        return CString();
    }
    return path;
}

// The child must be fully set up before Import runs. It reads into the same design and shares this
// reader's part map; its messages are taken over afterwards, when they are complete.
void CImportProtelScm::RunSubSheetReader(CImportProtelScm& child, const CString& path, CPage* page) {
    child.SetSubSheetOfSymbol();
    child.SetPage(page);
    child.SetPartMap(m_PartMap);
    child.SetDoPostImportTidy(false);
    m_Result = child.Import(path, m_Design, m_Mask, m_Report);
    // Flags are combined by OR, so what one sheet has set is not cleared by a later one. m_Result,
    // in contrast, holds the outcome of the latest child.
    m_ImportFlags[0] |= child.m_ImportFlags[0];
    m_ImportFlags[1] |= child.m_ImportFlags[1];
    TakeMessages(child);
}

// The box has its origin at the top left corner with y pointing up, so its inside lies at positive
// x and negative y. Size and distance are already in database units, while the fixed lengths here
// are scaled from file units.
void CImportProtelScm::AddSheetEntry(CSymbol* symbol, CBlock* block, const CPoint& size, const CSheetEntryLook& entry) {
    const int len = ScaleLength(15);
    const int off = ScaleLength(20);
    const int dist = entry.distance;
    const int xs = size.x;
    const int ys = size.y;
    CPoint shapeAt, padAt, textAt;
    int alignment = 0;
    int turn = 0;
    switch (entry.side) {
    case 0: shapeAt = padAt = CPoint(0, -dist); textAt = CPoint(off, -dist); break;
    case 1:
        // The outline runs towards positive x, so on the right edge it starts one length inside.
        // With xs = 2540000 it starts at 2159000, the pad sits on the edge at 2540000 and the text
        // at 2032000.
        shapeAt = CPoint(xs - len, -dist);
        padAt = CPoint(xs, -dist);
        textAt = CPoint(xs - off, -dist);
        alignment = 1;
        break;
    case 2: shapeAt = padAt = CPoint(dist, 0); textAt = CPoint(dist, -off); turn = 3; break;
    // The bottom edge in the manner of the other three: the outline turned
    // up into the box, the name inside it.
    case 3: shapeAt = padAt = CPoint(dist, -ys); textAt = CPoint(dist, -ys + off); turn = 1; break;
    default: break;
    }
    CScmItems& items = Items();
    CDesignShape* outline = items.AddShape(symbol, nullptr);
    AddPortOutline(outline, entry.style, len, ScaleLength(8));
    outline->filled = true;
    outline->SetVisibility(entry.colour);
    outline->SetFillVisibility(entry.fillColour);
    // Turned while it still lies at the origin, then shifted; the other order would swing it away
    // from its place on the edge.
    if (turn) outline->RotateBy(CAngle(turn * CAngle::kQuarterTurn));
    outline->ShiftBy(shapeAt);

    CPad* pad = symbol->AddPad(m_CrossStyle, padAt, nullptr);
    pad->SetName(entry.name);
    // The pin bears the same name as the pad, which is how AddBlockInstanceAt later pairs them.
    block->AddPin(entry.name, entry.name);
    items.DeleteItemText(pad, kEntryNameKind);
    CScmText* text = items.AddItemText(pad, kEntryNameKind, textAt, entry.textStyle,
                                       entry.side > 1 ? CAngle::kQuarterTurn : 0);
    text->text = entry.name;
    text->alignment = alignment;
    text->verticalAlignment = 5;
}
