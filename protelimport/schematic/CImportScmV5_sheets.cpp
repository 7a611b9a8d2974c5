// Sheet symbols of the record schematic reader: blocks, their document
// symbols and block instances; the sub-sheets they name, read by child
// readers onto pages of their own; and the check that each block terminal
// and the port inside its sheet agree.
#include "protelimport/schematic/CImportScmV5.h"

#include "protelimport/schematic/ScmPageIndex.h"

#include "platform/ambridge/HierNets.h"
#include "platform/corlow/CBlock.h"
#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/ScmItems.h"
#include "platform/mfc/WindowsPath.h"
#include "platform/pellan/PointFunctions.h"
#include "platform/stannard/BlockNames.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// Value texts and attribute positions of the sheet symbols.
constexpr int kPadNameKind = 6;
constexpr int kSheetNameKind = 49;
constexpr int kDocumentSymbolType = 2;

// Messages.
constexpr UINT kNoSheetFileName = 21670;

// Halves go away from zero, so 0.5 gives 1 and -0.5 gives -1.
int RoundSheetLength(double v) {
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// The bus whose line starts or ends at the node; null when none.
CBus* BusAtNode(CDesign* design, CNode* node) {
    // Only buses on the node's own page are searched, and only their two ends are compared. If
    // several buses end at the node, the first one found is returned.
    for (CBus* bus : design->ScmItems().BusesOn(PageOfItem(node)))
        if (bus->startNode == node || bus->endNode == node) return bus;
    return nullptr;
}

// The name a message gives a terminal or port: its port name, else its own.
CString PadReference(const CPad* pad) {
    if (const CAttribute* port = pad->FindAttribute(DesignAttributeId::kPortName))
        if (!port->GetValue().IsEmpty()) return port->GetValue();
    return pad->GetName();
}

// The text is taken by value, so the caller's string keeps its case. It is used for the path keys
// in sheetPages, where names that differ only in case must meet.
CString LowerCase(CString text) {
    return text.MakeLower();
}

} // namespace

// Starts a new block and leaves it in m_Block, m_BlockSymbol, m_BlockOrigin and m_BlockSize.
// ReadSheetEntry, ReadSheetName and ReadSheetFileName all work on these fields, so their records
// must follow this one, and the next sheet symbol replaces them.
bool CImportScmV5::ReadSheetSymbol() {
    m_SkipOwnedParameters = true;
    CPoint location;
    int xSize = 0, ySize = 0, colour = 0, area = 0;
    bool solid = true, failed = false;
    CString key, ignored;
    while (NextKey(key)) {
        if (ReadLocationKey(key, location)) continue;
        if (key.CompareNoCase("XSIZE") == 0) ReadLength(xSize);
        else if (key.CompareNoCase("XSIZE_FRAC") == 0) AddFraction(xSize);
        else if (key.CompareNoCase("YSIZE") == 0) ReadLength(ySize);
        else if (key.CompareNoCase("YSIZE_FRAC") == 0) AddFraction(ySize);
        else if (key.CompareNoCase("COLOR") == 0) ReadInt(colour);
        else if (key.CompareNoCase("AREACOLOR") == 0) ReadInt(area);
        else if (key.CompareNoCase("ISSOLID") == 0) failed |= !ReadBool(solid);
        else ReadString(ignored);
    }
    // Nothing has been created up to this point, so a failed record leaves no half-built symbol or
    // block in the design.
    if (failed) return Fail();
    // The name is a placeholder, and the block below starts with an empty one; ReadSheetName gives
    // both their real name.
    m_BlockSymbol = m_Design->NewSymbol("XXX", kDocumentSymbolType);
    m_BlockSymbol->SetDocSymbol(true);
    SetSymbolType(m_BlockSymbol, kDocumentSymbolType);
    m_BlockSymbol->SetOrigin(location);
    // The symbol is drawn about its origin, the box's top-left corner.
    CDesignShape* box = Items().AddShape(m_BlockSymbol, nullptr);
    box->Start(CPoint(0, 0));
    box->LineTo(CPoint(xSize, 0));
    // The box hangs below its origin, so y goes negative. A size of 300 by 200 gives the corners
    // (0, 0), (300, 0), (300, -200) and (0, -200).
    box->LineTo(CPoint(xSize, -ySize));
    box->LineTo(CPoint(0, -ySize));
    box->Close();
    box->lineStyle = m_LineStyles[0];
    if (m_LineStyles[0]) box->SetWidth(m_LineStyles[0]->GetWidth());
    box->filled = solid;
    box->SetVisibility(static_cast<unsigned>(colour) & 0xffffff);
    box->fillColour = static_cast<unsigned>(area) & 0xffffff;
    box->fillVisible = solid;
    m_Block = m_Design->NewBlock(CString());
    m_BlockOrigin = location;
    m_BlockSize = CPoint(xSize, ySize);
    return true;
}

// Adds one terminal to the block that ReadSheetSymbol opened. The record is read to its end before
// that block is looked for, and a missing block is not an error.
bool CImportScmV5::ReadSheetEntry() {
    CString name, key, ignored;
    int side = 0, distance = 0, fraction = 0, style = 0, colour = 0, area = 0, textColour = 0;
    while (NextKey(key)) {
        if (key.CompareNoCase("NAME") == 0) ReadString(name);
        else if (key.CompareNoCase("SIDE") == 0) ReadInt(side);
        else if (key.CompareNoCase("DISTANCEFROMTOP") == 0) ReadInt(distance);
        else if (key.CompareNoCase("DISTANCEFROMTOP_FRAC1") == 0) ReadInt(fraction);
        else if (key.CompareNoCase("STYLE") == 0) ReadInt(style);
        else if (key.CompareNoCase("COLOR") == 0) ReadInt(colour);
        else if (key.CompareNoCase("AREACOLOR") == 0) ReadInt(area);
        else if (key.CompareNoCase("TEXTCOLOR") == 0) ReadInt(textColour);
        else ReadString(ignored);
    }
    // An entry without its sheet symbol has nothing to stand on.
    if (!m_BlockSymbol || !m_Block) return true;
    name = ConvertProtelText(name);
    // The fraction key holds the digits after the decimal point. A distance of 3 with a fraction
    // of 5 is 3.5 steps, and if ScaleLength(10) is 100, the entry lies 350 from the top.
    const double steps = distance + std::atof(CString::Formatted("0.%d", std::abs(fraction)).GetString());
    const int dist = RoundSheetLength(ScaleLength(10) * steps);
    CSheetEntryLook look;
    look.side = side;
    look.distance = dist;
    look.style = style;
    look.colour = static_cast<unsigned>(colour);
    look.fillColour = static_cast<unsigned>(area);
    look.name = name;
    look.textStyle = GetTextStyle(m_SystemFont);
    AddSheetEntry(m_BlockSymbol, m_Block, m_BlockSize, look);
    SetAttributeColour(DesignAttributeId::kPortName, textColour);
    return true;
}

// Names the open block and its symbol and places the name text. It has to run before
// ReadSheetFileName, which takes the sheet's name from the block.
bool CImportScmV5::ReadSheetName() {
    CPoint location;
    CString text, key, ignored;
    int orientation = 0, colour = 0, fontId = m_SystemFont;
    bool hidden = false, failed = false;
    while (NextKey(key)) {
        if (ReadLocationKey(key, location)) continue;
        if (key.CompareNoCase("TEXT") == 0) ReadString(text);
        else if (key.CompareNoCase("ORIENTATION") == 0) ReadInt(orientation);
        else if (key.CompareNoCase("COLOR") == 0) ReadInt(colour);
        else if (key.CompareNoCase("FONTID") == 0) ReadInt(fontId);
        else if (key.CompareNoCase("ISHIDDEN") == 0) failed |= !ReadBool(hidden);
        else ReadString(ignored);
    }
    // The font id comes from the record, so it is checked before GetTextStyle is given it. This
    // happens before the test for an open block, so a bad id fails the record even where there is
    // nothing to name.
    if (failed || fontId < 0 || fontId > kMaxNumber) return Fail();
    if (!m_BlockSymbol || !m_Block) return true;
    m_Block->SetName(text);
    m_BlockSymbol->SetName(text);
    CValuePosition position;
    position.kind = kSheetNameKind;
    // The record gives page coordinates, but the symbol is drawn about its origin. With the origin
    // at (1000, 2000), a name at (1000, 2050) is stored as (0, 50).
    position.position = location - m_BlockOrigin;
    position.style = GetTextStyle(fontId);
    position.angle = CAngle(CAngle::Normalized(static_cast<long long>(orientation) * CAngle::kQuarterTurn));
    position.displayed = !hidden;
    m_BlockSymbol->ValuePositions().Add(position);
    SetAttributeColour(kSheetNameKind, colour);
    return true;
}

// Places the block on the sheet and queues the file behind it for ImportSubSheets. The file is not
// opened here.
bool CImportScmV5::ReadSheetFileName() {
    CString file, key, ignored;
    while (NextKey(key)) {
        if (key.CompareNoCase("TEXT") == 0) ReadString(file);
        else ReadString(ignored);
    }
    if (!m_BlockSymbol || !m_Block) return true;
    const CString sheet = m_Block->GetName();
    CBlockInstance* instance = AddBlockInstanceAt(m_Block, m_BlockSymbol, m_BlockOrigin);
    // A sheet name not seen before starts at 0 in the map, so its first use counts as 1. The count
    // is in the shared state and so covers child readers as well.
    ++m_Shared->blockUses[sheet];

    // A sheet that has its page already needs no file, so even a missing file name is no cause for
    // a warning then. The queue is keyed by file, so a file named by several symbols is queued
    // once.
    if (!FindSheetPage(sheet)) {
        if (file.IsEmpty())
            Warning(kNoSheetFileName, sheet);
        else
            m_SubSheetFiles[file] = sheet;
    }
    JoinBlockPadNets(instance);
    return true;
}

// Records which page a file was read onto, so that ImportSubSheets does not read it again. The key
// is the absolute, normalised path in lower case, and ImportSubSheets must build its key in the
// same way for the two to match. If the path is already known, emplace keeps the first page.
void CImportScmV5::NoteSheetFile(const CString& path, CPage* page) {
    if (!m_Shared || path.IsEmpty()) return;
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(ResolvePathCase(path.str()), ec);
    m_Shared->sheetPages.emplace(LowerCase(CString(full.lexically_normal().string())), page);
}

void CImportScmV5::ImportSubSheets() {
    // Child readers queue their own sub-sheets; the map is copied so that
    // this walk does not change under it.
    const std::map<CString, CString> queued = m_SubSheetFiles;
    for (const auto& [file, sheet] : queued) {
        // Tested for each entry, not once in advance, because a child reader run earlier in this
        // loop may have made the page.
        if (FindSheetPage(sheet)) continue;
        const CString path = ExistingSubSheetPath(file);
        if (path.IsEmpty()) continue;
        std::error_code ec;
        // A file read already in this import (a project lists it too) is not
        // read again: its page answers to the sheet's name as well.
        std::filesystem::path full = std::filesystem::absolute(path.str(), ec);
        const CString key = LowerCase(CString(full.lexically_normal().string()));
        if (auto it = m_Shared->sheetPages.find(key); it != m_Shared->sheetPages.end()) {
            // The page noted for a file can be null; the file still counts as read and is passed
            // over.
            if (it->second) it->second->SetSheetName(sheet);
            continue;
        }
        CPage* page = m_Design->AddPage(sheet);
        page->SetSheetName(sheet);
        // Noted before the child runs, not after. A sheet that refers back to this file, directly
        // or through others, then finds it listed, and the chain of child readers comes to an end.
        m_Shared->sheetPages.emplace(key, page);
        CImportScmV5 child;
        // The child has to hold the shared state before it runs, since the list of read files and
        // the block counts live there.
        child.SetSharedState(m_Shared);
        RunSubSheetReader(child, path, page);
    }
}

// Gives the instance name with the block name in brackets, such as "B1 (POWER)". Either pointer
// may be null and then leaves its part empty.
CString CImportScmV5::BlockDescription(const CBlockInstance* instance) {
    const CBlock* block = instance ? instance->GetBlock() : nullptr;
    return CString::Formatted("%s (%s)", instance ? instance->GetName().GetString() : "",
                              block ? block->GetName().GetString() : "");
}

// Compares each block terminal with the port it meets inside the sheet, warns about each
// disagreement and then repairs it. It depends on the hierarchical links between pads, so it
// belongs after the blocks and their sheets are in place. Each terminal takes one branch at most.
void CImportScmV5::CheckBlockConnectivity() {
    POSITION pos = nullptr;
    for (CBlockInstance* block = m_Design->FirstBlockInstance(pos); block; block = m_Design->NextBlockInstance(pos)) {
        const CString description = BlockDescription(block);
        for (CPad* terminal : block->Pads()) {
            CPad* port = terminal->GetHierConnectedPad();
            // No port inside the sheet answers to this terminal, so there is nothing to compare.
            if (!port) continue;
            CNet* terminalNet = terminal->GetNet();
            CNet* portNet = port->GetNet();
            CBus* terminalBus = BusAtNode(m_Design, terminal);
            CBus* portBus = BusAtNode(m_Design, port);
            const CString reference = PadReference(terminal);
            if (terminalNet && portBus) {
                Warning(21681, terminalNet->GetName(), reference, description);
                // A net cannot be joined to a bus. Here and in the opposite case below, it is the
                // terminal outside that is disconnected, while the port inside keeps its
                // connection.
                RemoveNodeFromNet(m_Design, terminal);
            } else if (terminalBus && portNet) {
                Warning(21682, portNet->GetName(), reference, description);
                // Both ends are tested separately because one bus may start and end at the same
                // terminal.
                if (terminalBus->startNode == terminal) terminalBus->startNode = nullptr;
                if (terminalBus->endNode == terminal) terminalBus->endNode = nullptr;
            } else if (terminalNet != portNet) {
                // When only one side has a net, the other side's pad is added to it, so no nets
                // have to be merged.
                if (!terminalNet) {
                    Warning(21685, reference, description);
                    AddNodeToNet(m_Design, terminal, portNet);
                } else if (!portNet) {
                    Warning(21684, PadReference(port), description);
                    AddNodeToNet(m_Design, port, terminalNet);
                } else {
                    Warning(21683, terminalNet->GetName(), portNet->GetName(), reference, description);
                    // A port net with a user-given name, owned neither by this block nor by the
                    // owner of the terminal's net, is split first. The part that belongs to this
                    // block instance then takes its place in portNet, and the join below works on
                    // that part.
                    if (portNet->IsUserDefinedName() && portNet->GetOwner() != block &&
                        terminalNet->GetOwner() != portNet->GetOwner()) {
                        CSubNets subNets(m_Design);
                        subNets.GenerateSubNetsFromBlockInstance(portNet, block, false, -1);
                        portNet = subNets.SplitBlockInstanceSubNet(portNet, CString(), nullptr, -1);
                    }
                    JoinNets(m_Design, terminalNet, portNet, terminalNet, true, false, true);
                }
            } else if (terminalBus && portBus && terminalBus != portBus) {
                // Reached only when both sides have the same net or neither has one, so a
                // difference in nets is dealt with before buses are compared.
                Warning(21686, reference, block->GetName());
                JoinHierBuses(m_Design, terminalBus, portBus, true);
            }
        }
    }
}
