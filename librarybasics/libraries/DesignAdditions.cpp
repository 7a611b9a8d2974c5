/*
 * Adds components, document symbols and their instances to a design, and opens block designs.
 * AddComponent1 gets the part, settles name and representation, and hands a ComponentRequest to
 * the board or the schematic helper. AddSymbolInstance builds on AddSymbol, which searches the
 * design first and libraries afterwards. Both adding paths track in a loaded flag whether this
 * call brought the part or symbol in, and take it out again if the addition fails. Errors and
 * warnings go through the shared state of CAppError, so the order of clearing, setting and
 * reporting them matters.
 */
#include "librarybasics/libraries/DesignAdditions.h"

#include "librarybasics/CaddlestoneStrings.h"
#include "librarybasics/libraries/AssocParts.h"
#include "librarybasics/libraries/CLibraryInfo.h"
#include "librarybasics/libraries/CSpiceGates.h"
#include "librarybasics/libraries/LibraryLookups.h"
#include "platform/corlow/AttributeNames.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CDesignNameRange.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/wistram/CFilePath.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/stannard/ComponentNames.h"
#include "platform/wistram/CAppError.h"

namespace {

// A board, or a footprint design (also one read from a file whose footprint
// class this program lacks).
bool IsBoardSide(const CDesign* design) {
    if (design->IsKindOf(RUNTIME_CLASS(CPcbDesign)) || design->IsKindOf(RUNTIME_CLASS(CPcbSymDesign))) return true;
    // The missing class is asked about just when the object is a plain CDesign; an object of
    // another derived class is judged by its own type.
    return design->GetRuntimeClass() == RUNTIME_CLASS(CDesign) &&
           design->IsMissingClassDerivedFrom(RUNTIME_CLASS(CPcbSymDesign));
}

// A given name is used as it is. Otherwise the search for a free name starts at the part's stem
// with 1: stem "R" starts at "R1", an empty stem at "U1".
CString ComponentName(CDesign* design, const CString& name, const CPart& part) {
    if (!name.IsEmpty()) return name;
    CString stem = part.GetNameStem().IsEmpty() ? CString("U") : part.GetNameStem();
    return FirstFreeComponentName(design, stem + "1");
}

// Tries the named representation, then the first one with as many gates as the list has entries,
// then the default. A name that is not found falls through to the next rule, so four gates can
// still pick a four-gate representation. The result is null when the part has no body.
const CPartRep* ChooseRepresentation(const CPart& part, const CString& representationName, CStringList* gates) {
    const CPartBody* body = part.GetBody();
    if (!body) return nullptr;
    if (!representationName.IsEmpty())
        if (const CPartRep* named = body->FindPartRep(representationName)) return named;
    if (gates && !gates->IsEmpty()) {
        POSITION pos;
        for (const CPartRep* rep = body->FirstPartRep(pos); rep; rep = body->NextPartRep(pos))
            if (rep->CountGates() == gates->GetCount()) return rep;
    }
    return body->GetDefaultPartRep();
}

// Holds what both helpers need for one component. The pointers are borrowed, and rep points into
// the part's body, so the part must outlive the request.
struct ComponentRequest {
    CString name;
    CPart* part;
    const CPartRep* rep;
    CString footprint;
    bool allowMissing;
    CStringList* gates;
    CLibraryList* symbolLibraries;
};

// Makes up to three attempts: with no library file, with the library file in which FindSymbol
// finds the footprint, and, if none is found and the caller allows it, with the missing footprint
// accepted. Once a library file is found, the second attempt's result is final, even when it is
// null.
CComponent* AddToBoard(CDesign* design, const ComponentRequest& r) {
    CComponent* component = design->AddComponent(r.name, r.part, r.rep, CString(), r.footprint, false, nullptr);
    // Once the pin limit is passed, another footprint source would not help, so the search ends
    // here.
    if (component || design->PinLimitExceeded()) return component;
    // This name serves the search and the error text; AddComponent still receives the footprint as
    // requested, which may be empty.
    const CString sought = r.footprint.IsEmpty() ? r.part->GetDefaultFootprintName() : r.footprint;
    CString libraryFile;
    if (FindSymbol(sought, r.symbolLibraries, libraryFile))
        return design->AddComponent(r.name, r.part, r.rep, libraryFile, r.footprint, false, nullptr);
    if (r.allowMissing) return design->AddComponent(r.name, r.part, r.rep, CString(), r.footprint, true, nullptr);
    CAppError::SetLastError(IDS_SYMBOL_NOT_FOUND, sought);
    return nullptr;
}

CComponent* AddToSchematic(CDesign* design, const ComponentRequest& r) {
    CComponent* component =
        design->AddComponent(r.name, r.part, r.rep, r.symbolLibraries, r.allowMissing, r.gates);
    if (!component) return nullptr;
    const CPart& part = *r.part;
    // The footprint is stored on the component just when it differs from the part's default. With
    // default "DIP14", a request for "SO14" sets the attribute and a request for "DIP14" does not.
    if (!part.IsScmOnly() && !r.footprint.IsEmpty() && !part.GetDefaultFootprintName().IsEmpty() &&
        CDesign::CompareSymbolNames(r.footprint, part.GetDefaultFootprintName()) != 0) {
        // The design's own name for the attribute takes precedence over the general one.
        const CAttributeName* known = design->FindAttributeName(DesignAttributeId::kFootprint);
        component->SetAttribute(known ? known->name : AttributeNameOfId(DesignAttributeId::kFootprint),
                                DesignAttributeId::kFootprint, r.footprint);
    }
    const CAttribute* gateText = part.FindAttribute(DesignAttributeId::kSpiceGates);
    if (r.rep && r.rep->IsHeterogeneous() && gateText && !gateText->GetValue().IsEmpty()) {
        CSpiceGates table;
        // This must precede the parsing: a table without a part admits no symbol, so the count
        // would be 0 and no instance would get its settings.
        table.SetPart(r.part);
        if (table.CreateFromSpecification(gateText->GetValue()) > 0) table.ApplyAttribsToGates(component);
    }
    return component;
}

} // namespace

CComponent* AddComponent1(CDesign* design, const CString& name, const CString& partName,
                          const CString& representationName, const CString& footprint, bool allowMissingFootprint,
                          CStringList* gates, bool useSymbolLibraries) {
    if (!design) return nullptr;
    // Warnings left from before are not this call's: only what loading for
    // this component gathers is shown.
    CAppError::ClearWarnings(false);
    // Tells a part fetched by this call from one the design already had, which decides whether a
    // failure may delete it.
    bool loaded = false;
    CPart* part = GetPart(design, partName, &loaded);
    if (!part) return nullptr;
    // The values are matched to the struct's fields by position, so the two orders must change
    // together.
    ComponentRequest request{ComponentName(design, name, *part),
                             part,
                             ChooseRepresentation(*part, representationName, gates),
                             footprint,
                             allowMissingFootprint,
                             gates,
                             useSymbolLibraries ? CLibraryInfo::GetSymbolLibraryList(design) : nullptr};
    CComponent* component = IsBoardSide(design) ? AddToBoard(design, request) : AddToSchematic(design, request);
    if (component) {
        if (CAppError::GetWarningCount() > 0) CAppError::ReportWarnings(false, 0, nullptr, nullptr, nullptr);
        // The associated parts are added for as many components as the name covers: a range of
        // four names gives 4, a single name 1.
        int count = 1;
        if (!design->m_bSuppressAssocParts && CDesignNameRange::IsRange(design, request.name)) {
            CComponentNameRange range(design);
            range.SetString(request.name);
            count = range.Count();
        }
        CSymbol* symbol = nullptr;
        if (design->IsLayeredDesign() && !design->m_bSuppressAssocParts) {
            POSITION pos;
            if (CSymbolInstance* first = component->FirstSymbolInstance(pos)) symbol = first->GetSymbol();
        }
        AddAssocParts(design, part, symbol, true, count);
    } else if (loaded) {
        // No component uses the part just loaded, so it is taken out and the failed call does not
        // leave it in the design.
        design->DeletePart(part);
    }
    CAppError::ClearWarnings(false);
    return component;
}

CSymbol* AddSymbol(bool& loaded, CDesign* design, const CString& name, const CRuntimeClass* libraryClass,
                   const CString& libraryFile) {
    loaded = false;
    if (!design) return nullptr;
    // Here loaded stays false, so a caller that fails later does not delete a symbol the design
    // held before.
    if (CSymbol* own = design->FindDocSymbol(name)) return own;
    CAppError::ClearWarnings(false);
    // Only what this call fails on is left as the last error.
    CAppError::ClearLastError();
    if (!libraryFile.IsEmpty()) {
        CSymbol* symbol = design->FindDocSymbol(name, libraryFile);
        loaded = symbol != nullptr;
        if (symbol) return symbol;
    }
    CLibraryList* list = CLibraryInfo::GetLibraryList(libraryClass);
    if (list && list->GetCount() > 0) {
        CSymbol* symbol = design->FindDocSymbol(name, list);
        loaded = symbol != nullptr;
        if (symbol) return symbol;
    } else {
        CAppError::SetLastError(IDS_NO_LIBRARIES_IN_LIST);
    }
    // A more specific error set during the search is kept; "not found" fills in when there is
    // none.
    if (CAppError::m_LastError == 0) CAppError::SetLastError(IDS_SYMBOL_NOT_FOUND, name);
    return nullptr;
}

CSymbolInstance* AddSymbolInstance(CDesign* design, const CString& name, const CRuntimeClass* libraryClass,
                                   const CString& libraryFile, CDesignItem* owner) {
    bool loaded = false;
    CSymbol* symbol = AddSymbol(loaded, design, name, libraryClass, libraryFile);
    if (!symbol) {
        CAppError::ClearWarnings(false);
        return nullptr;
    }
    if (CSymbolInstance* instance = design->AddSymbolInstance(symbol, owner)) {
        if (loaded && CAppError::GetWarningCount() > 0) CAppError::ReportWarnings(false, 0, nullptr, nullptr, nullptr);
        CAppError::ClearWarnings(false);
        return instance;
    }
    if (!design->PinLimitExceeded()) CAppError::SetLastError(IDS_NO_LIBRARIES_IN_LIST);
    // This undoes AddSymbol, but just for a symbol it loaded in this call.
    if (loaded) design->DeleteDocSymbol(symbol);
    CAppError::ClearWarnings(false);
    return nullptr;
}

CScmBlockDocument* ReadBlockDesign(const CString& name, bool readOnly) {
    CString path = name;
    // A bare file name is looked up in the block file list, while a name with a directory is taken
    // as the path itself.
    if (CFilePath(name).GetDirectory().IsEmpty()) {
        CLibraryList* blocks = CLibraryInfo::GetBlockFileList();
        path = blocks ? blocks->GetFullFileName(name) : CString();
    }
    if (path.IsEmpty()) {
        CAppError::SetLastError(IDS_BLOCK_NOT_FOUND, name);
        return nullptr;
    }
    CTypedDocTemplate* docTemplate = CTypedDocTemplate::Find(RUNTIME_CLASS(CScmBlockDocument));
    if (!docTemplate) return nullptr;
    POSITION pos;
    // A block that is already open is returned instead of being read a second time, whatever
    // readOnly says. Either its path or its stored file name may match, without regard to case. If
    // the match has no block info, the result is null and the file is not tried.
    for (CTypedDocument* open = docTemplate->FirstDocument(pos); open; open = docTemplate->NextDocument(pos)) {
        if (open->GetPathName().CompareNoCase(path) != 0 && open->m_strFileName.CompareNoCase(path) != 0) continue;
        auto* block = dynamic_cast<CScmBlockDocument*>(open);
        if (!block || !block->GetDesign() || !block->GetDesign()->GetBlockInfo()) return nullptr;
        block->Open(false);
        return block;
    }
    if (readOnly) return dynamic_cast<CScmBlockDocument*>(docTemplate->OpenDocumentFileReadOnly(path, 0, 1));
    auto* block = dynamic_cast<CScmBlockDocument*>(docTemplate->CreateNewDocument());
    if (!block) return nullptr;
    // The new document is closed again when the file gives no block info, so a failed read does
    // not leave an empty document open.
    if (!block->ReadBlockInfo(path) || !block->GetDesign()->GetBlockInfo()) {
        block->Close();
        return nullptr;
    }
    return block;
}
