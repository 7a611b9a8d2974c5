// The schematic design file (.txt): the order of its sections, its header
// and settings, the sheet line, the gate and generated-symbol pass, and the
// drawing lines, texts and net classes of a sheet.

#include "padstranslator/export/CExportPads.h"
#include "padstranslator/export/CMyOpenMenu.h"

#include "platform/corlow/DesignDocuments.h"

#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/ScmDesignForm.h"
#include "platform/corlow/ScmSheetDesign.h"

// Writes one schematic sheet, taken from a document open in the host or else read from the source
// file. WriteSchematicBody sets up the shared state, groups the components by part type and then
// runs the sections in order. Names made for gates and block ports are put in workspace slots, and
// the slots are freed after the last section. When a project is exported this runs once per sheet
// into the same output, with m_sheetCounter numbering the sheets.
bool CExportPads::WriteSchematicDesign() {
    CMyOpenMenu opener;
    if (auto* shown = dynamic_cast<CDesignDocument*>(opener.FindOpenDocument(m_sourcePath))) {
        if (auto* open = dynamic_cast<CScmSheetDesign*>(shown->GetDesign())) {
            if (!m_validateOnly) WriteSchematicBody(*open);
            opener.CloseIfHidden(shown);
            return true;
        }
    }
    CScmSheetDesign sheet;
    std::string error;
    if (!ScmDesignForm::ReadFile(std::string(m_sourcePath.str()), sheet, error)) {
        ReportSourceFormError(error);
        return false;
    }
    // In validate mode a form that reads without an error is enough.
    if (m_validateOnly) return true;
    WriteSchematicBody(sheet);
    return true;
}

// m_design and m_sheet are set for the length of this call only, and the section methods read the
// sheet through them. The export type is saved and put back, as is the sheet's project.
void CExportPads::WriteSchematicBody(CScmSheetDesign& sheet) {
    m_design = &sheet;
    m_sheet = &sheet;
    // The project is the export's; a sheet the host keeps open gets its own back.
    CProject* const previousProject = sheet.GetProject();
    if (m_project) sheet.SetProject(m_project);
    const int previousType = m_exportType;
    m_exportType = ExportScmDesign;
    SetRange(12, 0, 0, 1);
    SelectNumberFormat("Pads Basic", &sheet);

    // The components of each part type, in design order.
    m_typeInstances.clear();
    m_scmOnlyTypes.clear();
    // Maps a part type to its place in m_typeInstances, so each component finds its group directly
    // while the groups keep the order of the sheet's part types.
    std::unordered_map<const CScmPartType*, std::size_t> typeIndex;
    for (const auto& type : sheet.PartTypes()) {
        typeIndex[type.get()] = m_typeInstances.size();
        // A type that no component uses still gets a group, with an empty list.
        m_typeInstances.emplace_back(type.get(), std::vector<CComponent*>());
    }
    POSITION pos = nullptr;
    for (CComponent* c = sheet.FirstComponent(pos); c; c = sheet.NextComponent(pos)) {
        const CScmComponentInfo* info = sheet.FindComponentInfo(c);
        // A component without info, or whose type is not among the sheet's part types, joins no
        // group.
        auto it = info ? typeIndex.find(info->partType) : typeIndex.end();
        if (it != typeIndex.end()) m_typeInstances[it->second].second.push_back(c);
    }

    WriteSchematicHeader();
    StepIt();
    WriteSheetLine();
    StepIt();
    // Goes ahead of the decal and part sections so that the gate and symbol names are already in
    // their slots when those are written.
    AssignSchematicSymbols();
    WriteCaeDecalSection();
    StepIt();
    WriteSchematicPartTypes();
    StepIt();
    WriteScmLinesSection();
    StepIt();
    WriteScmTextSection();
    StepIt();
    WriteSchematicParts();
    StepIt();
    WriteBusesSection();
    StepIt();
    WriteOffPageSection();
    StepIt();
    WriteTieDotsSection();
    StepIt();
    WriteConnectionSection();
    StepIt();
    WriteNetNamesSection();
    StepIt();
    WriteScmNetClassesSection();
    StepIt();

    // The slots are given up while the sheet still exists; a sheet read from a file is destroyed
    // soon after this method returns.
    FreeDesignSlots();
    m_typeInstances.clear();
    m_scmOnlyTypes.clear();
    m_exportType = previousType;
    sheet.SetProject(previousProject);
    m_sheet = nullptr;
    m_design = nullptr;
}

// Writes the file's opening records: styles first, then net classes, text sizes, widths, and the
// unit and grid records last. It runs for every sheet, so a project's file holds one such block
// per sheet.
void CExportPads::WriteSchematicHeader() {
    const CScmSheetDesign& sheet = *m_sheet;
    const CScmSheetSettings& settings = sheet.Settings();
    m_writer->WriteToken(CString::Formatted("!PADS-POWERLOGIC-V2.0-%s! DESIGN DATABASE ASCII FILE 1.0", m_unitsWord));
    m_writer->EndLine();
    m_writer->WriteToken("*SCH*");
    m_writer->EndLine();
    for (const auto& s : sheet.PadStyles()) WritePadStyleRecord(*s);
    // The schematic items are asked for only once the sheet is known to have them, here and in the
    // sections below.
    if (m_sheet->HasScmItems())
        for (const auto& s : m_sheet->ScmItems().TextStyles()) WriteTextStyle(*s);
    for (const auto& s : sheet.LineStyles()) WriteLineStyle(*s);
    for (const auto& s : sheet.WireStyles()) WriteTrackStyle(*s);
    for (const auto& c : sheet.NetClasses()) WriteNetClass(*c);

    auto length = [&](const char* keyword, int value) {
        m_writer->WriteToken(PadKeyword(keyword));
        WriteLength(value);
        m_writer->EndLine();
    };
    WriteTextSizeRecord("TEXTSIZE", settings.textStyle);
    WriteTextSizeRecord("REFNAMESIZE", settings.symbolNameStyle);
    WriteTextSizeRecord("PARTNAMESIZE", settings.symbolNameStyle);
    WriteTextSizeRecord("PINNAMESIZE", settings.pinNameStyle);
    WriteTextSizeRecord("PINNOSIZE", settings.pinNumberStyle);
    WriteTextSizeRecord("NETNAMESIZE", settings.netNameStyle);
    const int lineWidth = settings.lineStyle ? settings.lineStyle->GetWidth() : 0;
    length("LINEWIDTH", lineWidth);
    const std::vector<CBus*> buses = SheetBuses();
    // The whole sheet has a single bus width, taken from the first bus that SheetBuses returns.
    // Without buses the sheet's line style is used, and without a style the width is 0.
    const CLineStyle* busStyle = buses.empty() ? settings.lineStyle : buses.front()->lineStyle;
    length("BUSWIDTH", busStyle ? busStyle->GetWidth() : 0);
    length("CONNWIDTH", settings.wireStyle ? settings.wireStyle->GetWidth() : 0);
    length("TIEDOTSIZE", settings.junctionStyle ? settings.junctionStyle->GetSize() : 0);
    length("BUSANGLE", settings.busEntrySize / 2);
    m_writer->EndLine();
    m_writer->WriteToken("ZEZOZU_DEFAULT_NETNAMES");
    m_writer->EndLine();
    m_writer->WriteToken("ZEZOZU_BARRING");
    // Written as a signed value, so a character code above 127 comes out negative: 254 is written
    // as -2.
    WriteInt(static_cast<signed char>(CBoardItems::s_barringCharacter));
    m_writer->EndLine();
    // WriteProjectSheets sets the count to the project's number of sheets, so this record is left
    // out when a project has more than one.
    if (m_sheetCount == 1) {
        m_writer->WriteToken("ZEZOZU_SINGLE_SHEET");
        m_writer->EndLine();
    }
    WriteUnitsRecord();
    WriteGridRecords();
}

void CExportPads::WriteSheetLine() {
    m_writer->WriteToken("*SHT*");
    // The counter is not reset here, so the sheets of a project get rising numbers.
    WriteInt(m_sheetCounter++);
    WriteNameToken(m_sheet->GetDocumentFileName());
    m_writer->EndLine();
    m_writer->EndLine();
}

// Gives names to symbols whose own will not do, then writes the list of schematic-only symbols,
// which needs the block port names made here.
void CExportPads::AssignSchematicSymbols() {
    for (const auto& [type, instances] : m_typeInstances) {
        const int gates = type->component.CountGates();
        if (gates <= 1) continue;
        for (CComponent* component : instances) {
            bool outOfRange = false;
            POSITION pos = nullptr;
            for (CSymbolInstance* i = component->FirstSymbolInstance(pos); i; i = component->NextSymbolInstance(pos)) {
                const CScmGateInfo* info = m_sheet->FindGateInfo(i);
                // One gate number beyond the type's gate count is enough. With a type of two
                // gates, an instance numbered 3 makes every instance of that component get a new
                // gate name.
                outOfRange = outOfRange || (info && info->gateNumber > gates);
            }
            if (!outOfRange) continue;
            int index = 0;
            pos = nullptr;
            // Names follow the order of the instances, counted from 0, and no longer depend on the
            // stored gate numbers. Components with all numbers in range get no name in the slot.
            for (CSymbolInstance* i = component->FirstSymbolInstance(pos); i; i = component->NextSymbolInstance(pos))
                SetName(m_slots[kGateNameSlot], *i, CScmSheetDesign::GateString(index++));
        }
    }
    for (const auto& port : m_sheet->BlockPorts()) {
        CString name = port->GetSymbolName();
        // A port without a symbol name gets a made-up one; the counter moves on with each, so no
        // two made here are alike.
        if (name.IsEmpty()) name = CString::Formatted("<Generated Symbol>%d", m_generatedSymbolCounter++);
        SetName(m_slots[kGeneratedSymbolSlot], *port, name);
    }
    WriteSchematicOnlyList();
}

// The count heads the list and must equal the lines that follow, so both loops leave out types
// without gates. One type with gates and two block ports give 3.
void CExportPads::WriteSchematicOnlyList() {
    int count = static_cast<int>(m_sheet->BlockPorts().size());
    for (const CScmPartType* type : m_scmOnlyTypes)
        if (type->component.CountGates() > 0) ++count;
    // With nothing to list, not even the keyword is written.
    if (count == 0) return;
    m_writer->WriteToken("$ZEZOZU_SCM_ONLY");
    WriteInt(count);
    m_writer->EndLine();
    for (const CScmPartType* type : m_scmOnlyTypes) {
        if (type->component.CountGates() == 0) continue;
        // The type is listed under the symbol of its first gate, which exists because types
        // without gates were skipped just above.
        WriteNameToken(type->component.GetGate(0).GetSymbol());
        m_writer->EndLine();
    }
    for (const auto& port : m_sheet->BlockPorts()) {
        WriteNameToken(GetName(m_slots[kGeneratedSymbolSlot], *port));
        m_writer->WriteToken("BLOCKPORT");
        m_writer->EndLine();
    }
    m_writer->EndLine();
}

void CExportPads::WriteScmLinesSection() {
    m_writer->WriteToken("*LINES*");
    m_writer->EndLine();
    m_writer->EndLine();
    // The section heading is written even when the sheet has no items to put under it.
    if (!m_sheet->HasScmItems()) return;
    for (const CDesignShape* shape : m_sheet->ScmItems().ShapesOf(nullptr)) {
        // Empty shapes have no corners to write, and shapes marked as written have already gone
        // out elsewhere.
        if (shape->CountSegments() == 0 || IsWritten(*shape)) continue;
        WriteLineItemHeader(false, CString(), 1, 0, nullptr, CString());
        // The empty keyword leaves the choice to WritePieceType, and with a null layer that picks
        // from the names for plain drawing, never the copper ones.
        WriteDrawingPiece(*shape, shape->lineStyle, nullptr, CPoint(0, 0), shape->filled, {});
    }
}

// Wraps a sheet text as a CFreeText so that WriteTextItem can write it like any other. The angle
// is normalized first, as the stored one may lie outside a single turn.
CFreeText CExportPads::SheetTextItem(const CScmText& text) {
    CFreeText item(text.text, text.position, text.style);
    item.SetAngle(CAngle(CAngle::Normalized(text.angle)));
    return item;
}

void CExportPads::WriteScmTextSection() {
    m_writer->WriteToken("*TEXT*");
    m_writer->EndLine();
    m_writer->EndLine();
    if (!m_sheet->HasScmItems()) return;
    // Owned texts, texts of another kind and texts already written are left out here. The origin
    // is (0, 0), so positions go out as stored.
    for (const auto& t : m_sheet->ScmItems().Texts())
        if (!t->owner && t->kind == 0 && !IsWritten(*t)) WriteTextItem(SheetTextItem(*t), CPoint(0, 0));
}

void CExportPads::WriteScmNetClassesSection() {
    m_writer->WriteToken("*CLASSES_OF_NET*");
    m_writer->EndLine();
    POSITION pos = nullptr;
    for (CNet* net = m_sheet->FirstNet(pos); net; net = m_sheet->NextNet(pos)) {
        // A net without a class gets no name pair.
        if (const CNetClass* c = net->GetNetClass()) {
            m_writer->WriteToken(net->GetName(), true);
            m_writer->WriteToken(c->GetName(), true);
            m_writer->EndLine();
        }
        m_writer->EndLine();
    }
}

// Collects the buses found under a null page first and then those of each page in turn. The order
// matters to WriteSchematicHeader, which takes the bus width from the first one.
std::vector<CBus*> CExportPads::SheetBuses() const {
    std::vector<CBus*> buses;
    if (!m_sheet->HasScmItems()) return buses;
    buses = m_sheet->ScmItems().BusesOn(nullptr);
    POSITION pos = nullptr;
    for (CPage* page = m_sheet->FirstPage(pos); page; page = m_sheet->NextPage(pos)) {
        const std::vector<CBus*> more = m_sheet->ScmItems().BusesOn(page);
        buses.insert(buses.end(), more.begin(), more.end());
    }
    return buses;
}

// Looks for a style of the sheet with the same geometry to stand in for one without a name. A null
// or named style, or a call with no sheet set, returns the argument unchanged.
const CPadStyle* CExportPads::NamedPadStyle(const CPadStyle* style) const {
    if (!style || !style->GetName().IsEmpty() || !m_sheet) return style;
    const int shape = style->GetShape();
    // A dimension the shape does not use counts as 0 on both sides. Two styles of a shape without
    // a second dimension therefore match even if one still holds 50 there and the other 0.
    auto dim = [](bool has, int value) { return has ? value : 0; };
    for (const auto& s : m_sheet->PadStyles())
        if (s->GetShape() == shape && s->GetSize() == style->GetSize() &&
            dim(CPadStyle::HasSecondDimension(shape), s->GetSecondDimension()) ==
                dim(CPadStyle::HasSecondDimension(shape), style->GetSecondDimension()) &&
            dim(CPadStyle::HasThirdDimension(shape), s->GetThirdDimension()) ==
                dim(CPadStyle::HasThirdDimension(shape), style->GetThirdDimension()) &&
            s->GetHoleDiameter() == style->GetHoleDiameter())
            return s.get();
    // With no match the nameless style itself is returned, so callers must still be ready for an
    // empty name.
    return style;
}
