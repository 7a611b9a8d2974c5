// CDesign: parts and symbols, and loading them from library files.
#include "platform/corlow/CDesign.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/CorlowStrings.h"
#include "platform/corlow/Libraries.h"
#include "platform/wistram/CAppError.h"

#include "platform/corlow/VectorPositions.h"

#include <algorithm>

using vector_positions::Head;

using vector_positions::EraseOwned;

// Returns copies of the names, so the caller's list does not follow later changes to the design.
std::vector<CString> CDesign::AttributeNamesInOrder() const {
    std::vector<CString> names;
    for (const CAttributeName& attribute : m_attributeNames) names.push_back(attribute.name);
    return names;
}

// FindPart decides through this whether two names are the same; 0 means equal, and case does not
// count.
int CDesign::ComparePartNames(const CString& a, const CString& b) {
    return a.CompareNoCase(b);
}

int CDesign::CompareSymbolNames(const CString& a, const CString& b) {
    return a.CompareNoCase(b);
}

// Attributes an item brings that the design does not know yet are added to
// the design's names, with a warning, so that nothing of the item is lost.
void CDesign::AdoptAttributes(const CDesignItem& item, const CString& owner) {
    for (const CAttribute& attribute : item.GetAttributes()) {
        // A name the design already knows keeps its own definition and gives no warning.
        if (FindAttributeName(attribute.name)) continue;
        AddAttributeName(attribute.name, 0, attribute.id);
        CAppError::Warning(IDS_CORLOW_ATTRIBUTE_ADDED, attribute.name, owner);
    }
}

CPart* CDesign::FindPart(const CString& name) const {
    for (const auto& part : m_parts)
        if (ComparePartNames(part->GetName(), name) == 0) return part.get();
    return nullptr;
}

// A part the design already has is returned without opening the library, even if the library's
// version differs. Null means that the library did not open or the part could not be read.
CPart* CDesign::AddPart(const CString& name, const CString& libraryFile) {
    if (CPart* own = FindPart(name)) return own;
    CPartLibrary* library = CPartLibrary::OpenReadOnly(libraryFile);
    if (!library) return nullptr;
    std::unique_ptr<CPart> read(library->Read(name, true));
    library->OnCloseDocument();
    if (!read) return nullptr;
    // Done before the move below, which leaves read empty.
    AdoptAttributes(*read, read->GetName());
    m_parts.push_back(std::move(read));
    return m_parts.back().get();
}

// Parts are matched by name alone: when the design has one of that name, it is returned and
// nothing is copied from the given part.
CPart* CDesign::AddPart(const CPart* part) {
    if (!part) return nullptr;
    if (CPart* own = FindPart(part->GetName())) return own;
    AdoptAttributes(*part, part->GetName());
    // The design owns what it holds: the copy gets a body of its own (the
    // parts of a group are given one shared body afterwards, SetBody).
    m_parts.push_back(std::make_unique<CPart>(*part));
    m_parts.back()->CloneBody();
    return m_parts.back().get();
}

// Compares pointers, not names, so only components made with this very part count.
bool CDesign::IsPartInUse(const CPart* part) const {
    for (const auto& component : m_components)
        if (component->GetPart() == part) return true;
    return false;
}

// A part in use is kept, since its components point at it and would be left with a dangling
// pointer.
bool CDesign::DeletePart(CPart* part) {
    if (!part || IsPartInUse(part)) return false;
    return EraseOwned(m_parts, part);
}

// An unknown name gives a null part, which the other overload answers with false.
bool CDesign::DeletePart(const CString& name) {
    return DeletePart(FindPart(name));
}

CPart* CDesign::FirstPart(POSITION& pos) const {
    pos = Head();
    return NextPart(pos);
}

CPart* CDesign::NextPart(POSITION& pos) const {
    return vector_positions::NextOwned(m_parts, pos);
}

// Ordinary and doc symbols share one list but are looked up apart, so one of each kind may bear
// the same name without hiding the other.
CSymbol* CDesign::FindSymbol(const CString& name) const {
    for (const auto& symbol : m_symbols)
        if (!symbol->IsDocSymbol() && CompareSymbolNames(symbol->GetName(), name) == 0) return symbol.get();
    return nullptr;
}

CSymbol* CDesign::FindDocSymbol(const CString& name) const {
    for (const auto& symbol : m_symbols)
        if (symbol->IsDocSymbol() && CompareSymbolNames(symbol->GetName(), name) == 0) return symbol.get();
    return nullptr;
}

// The design's own doc symbol comes first; the library file is read only when there is none.
CSymbol* CDesign::FindDocSymbol(const CString& name, const CString& libraryFile) {
    if (CSymbol* own = FindDocSymbol(name)) return own;
    return LoadSymbol(name, libraryFile, true);
}

CSymbol* CDesign::FindDocSymbol(const CString& name, CLibraryList* libraries) {
    if (CSymbol* own = FindDocSymbol(name)) return own;
    if (!libraries) return nullptr;
    for (const CString& file : libraries->GetFiles()) {
        CSymbolLibrary* library = CSymbolLibrary::OpenReadOnly(file);
        if (!library) continue;
        const bool holds = library->Contains(name);
        library->OnCloseDocument();
        // The first library holding the name decides: if loading from it fails, the result is null
        // and later files are not tried.
        if (holds) return LoadSymbol(name, file, true);
    }
    return nullptr;
}

// Turns a symbol read as a design of its own into a symbol of this design, copying name, type,
// version, pads, parts and attributes. It does not look for an existing symbol of that name, so
// callers search first.
CSymbol* CDesign::AdoptSymbol(const CDesign& symbolDesign, bool docSymbol) {
    CSymbol* symbol = NewSymbol(symbolDesign.GetName(), symbolDesign.GetSymbolType());
    symbol->SetDocSymbol(docSymbol);
    symbol->SetVersion(symbolDesign.GetVersion());
    for (const CString& pad : symbolDesign.PadNames()) symbol->AddPad(pad);
    symbol->AssocParts() = const_cast<CDesign&>(symbolDesign).AssocParts();
    for (const CString& name : symbolDesign.AttributeNamesInOrder()) {
        CString value;
        // A name without a value is left out, so the symbol gets only attributes that are really
        // set.
        if (!symbolDesign.GetAttributeValue(name, value)) continue;
        const CAttributeName* known = symbolDesign.FindAttributeName(name);
        symbol->SetAttribute(name, known ? known->id : 0, value);
    }
    // Comes last because it reads the attributes just set on the symbol and adds the names this
    // design lacks.
    AdoptAttributes(*symbol, symbol->GetName());
    return symbol;
}

// Opens the library for this one read and closes it before the result is used. The design read is
// only a carrier: AdoptSymbol copies from it, and it is freed on return.
CSymbol* CDesign::LoadSymbol(const CString& name, const CString& libraryFile, bool docSymbol) {
    CSymbolLibrary* library = CSymbolLibrary::OpenReadOnly(libraryFile);
    if (!library) return nullptr;
    std::unique_ptr<CDesign> read(library->Read(name));
    library->OnCloseDocument();
    if (!read) return nullptr;
    return AdoptSymbol(*read, docSymbol);
}

// Looks at the design's own instances as well as those of every component, the same two groups
// that CountPins adds up.
bool CDesign::IsSymbolInUse(const CSymbol* symbol) const {
    for (const auto& instance : m_ownInstances)
        if (instance->GetSymbol() == symbol) return true;
    for (const auto& component : m_components) {
        POSITION pos;
        for (CSymbolInstance* instance = component->FirstSymbolInstance(pos); instance;
             instance = component->NextSymbolInstance(pos))
            if (instance->GetSymbol() == symbol) return true;
    }
    return false;
}

// Refuses a symbol that still has instances, as they point at it. AddComponent relies on this
// method to take back symbols it loaded but did not use.
bool CDesign::DeleteSymbol(CSymbol* symbol) {
    if (!symbol || IsSymbolInUse(symbol)) return false;
    return EraseOwned(m_symbols, symbol);
}

CSymbol* CDesign::FirstSymbol(POSITION& pos) const {
    pos = Head();
    return NextSymbol(pos);
}

CSymbol* CDesign::NextSymbol(POSITION& pos) const {
    return vector_positions::NextOwned(m_symbols, pos);
}

// The pin limit is checked before the instance exists, so a refusal leaves nothing to undo. An
// owner that is a component receives the instance; with a null owner or another kind of item the
// cast gives null and the design makes the instance itself.
CSymbolInstance* CDesign::AddSymbolInstance(CSymbol* symbol, CDesignItem* owner) {
    if (!symbol) return nullptr;
    if (!AllowPins(symbol->GetPadCount())) return nullptr;
    if (auto* component = dynamic_cast<CComponent*>(owner)) return component->AddSymbolInstance(symbol);
    return NewSymbolInstance(symbol);
}
