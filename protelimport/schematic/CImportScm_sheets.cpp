// The text schematic reader: part instances (components and power parts),
// sheet symbols, the sub-sheets they name (read by child readers onto pages
// of their own) and the final names of parts made under a stand-in name.
#include "protelimport/schematic/CImportScm.h"

#include "platform/ambridge/CReplace.h"
#include "platform/corlow/CBlock.h"
#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/ScmItems.h"
#include "platform/wistram/IncrementString.h"

#include <filesystem>


namespace {

constexpr UINT kIllegalComponent = 21604;
constexpr UINT kUnexpectedKeyword = 21619;
constexpr UINT kIllegalSheetSymbol = 21629;
constexpr UINT kIllegalSheetReference = 21630;
constexpr UINT kCannotAddComponent = 21646;
constexpr UINT kUnallocatedNames = 21659;
constexpr UINT kNameUsedTwice = 21660;
constexpr UINT kPinCountClash = 21688;
// A sheet symbol naming a sheet that contains it.
constexpr UINT kTextLoopedSheet = 21691;

// Components whose designator ends in "?" or is already in use are numbered from here upward.
constexpr int kTextFirstFreeNumber = 5000;
constexpr int kTextDesignatorKind = 1;
constexpr int kPartTypeKind = 5;
constexpr int kTextSheetNameKind = 49;
constexpr int kTextDocumentSymbolType = 2;
// Marks parts held under a provisional name until RenameClashingParts gives them the one the file
// asks for.
constexpr const char* kStandInPrefix = "XYXYXY ";

// The component's instance of the sub-part (from 1); null when none.
CSymbolInstance* SubPartInstance(const CComponent* component, int subPart) {
    POSITION pos = nullptr;
    CSymbolInstance* instance = component->FirstSymbolInstance(pos);
    for (int i = 1; instance && i < subPart; ++i) instance = component->NextSymbolInstance(pos);
    // Numbers below 1 must be refused here, because the loop would not run for them and would
    // leave the first instance. A number past the last instance has already become null: sub-part
    // 3 of a component with two.
    return subPart < 1 ? nullptr : instance;
}

// False has two meanings: the sub-part is already placed, or the component has no such sub-part.
// In both cases the component cannot take the new instance.
bool HasUnplaced(const CComponent* component, int subPart) {
    const CSymbolInstance* instance = SubPartInstance(component, subPart);
    return instance && !instance->IsPlaced();
}

// The fields of a Designator or PartType line of a part instance.
struct InstanceText {
    CPoint at;
    int orientation = 0;
    CTextStyle* style = nullptr;
    // Read for a designator only; the PartType line leaves it at 0.
    unsigned colour = 0;
    bool hidden = false;
    CString text;
};

// Shows the value of the kind at the text's place, or hides it.
void PlaceValue(CSymbolInstance* instance, int kind, const InstanceText& text, const CAngle& angle) {
    CValuePosition* value = nullptr;
    for (CValuePosition& v : instance->ValuePositions().Values())
        if (v.kind == kind && v.name.IsEmpty()) {
            value = &v;
            break;
        }
    // An existing position is switched off and keeps its place. If there is none, nothing is shown
    // anyway and nothing is added.
    if (text.hidden) {
        if (value) value->displayed = false;
        return;
    }
    // Built afresh, so an old position is replaced as a whole and a former switched-off state does
    // not carry over.
    CValuePosition placed;
    placed.kind = kind;
    placed.position = text.at;
    placed.style = text.style;
    placed.angle = angle;
    if (value) *value = placed;
    else instance->ValuePositions().Add(placed);
}

} // namespace

// Returns the first numbered name that is unused or, if a part name is given, one whose component
// is of that part and still has this sub-part free. Two "U?" gates, sub-parts 1 and 2 of one part,
// both get U5000; a further sub-part 1 gets U5001. An empty part name asks for a name not in use
// at all.
CString CImportScm::FreeComponentName(const CString& stem, const CString& partName, int subPart) const {
    for (int n = kTextFirstFreeNumber;; ++n) {
        const CString name = CString::Formatted("%s%d", stem.GetString(), n);
        const CComponent* component = m_Design->FindComponent(name);
        if (!component) return name;
        if (!partName.IsEmpty() && component->GetPart() &&
            component->GetPart()->GetName().CompareNoCase(partName) == 0 && HasUnplaced(component, subPart))
            return name;
    }
}

// Finds or makes a part that bears the type text of an instance but has the gates and pins of the
// known part. The known part itself is not changed, as other instances may use it.
CPart* CImportScm::ChoosePart(CPart* known, const CString& partType) {
    auto copyOf = [this, known](const CString& name) {
        CPart copy(*known);
        copy.SetName(name);
        return m_Design->AddPart(&copy);
    };
    CPart* existing = m_Design->FindPart(partType);
    if (!existing) return copyOf(partType);
    // The wanted name is also a part type of the library sections, so its part cannot be used
    // here. The copy gets a provisional name and is kept in the shared map, so later instances
    // with this text, on other sheets too, reuse it.
    if (m_PartMap->count(partType)) {
        // A reference into the map: a missing entry is created as null, and the assignment below
        // stores the copy there.
        CPart*& standIn = m_Shared->renamedParts[partType];
        if (!standIn) standIn = copyOf(kStandInPrefix + partType);
        return standIn;
    }
    // For a name from elsewhere, an equal pin count is taken as reason enough to use that part.
    const int pins = known->GetPinCount();
    if (existing->GetPinCount() == pins) return existing;
    CString name = partType + "__1";
    // Ends at a part with the right pin count, made for an earlier instance perhaps, or at an
    // unused name. The warning is given only when a new copy is made, so it is not repeated for
    // each instance.
    while (CPart* other = m_Design->FindPart(name)) {
        if (other->GetPinCount() == pins) return other;
        IncrementString(name);
    }
    Warning(kPinCountClash, partType, existing->GetPinCount(), pins, name);
    return copyOf(name);
}

// Reads the three lines of an instance (part, "Designator", "PartType"), then settles the name,
// the component, the symbol and the placement in that order. A component with several sub-parts is
// made by its first instance; later ones fill its free sub-parts.
bool CImportScm::ReadPartInstance() {
    CPoint at;
    int mode = 0, orientation = 0, subPart = 1, libraryComponent = 0;
    bool mirrored = false;
    CString partTypeName, footprint;
    // A failure is not reported here: the keyword then stays empty, and the test for "Designator"
    // below reports it. The footprint is read apart from the chain because it may be missing.
    const bool partRead = ReadPoint(at) && ReadInt(mode) && ReadFlag(mirrored) && ReadOrientation(orientation) &&
                          Skip() && ReadInt(subPart) && ReadInt(libraryComponent) && Skip(2) &&
                          ReadText(partTypeName);
    if (partRead) ReadText(footprint);
    CString keyword;
    if (partRead && Next()) keyword = Keyword();
    if (!Is(keyword, "Designator")) {
        Error(kUnexpectedKeyword, keyword, "Designator");
        return false;
    }
    Skip();
    InstanceText designator;
    if (!ReadPoint(designator.at) || !ReadOrientation(designator.orientation) || !Skip() ||
        !ReadFontStyle(designator.style) || !ReadColour(designator.colour) || !ReadFlag(designator.hidden)) {
        Error(kIllegalComponent);
        return false;
    }
    ReadText(designator.text);
    keyword.Empty();
    if (Next()) keyword = Keyword();
    if (!Is(keyword, "PartType")) {
        Error(kUnexpectedKeyword, keyword, "PartType");
        return false;
    }
    Skip();
    InstanceText partType;
    if (!ReadPoint(partType.at) || !ReadOrientation(partType.orientation) || !Skip() ||
        !ReadFontStyle(partType.style) || !Skip() || !ReadFlag(partType.hidden))
        return false;
    ReadText(partType.text);
    SetAttributeColour(kPartTypeKind, 0);

    const CAngle angle = Quarters(orientation);
    // Looked up by the file's type name, which also finds a part that had to be renamed.
    auto mapped = m_PartMap->find(partTypeName);
    CPart* known = mapped == m_PartMap->end() ? nullptr : mapped->second;

    // A power part: its lone pin names the net it stands for.
    if (designator.text.IsEmpty() && known && known->GetBody() &&
        m_Shared->powerParts.count(known->GetBody()) && known->GetBody()->GetGateCount() > 0) {
        // Gate 0 exists, as the gate count was tested above. The power part becomes a bare symbol
        // instance, without a component.
        const CGate* gate = known->GetBody()->GetGate(0);
        CSymbol* symbol = m_Design->FindSymbol(gate->GetDefaultSymbolName());
        CSymbolInstance* instance = symbol ? m_Design->AddSymbolInstance(symbol, nullptr) : nullptr;
        if (!instance) return true;
        Items().PlaceInstance(instance, at, angle.Value(), m_Page);
        IndexPads(instance);
        // The first pad and the first gate pin belong together, since ReadPin makes both from the
        // same lone pin. Without a logic name there is no net to join, and the symbol stays
        // unconnected.
        if (!instance->Pads().empty() && !gate->Pins().empty() && !gate->Pins().front().GetLogicName().IsEmpty()) {
            NamedNet(gate->Pins().front().GetLogicName())->AddNode(instance->Pads().front());
            MarkPower(instance);
        }
        return true;
    }

    SetAttributeColour(kTextDesignatorKind, static_cast<int>(designator.colour));
    CString name = designator.text;
    // A designator ending in "?" has not been numbered. What stands before the first "?" becomes
    // the stem: "U?" gives "U". The warning comes once per reader, not once per component.
    if (!name.IsEmpty() && name[name.GetLength() - 1] == '?') {
        if (!m_UnallocatedWarned) {
            m_UnallocatedWarned = true;
            Warning(kUnallocatedNames, kTextFirstFreeNumber);
        }
        // The known part's own name is passed, as it may differ from the file's; the comparison in
        // FreeComponentName is with the name of the component's part.
        name = FreeComponentName(name.Left(name.Find('?')), known ? known->GetName() : partTypeName, subPart);
    }
    CComponent* component = m_Design->FindComponent(name);
    CSymbol* drawing = nullptr;
    // The name exists, but this sub-part is taken or missing, so the instance needs a component of
    // its own. If the sub-part is free, the existing component is used and the block below is
    // skipped.
    if (component && !HasUnplaced(component, subPart)) {
        CString stem = known ? known->GetNameStem() : CString();
        // Without a stem on the part, the letters before the first digit serve: "R12" gives "R". A
        // name without digits is used whole.
        if (stem.IsEmpty()) stem = name.Left(name.FindOneOf("0123456789") < 0 ? name.GetLength()
                                                                               : name.FindOneOf("0123456789"));
        // The empty part name prevents joining another component: a wholly unused name is wanted.
        const CString renamed = FreeComponentName(stem, CString(), subPart);
        Warning(kNameUsedTwice, name, renamed);
        name = renamed;
        component = nullptr;
    }
    if (!component) {
        CString partName = known ? known->GetName() : partTypeName;
        const CString& typeText = partType.text;
        // These texts do not name a type of their own: the two "nb" forms, an empty text, or the
        // part's own name. The part then stays as it is.
        const bool keepName = typeText == "nb" || typeText == "n.b." || typeText.IsEmpty() ||
                              (known && known->GetName().CompareNoCase(typeText) == 0);
        if (!keepName && !known) {
            partName = typeText;
        } else if (!keepName) {
            const CPartBody* body = known->GetBody();
            const CGate* gate = body ? body->GetGate(subPart - 1) : nullptr;
            if (gate) {
                // Remembers the drawing of the library part, with the last letter swapped for the
                // variant, before another part is chosen. That part may have a different symbol,
                // and useSymbol puts this one back.
                CString symbolName = gate->GetDefaultSymbolName();
                if ((mode == 1 || mode == 2) && !symbolName.IsEmpty())
                    symbolName.SetAt(symbolName.GetLength() - 1, mode == 1 ? 'd' : 'i');
                drawing = m_Design->FindSymbol(symbolName);
            }
            CPart* chosen = ChoosePart(known, typeText);
            // The chosen part is taken over only if it has this sub-part; otherwise the instance
            // would have no gate, so the known part stays.
            if (chosen && chosen->GetBody() && chosen->GetBody()->GetGate(subPart - 1)) known = chosen;
            partName = known->GetName();
        }
        component = AddComponent(partName, name, CString());
        if (!component) {
            Error(kCannotAddComponent, name);
            return false;
        }
        // Done just when the component is made, so a footprint given with a later sub-part does
        // not replace the first one. The part must list the footprint too and gets it if it is
        // missing.
        if (!footprint.IsEmpty()) {
            if (CAttribute* attribute = component->FindAttribute(DesignAttributeId::kFootprint))
                attribute->SetValue(footprint);
            else
                component->AddAttribute(DesignAttributeId::kFootprint, footprint);
            if (CPart* part = component->GetPart(); part && !part->FindFootprint(footprint))
                part->AddFootprint(footprint, CString());
        }
    }

    CSymbolInstance* instance = SubPartInstance(component, subPart);
    if (!instance) return true;
    CReplace replace(m_Design);
    CGate* gate = component->GetPart() && component->GetPart()->GetBody()
                      ? component->GetPart()->GetBody()->GetGate(subPart - 1)
                      : nullptr;
    if (mode == 1 || mode == 2) {
        CString modeName = instance->GetSymbol()->GetName();
        // Follows the naming of ReadNewPart: mode 1 turns X_1_n into X_1_d, mode 2 into X_1_i. If
        // that symbol does not exist, the normal one stays.
        if (!modeName.IsEmpty()) modeName.SetAt(modeName.GetLength() - 1, mode == 1 ? 'd' : 'i');
        // Replacing may hand back another instance, so the variable is updated at once; the old
        // pointer must not be used afterwards.
        if (m_Design->FindSymbol(modeName))
            if (CSymbolInstance* replaced = replace.ReplaceSymbol(instance, modeName, true)) instance = replaced;
    }
    // Changes the drawing only where the number of pads agrees, as the pads carry the connections.
    // The gate then learns the symbol's name if it did not have it.
    auto useSymbol = [&](CSymbol* symbol, bool keep) {
        if (!symbol || symbol == instance->GetSymbol() || symbol->GetPadCount() != instance->GetSymbol()->GetPadCount())
            return;
        if (CSymbolInstance* replaced = replace.ReplaceSymbol(instance, symbol->GetName(), keep)) instance = replaced;
        if (gate && !gate->FindSymbol(symbol->GetName())) gate->AddSymbol(symbol->GetName());
    };
    // The order matters: a drawing recorded for this library component is applied second and so
    // wins over the library part's own.
    useSymbol(drawing, true);
    // Built like the key in ReadKnownPart, with the sub-part counted from 0: component 4, sub-part
    // 1 looks for "4_0".
    if (auto it = m_Shared->variantSymbols.find(CString::Formatted("%d_%d", libraryComponent, subPart - 1));
        it != m_Shared->variantSymbols.end())
        useSymbol(it->second, false);
    // Rotation and mirroring come before the placement, while the mirror point is still the
    // origin; after it the mirror would also move the symbol. The flag toggles the present state.
    instance->Rotate(angle);
    if (mirrored) instance->Mirror(!instance->IsMirrored(), CPoint());
    PlaceSymbolInstance(instance, at, m_Page);
    // Waits until the instance has its final symbol and place. The value positions follow for the
    // same reason, as a replaced symbol could bring its own.
    IndexPads(instance);
    PlaceValue(instance, kTextDesignatorKind, designator, Quarters(designator.orientation));
    PlaceValue(instance, kPartTypeKind, partType, Quarters(partType.orientation));
    return true;
}

// ---- sheet symbols -------------------------------------------------------------

bool CImportScm::ReadSheetNet(CBlock* block, CSymbol* symbol, const CPoint& size) {
    CSheetEntryLook look;
    int position = 0;
    unsigned textColour = 0;
    if (!Skip() || !ReadInt(look.style) || !ReadInt(look.side) || !ReadInt(position) || !ReadColour(look.colour) ||
        !ReadColour(look.fillColour) || !ReadColour(textColour) || !Skip() || !ReadText(look.name))
        return false;
    // The file counts the distance in steps of 10 units: position 3 lies three scaled steps along
    // the side.
    look.distance = ScaleLength(10) * position;
    look.name = ConvertProtelText(look.name);
    look.textStyle = GetTextStyle(0);
    AddSheetEntry(symbol, block, size, look);
    SetAttributeColour(6, static_cast<int>(textColour));
    return true;
}

// Creates a block and its symbol first, because the entries read inside the loop attach to both,
// and gives them their names at the end, when the sheet name is known. The block's file is queued
// for ImportSubSheets.
bool CImportScm::ReadSheetSymbol() {
    CPoint origin;
    int width = 0, height = 0, lineWidth = 0;
    unsigned colour = 0, fill = 0;
    bool filled = false;
    if (!ReadPoint(origin) || !ReadLength(width) || !ReadLength(height) || !ReadInt(lineWidth) ||
        !ReadColour(colour) || !ReadColour(fill) || !Skip() || !ReadFlag(filled)) {
        Error(kIllegalSheetSymbol);
        return false;
    }
    CBlock* block = m_Design->NewBlock(CString());
    CSymbol* symbol = m_Design->NewSymbol("XXX", kTextDocumentSymbolType);
    symbol->SetDocSymbol(true);
    SetSymbolType(symbol, kTextDocumentSymbolType);
    symbol->SetOrigin(origin);
    // The symbol is drawn about its origin, the box's top-left corner.
    AddFilledShape(symbol, CShape(CBox(CPoint(0, 0), CPoint(width, -height))), Items().FindLineStyle(lineWidth),
                   colour, fill, filled);
    // The size is kept positive here, although the box is drawn downward with a negative height.
    const CPoint size(width, height);
    CString file, sheet;
    bool ok = true;
    // The end of the file ends the block in the same way as "EndSheetSymbol".
    while (Next()) {
        const CString keyword = Keyword();
        if (Is(keyword, "EndSheetSymbol")) break;
        // After a failure the rest of the block is passed over.
        if (!ok) continue;
        Skip();
        if (Is(keyword, "SheetFileName")) {
            ok = Skip(7) && ReadText(file);
        } else if (Is(keyword, "SheetName")) {
            CPoint at;
            int orientation = 0;
            unsigned nameColour = 0;
            CTextStyle* style = nullptr;
            bool hidden = false;
            if (!ReadPoint(at) || !ReadOrientation(orientation) || !ReadColour(nameColour) || !ReadFontStyle(style) ||
                !Skip() || !ReadFlag(hidden) || !ReadText(sheet)) {
                Error(kIllegalSheetReference);
                ok = false;
                continue;
            }
            CValuePosition v;
            v.kind = kTextSheetNameKind;
            // Taken relative to the origin, like the symbol's drawing: a name at (500, 300) with
            // the origin at (400, 350) is stored as (100, -50).
            v.position = at - origin;
            v.style = style;
            v.angle = Quarters(orientation);
            v.displayed = !hidden;
            symbol->ValuePositions().Add(v);
            SetAttributeColour(kTextSheetNameKind, static_cast<int>(nameColour));
        } else if (Is(keyword, "SheetNet")) {
            ok = ReadSheetNet(block, symbol, size);
        }
    }
    if (!ok) return false;

    // The same sheet name for another file gives the block a name of its own.
    if (auto it = m_SheetFiles.find(sheet); it != m_SheetFiles.end() && it->second.CompareNoCase(file) != 0) {
        // Compares with all the blocks of the design, without regard to case.
        auto hasBlock = [this](const CString& name) {
            POSITION pos = nullptr;
            for (CBlock* b = m_Design->FirstBlock(pos); b; b = m_Design->NextBlock(pos))
                if (b->GetName().CompareNoCase(name) == 0) return true;
            return false;
        };
        CString renamed = sheet + "1";
        // The name is stepped before the first test, so the sheet name with a plain "1" is a
        // starting point and not itself used.
        do {
            IncrementString(renamed);
        } while (hasBlock(renamed));
        sheet = renamed;
    }
    // Block and symbol share the final name, so this has to come after the renaming and before the
    // instance is made.
    block->SetName(sheet);
    symbol->SetName(sheet);
    CBlockInstance* instance = AddBlockInstanceAt(block, symbol, origin);
    // A sheet that already has a page needs no reading. Otherwise both directions are noted: file
    // to sheet for ImportSubSheets, sheet to file for the clash test above.
    if (!FindSheetPage(sheet)) {
        m_SubSheetFiles[file] = sheet;
        m_SheetFiles[sheet] = file;
    }
    JoinBlockPadNets(instance);
    return true;
}

// Gives one key for different spellings of a path: it is made absolute, "." and ".." are resolved
// in the text, and the case is dropped. Links are not followed. The error code argument keeps a
// failure from throwing.
CString CImportScm::SheetKey(const CString& path) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path.str(), ec);
    return CString(full.lexically_normal().string()).MakeLower();
}

void CImportScm::ImportSubSheets() {
    // Child readers queue their own sub-sheets; the map is copied so that
    // this walk does not change under it.
    const std::map<CString, CString> queued = m_SubSheetFiles;
    for (const auto& [file, sheet] : queued) {
        // Sheet symbols may repeat a sheet, and a child reader may have read it meanwhile, so the
        // page is looked up again for each entry.
        if (FindSheetPage(sheet)) continue;
        const CString path = ExistingSubSheetPath(file);
        if (path.IsEmpty()) continue;
        // A sheet that contains itself, directly or through others, would be read without end.
        // Such a symbol stays on its page, but its sheet is not opened again.
        if (m_Shared->openSheets.count(SheetKey(path))) {
            Warning(kTextLoopedSheet, "SheetSymbol");
            continue;
        }
        // The page exists before the child runs, so a symbol for the same sheet further down finds
        // it and does not queue the file again.
        CPage* page = m_Design->AddPage(sheet);
        page->SetSheetName(sheet);
        CImportScm child;
        child.m_Shared = m_Shared;
        RunSubSheetReader(child, path, page);
    }
}

void CImportScm::RenameClashingParts() {
    for (const auto& [name, part] : m_Shared->renamedParts)
        if (part) part->SetName(name);
}
