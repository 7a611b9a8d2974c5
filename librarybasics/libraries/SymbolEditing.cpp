/*
 * Opens symbols for editing along two paths. The library path looks for a file that holds the
 * symbol, turns to an editor already open on it or makes a new document, and fills its design from
 * the library's copy. The in-place path picks the document from the owner design's kind and gives
 * it the owner's technology and the pads of the item, with an instance's scale, turn and mirroring
 * undone. On both paths the frame's filling flag is set while contents go in and cleared before
 * the new editor is shown.
 */
#include "librarybasics/libraries/SymbolEditing.h"

#include "designbasics/designhelpers/CIOop.h"
#include "librarybasics/CaddlestoneStrings.h"
#include "librarybasics/libraries/CLibraryInfo.h"
#include "librarybasics/libraries/ClosingLibrary.h"
#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/corlow/Libraries.h"
#include "platform/corlow/SymbolTypeNames.h"
#include "platform/pellan/CAngle.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CBusyCursor.h"
#include "platform/wistram/CDocumentHost.h"

#include <algorithm>
#include <memory>

namespace {

constexpr UINT kShowSymbolCommand = 20009;

// Compares class identity, so a class derived from one of these four gives null, which
// EditSymbolInLibrary answers with false.
const CRuntimeClass* DocumentClassOfLibrary(const CRuntimeClass* libraryClass) {
    if (libraryClass == RUNTIME_CLASS(CPcbSymbolLibrary)) return RUNTIME_CLASS(CPcbSymDocument);
    if (libraryClass == RUNTIME_CLASS(CPcbDocSymbolLibrary)) return RUNTIME_CLASS(CPcbDocSymDocument);
    if (libraryClass == RUNTIME_CLASS(CScmSymbolLibrary)) return RUNTIME_CLASS(CScmSymDocument);
    if (libraryClass == RUNTIME_CLASS(CScmDocSymbolLibrary)) return RUNTIME_CLASS(CScmDocSymDocument);
    return nullptr;
}

bool IsFootprintDesign(const CDesign* design) {
    return design && design->IsKindOf(RUNTIME_CLASS(CPcbSymDesign));
}

void ShowEditor(CTypedDocument& document) {
    document.Display();
    CDocumentHost::Get().SendCommand(document, kShowSymbolCommand);
}

// Compares the library name and symbol name that EditLibrarySymbol stores in the design after
// loading; if either were stored differently there, an open editor would not be found again.
CDesignDocument* FindOpenSymbolEditor(CTypedDocTemplate* symbolTemplate, const CString& symbolName,
                                      const CString& libraryFile) {
    POSITION pos = nullptr;
    for (CTypedDocument* document = symbolTemplate->FirstDocument(pos); document;
         document = symbolTemplate->NextDocument(pos)) {
        auto* editor = dynamic_cast<CDesignDocument*>(document);
        const CDesign* design = editor ? editor->GetDesign() : nullptr;
        if (design && design->GetLibraryName().CompareNoCase(libraryFile) == 0 &&
            design->GetName().CompareNoCase(symbolName) == 0)
            return editor;
    }
    return nullptr;
}

void CopyGrids(CDesignFrame& frame, const CDesignFrame& source) {
    constexpr int kNamedGrid = 5;
    POSITION pos = nullptr;
    for (CGrid* grid = source.FirstGrid(pos); grid; grid = source.NextGrid(pos)) {
        // Grids of the named kind are told apart by name, the others by kind alone; a grid the
        // frame lacks is added as it is.
        CGrid* own = grid->kind == kNamedGrid ? frame.FindGrid(grid->GetName()) : frame.FindGrid(grid->kind);
        if (!own) {
            frame.AddGrid(*grid);
            continue;
        }
        // The user's own look of a grid stays.
        const bool visible = own->IsVisible();
        const DWORD colour = own->GetColour();
        const int style = own->GetStyle();
        const int drawStep = own->GetDrawStep();
        *own = *grid;
        own->SetVisibleFlag(visible);
        own->SetColour(colour);
        own->SetStyle(style);
        own->SetDrawStep(drawStep);
    }
}

void CopySummaryToDocument(CDesign& design, const CLibItemSummary& item) {
    CDesignDocument* document = design.GetDocument();
    if (!document) return;
    CSummaryInfo& summary = document->GetSummaryInfo();
    summary.SetAuthor(item.author);
    summary.SetLastAuthor(item.lastSavedBy);
    summary.SetComments(item.comments);
    summary.SetCreateDateFromLong(item.createDate);
    // The save date is derived from the version, so the summary's version must be set before this
    // function is called.
    summary.SetSaveDateFromVersion(item.version);
}

// The drawn points of a base design's pads and, for a symbol, its free pads.
std::vector<CDrawnPoint> PadsOf(const CBaseDesign& item) {
    std::vector<CDrawnPoint> points;
    POSITION pos = nullptr;
    for (const CPad* pad = item.FirstPad(pos); pad; pad = item.NextPad(pos))
        points.push_back({pad->GetName(), pad->GetPosition()});
    // A symbol adds its own pads after those of the base list, named by number: pad 7 gets the
    // name "7".
    if (const auto* symbol = dynamic_cast<const CSymbol*>(&item))
        for (int i = 0; i < symbol->CountPads(); ++i)
            points.push_back({CString::Formatted("%d", symbol->GetPad(i)->GetNumber()), symbol->GetPad(i)->GetPosition()});
    return points;
}

// The new editor of the in-place kinds; null when there is no template or
// no document.
CDesignDocument* NewInPlaceEditor(const CDesign* owner, bool withComponent) {
    // The owner must not be null; both callers check it. Whatever is not a schematic counts as a
    // PCB, so a PCB instance without a component opens as CPcbDocSymDocument.
    const bool schematic = owner->IsKindOf(RUNTIME_CLASS(CScmDesign));
    const CRuntimeClass* documentClass =
        schematic ? (withComponent ? RUNTIME_CLASS(CScmSymDocument) : RUNTIME_CLASS(CScmDocSymDocument))
                  : (withComponent ? RUNTIME_CLASS(CPcbSymDocument) : RUNTIME_CLASS(CPcbDocSymDocument));
    CTypedDocTemplate* symbolTemplate = CTypedDocTemplate::Find(documentClass);
    auto* editor = symbolTemplate ? dynamic_cast<CDesignDocument*>(symbolTemplate->NewDocument(true)) : nullptr;
    // A document without a design is closed here, so callers can dereference GetDesign() without a
    // test.
    if (editor && !editor->GetDesign()) {
        editor->Close();
        return nullptr;
    }
    return editor;
}

// Makes the editor a block symbol's, with the owner and the block
// information taken from source.
void MakeBlockSymbol(CDesignDocument& editor, const CDesign& owner, const CBlock* source, const CString& instanceName) {
    constexpr int kBlockSymbol = 2;
    CDesign& design = *editor.GetDesign();
    design.SetSymbolType(kBlockSymbol);
    CBlock* info = design.CreateBlockInfo();
    if (info && source) *info = *source;
    // For a PCB owner the cast gives null and no owner link is set.
    if (auto* document = dynamic_cast<CScmDocSymDocument*>(&editor)) document->SetOwnerDoc(owner.GetDocument(), instanceName);
}

// The default file name follows the design's symbol type, so MakeBlockSymbol, which sets that
// type, has to run first.
void FinishInPlace(CDesignDocument& editor) {
    CDesign& design = *editor.GetDesign();
    editor.SetDefaultFileName(CAppError::GetErrorString(GetSymbolTypeStringId(design.GetSymbolType())));
    design.Frame().m_bFilling = false;
    ShowEditor(editor);
}

bool EditInstance(CDesign* owner, CBaseDesign* item, const CPoint& position, int angle, double scale, bool mirrored,
                  bool withComponent, CBlockInstance* block) {
    if (!owner || !item) return false;
    CDesignDocument* editor = NewInPlaceEditor(owner, withComponent);
    if (!editor) return false;
    CDesign& design = *editor->GetDesign();
    design.AddTechnology(owner);
    CDesignFrame& frame = design.Frame();
    frame.m_bFilling = true;
    frame.Drawing() = PadsOf(*item);
    // Undoes the instance's placement around its position: scale 2.0 becomes a factor of 0.5, and
    // a quarter turn becomes three quarters. A scale of 0 is skipped, as it has no inverse. The
    // mirror comes after the turn because the two do not commute; swapped, the drawing would be
    // turned the wrong way.
    if (scale != 1.0 && scale != 0.0) frame.Scale(1.0 / scale, position);
    if (angle != 0) frame.RotateBy(CAngle::Normalized(static_cast<long long>(CAngle::kFullTurn) - angle), position);
    if (mirrored) frame.Mirror(position);
    if (block) MakeBlockSymbol(*editor, *owner, block->GetBlock(), block->GetName());
    // The position is the fixed point of the steps above, so it still marks the symbol's origin.
    frame.SetSymbolOriginPosition(position)->Lock(1);
    FinishInPlace(*editor);
    return true;
}

} // namespace

bool EditSymbolInLibrary(const CString& symbolName, const CRuntimeClass* libraryClass) {
    CBusyCursor busy;
    const CRuntimeClass* documentClass = DocumentClassOfLibrary(libraryClass);
    if (!documentClass) return false;
    const CString technology = CLibraryInfo::GetDefaultTechnology(documentClass, true);
    CTypedDocTemplate* symbolTemplate = CTypedDocTemplate::Find(documentClass);
    if (!symbolTemplate) return false;
    CLibraryList* list = CLibraryInfo::GetLibraryList(libraryClass);
    if (!list || list->GetCount() == 0) return false;
    // The first library in list order that holds the symbol wins, and the result of opening it is
    // final; files that cannot be opened are passed over.
    for (CString file = list->First(); !file.IsEmpty(); file = list->Next()) {
        ClosingLibrary<CSymbolLibrary> library(CSymbolLibrary::OpenReadOnly(file));
        if (!library || !library->Contains(symbolName)) continue;
        // Released before EditLibrarySymbol opens the same file itself.
        library.reset();
        return EditLibrarySymbol(symbolTemplate, symbolName, file, technology);
    }
    // Only a search through a list with libraries ends in this message; the earlier returns report
    // nothing here.
    CAppError::SetLastError(IDS_SYMBOL_NOT_FOUND, symbolName);
    CAppError::ReportLastError();
    return false;
}

bool EditLibrarySymbol(CTypedDocTemplate* symbolTemplate, const CString& symbolName, const CString& libraryFile,
                       const CString& technologyFile) {
    // Asked before anything else: when this holds, CIOop does the whole job and no local editor is
    // searched for or made.
    if (CIOop::ForOtherInstance(symbolTemplate))
        return CIOop::EditLibraryItem(symbolTemplate, symbolName, libraryFile, technologyFile);
    if (!symbolTemplate) return false;
    if (CDesignDocument* open = FindOpenSymbolEditor(symbolTemplate, symbolName, libraryFile)) {
        open->Open(true);
        return true;
    }
    auto* editor = dynamic_cast<CDesignDocument*>(symbolTemplate->NewDocument(true));
    CDesign* design = editor ? editor->GetDesign() : nullptr;
    if (!design) return false;
    ClosingLibrary<CSymbolLibrary> library(CSymbolLibrary::OpenReadOnly(libraryFile));
    if (!library) return false;

    // Cleared first so that the report below covers this load alone.
    CAppError::ClearWarnings(false);
    LoadSymbolFromLibrary(library.get(), design, symbolName, technologyFile);
    if (CAppError::GetWarningCount() > 0) CAppError::ReportWarnings(true, 0, nullptr, nullptr, nullptr);

    // The names are set after the load, which gives the design the library copy's name and may
    // empty or reset the design.
    design->SetLibraryName(libraryFile);
    design->SetPathName(libraryFile, 0);
    design->SetTitle(design->GetPathName());
    editor->SetPathName(libraryFile, false);
    CString fileName = symbolName;
    // Path separators cannot stay in a file name: "A/B\C" gives "A_B_C". The design's name keeps
    // the original spelling.
    fileName.Replace("\\", "_");
    fileName.Replace("/", "_");
    design->SetDefaultFileName(fileName);
    design->SetName(symbolName);
    ShowEditor(*editor);
    return true;
}

void LoadSymbolFromLibrary(CSymbolLibrary* library, CDesign* design, const CString& symbolName,
                           const CString& technologyFile) {
    if (!library || !design) return;
    // With a technology file the design is emptied and takes its technology from that file; with
    // none it keeps what it already has. If the file cannot be opened, the error is reported and
    // the symbol is still read.
    if (!technologyFile.IsEmpty()) {
        design->DeleteContents();
        if (CDocument* technology = CIOop::OpenFile(technologyFile, false)) {
            if (auto* document = dynamic_cast<CDesignDocument*>(technology)) design->AddTechnology(document->GetDesign());
            CIOop::CloseBlind(technology);
            design->SetTechnologyFile(technologyFile);
        } else {
            CAppError::ReportError(IDS_NO_TECHNOLOGY_FILE, technologyFile);
            design->Reset();
        }
    }
    // The symbol read is owned here and deleted on return, so the design must take over copies,
    // not pointers into it. When nothing is read, the design keeps only its technology.
    std::unique_ptr<CDesign> read(library->Read(symbolName));
    if (!read) return;
    InitDesignFromSymbolLoadedFromLibrary(design, read.get(), technologyFile.IsEmpty() && design->IsLayeredDesign());
    MoveDesignIntoPositiveQuadrant(design);
}

void InitDesignFromSymbolLoadedFromLibrary(CDesign* design, CDesign* librarySymbol, bool addTopLayer) {
    if (!design || !librarySymbol) return;
    CDesignFrame& frame = design->Frame();
    const CDesignFrame& source = librarySymbol->Frame();
    // Both flags stay set until the copying is done; a return added in between would leave the
    // frame in its filling state.
    frame.m_bFilling = frame.m_bFillingFromLibrary = true;
    if (IsFootprintDesign(design) && source.AreInnerSymbolLayersUsed()) frame.UseInnerLayersFromSymbol(source);
    POSITION pos = nullptr;
    // Essential layer classes are matched or added, and marked, before the contents that may use
    // them are copied.
    for (CLayerClass* layerClass = source.FirstLayerClass(pos); layerClass; layerClass = source.NextLayerClass(pos))
        if (layerClass->essential) {
            CLayerClass* match = frame.FindLayerClassMatch(*layerClass);
            if (!match) match = frame.AddLayerClass(layerClass->type, layerClass->name);
            match->SetEssential(true);
        }
    frame.CopyContents(source);
    // The library symbol's own design data: what the library keeps of it.
    design->SetName(librarySymbol->GetName());
    design->SetSymbolType(librarySymbol->GetSymbolType());
    design->SetVersion(librarySymbol->GetVersion());
    design->PadNames() = librarySymbol->PadNames();
    design->PadAttributes() = librarySymbol->PadAttributes();
    for (const CString& name : librarySymbol->AttributeNamesInOrder()) {
        CString value;
        // A name the design already has is not added twice, but its value is replaced; a name
        // without a value in the library symbol leaves the design's value alone.
        if (!design->FindAttributeName(name)) design->AddAttributeName(name, 0);
        if (librarySymbol->GetAttributeValue(name, value)) design->SetAttributeValue(name, value);
    }

    // An origin the library symbol lacks leaves the design's own in place. Relative coordinates
    // are taken over only together with origin kind 1.
    for (int kind : {3, 2, 1}) {
        const COrigin* origin = source.FindOrigin(kind);
        if (!origin) continue;
        COrigin* own = frame.SetOriginPosition(kind, origin->GetPosition());
        if (origin->IsLocked(1)) own->Lock(1);
        if (kind == 1) frame.SetRelativeCoords(source.GetRelativeCoords());
    }
    frame.SetUserUnits(source.GetUserUnits(), source.GetUserUnitFactor());
    frame.SetUnitPrecision(source.GetUnitPrecision());
    frame.SetUserAngleUnits(source.GetUserAngleUnits());
    frame.SetUserAngleUnitsPrecision(source.GetUserAngleUnitsPrecision());

    constexpr int kTopLayerKind = 2;
    // Tested after CopyContents, so a top layer that came with the symbol is not doubled.
    if (addTopLayer && !frame.FindLayer(kTopLayerKind)) {
        frame.AddLayerClass(kTopLayerKind, CString());
        frame.AddLayer(CAppError::GetErrorString(IDS_TOP_LAYER), kTopLayerKind);
    }
    CopyGrids(frame, source);
    frame.SetPlacementSiteGridMult(source.GetPlacementSiteGridMult());
    if (source.GetUsePlacementSites()) frame.SetUsePlacementSites(true);
    POSITION partPos = nullptr;
    // A part the design already has under the same name keeps its own data.
    for (CAssocPart* part = librarySymbol->FirstAssocPart(partPos); part; part = librarySymbol->NextAssocPart(partPos))
        if (!design->FindAssocPart(part->GetName())) *design->AddAssocPart(part->GetName(), part->GetQuantity()) = *part;
    frame.m_bFilling = frame.m_bFillingFromLibrary = false;
    CLibItemSummary summary = source.Summary();
    // The symbol's version replaces the one in the summary before CopySummaryToDocument derives
    // the save date from it.
    summary.version = librarySymbol->GetVersion();
    frame.Summary() = summary;
    CopySummaryToDocument(*design, summary);
}

void MoveDesignIntoPositiveQuadrant(CDesign* design) {
    if (!design) return;
    CDesignFrame& frame = design->Frame();
    const CBox extents = frame.GetExtents();
    // An empty drawing is neither moved nor given a larger design area.
    if (extents.IsEmpty()) return;
    // The margin goes on both axes as soon as one side is negative. With left -500 and bottom 300,
    // dx is 500 plus the margin and dy the margin alone, so the left edge lands exactly on the
    // margin and the bottom at 300 plus the margin.
    int dx = extents.left < 0 ? -extents.left : 0;
    int dy = extents.bottom < 0 ? -extents.bottom : 0;
    if (dx != 0 || dy != 0) {
        const int margin = CDesignFrame::DefaultThouToDsu(2000);
        dx += margin;
        dy += margin;
        const CPoint offset(dx, dy);
        // The drawing moves with its origins; loose grid origins follow.
        frame.ShiftBy(offset);
        POSITION pos = nullptr;
        for (CGrid* grid = frame.FirstGrid(pos); grid; grid = frame.NextGrid(pos))
            if (!grid->fixedOrigin)
                grid->SetBasicOrigin(CPoint(grid->basicOrigin.x + offset.x, grid->basicOrigin.y + offset.y));
    }
    const CBox moved = frame.GetExtents();
    const CBox area = frame.GetDesignArea();
    // Compares the drawing's farther edge with the area's nearer one and sets right and top alike.
    // With an area reaching 1000 by 800 and a drawing reaching 1200 by 700, m is 800 and e is
    // 1200, so both become 1200.
    const int m = std::min(area.right, area.top);
    const int e = std::max(moved.right, moved.top);
    if (e > m) frame.SetDesignArea(CBox(area.left, area.bottom, e, e));
}

bool EditSymbol(CSymbolInstance* instance) {
    CComponent* component = instance ? instance->GetOwner() : nullptr;
    return EditSymbol(component ? component->GetDesign() : nullptr, instance);
}

bool EditSymbol(CDesign* owner, CSymbolInstance* instance) {
    if (!instance) return false;
    // Without an owner the component's design is used; an instance that has neither fails in
    // EditInstance.
    if (!owner && instance->GetOwner()) owner = instance->GetOwner()->GetDesign();
    return EditInstance(owner, instance, instance->GetPosition(), instance->GetRotation(), instance->GetScale(),
                        instance->IsMirrored(), instance->GetOwner() != nullptr, nullptr);
}

bool EditSymbol(CDesign* owner, CBlockInstance* instance) {
    if (!instance) return false;
    // Angle 0, scale 1.0 and no mirroring make EditInstance skip its undoing steps.
    return EditInstance(owner ? owner : instance->GetDesign(), instance, instance->GetPosition(), 0, 1.0, false, false,
                        instance);
}

bool EditSymbol(CDesign* owner, CSymbol* symbol) {
    if (!owner || !symbol) return false;
    CDesignDocument* editor = NewInPlaceEditor(owner, false);
    if (!editor) return false;
    CDesign& design = *editor->GetDesign();
    design.AddTechnology(owner);
    CDesignFrame& frame = design.Frame();
    frame.m_bFilling = true;
    frame.Drawing() = PadsOf(*symbol);
    if (owner->GetBlockInfo()) MakeBlockSymbol(*editor, *owner, owner->GetBlockInfo(), CString());
    frame.SetSymbolOriginPosition(symbol->GetOrigin())->Lock(1);
    frame.SetCoordinateOriginPosition(symbol->GetOrigin())->Lock(1);
    // Runs after both origins are set, so that they move along with the pads.
    MoveDesignIntoPositiveQuadrant(&design);
    FinishInPlace(*editor);
    return true;
}
