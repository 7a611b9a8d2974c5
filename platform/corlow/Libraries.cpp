/*
 * Opens, creates and reads part and symbol libraries on top of CLibraryContent. Opening loads the
 * file, checks its kind, and hands the shared content to a new document object through SetFile;
 * lookups by name then go to that content, and LibraryForm turns a stored item into a part or
 * design. Creating writes an empty library and opens it the same way. Failures to load, to match
 * the kind or to find an item are left in CAppError's last error, with null returned.
 */
#include "platform/corlow/Libraries.h"

#include "platform/corlow/CLibraryContent.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CorlowStrings.h"
#include "platform/wistram/CAppError.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CLibraryContentDocument, CLibraryDocument)
IMPLEMENT_DYNAMIC(CPartLibrary, CLibraryContentDocument)
IMPLEMENT_DYNAMIC(CSymbolLibrary, CLibraryContentDocument)
IMPLEMENT_DYNAMIC(CPcbSymbolLibrary, CSymbolLibrary)
IMPLEMENT_DYNAMIC(CPcbDocSymbolLibrary, CSymbolLibrary)
IMPLEMENT_DYNAMIC(CScmSymbolLibrary, CSymbolLibrary)
IMPLEMENT_DYNAMIC(CScmDocSymbolLibrary, CSymbolLibrary)

long CSymbolLibrary::s_readCount = 0;

namespace {

// The content of a library file of an expected kind (any symbol kind when
// symbols is set); null with the last error set.
std::shared_ptr<const CLibraryContent> LoadKind(const CString& path, bool symbols, const CRuntimeClass* exact) {
    std::string error;
    auto file = CLibraryContent::Load(path.str(), error);
    if (!file) {
        CAppError::SetLastError(IDS_CORLOW_LIBRARY_FILE, CString(error));
        return nullptr;
    }
    // With an exact class, the file's kind must map to that very class. Without one, only the
    // split between symbol and other kinds counts, so any symbol library passes when symbols is
    // set.
    const bool kindFits = exact ? LibraryForm::LibraryClassOf(file->GetKind()) == exact
                                : LibraryForm::IsSymbolKind(file->GetKind()) == symbols;
    if (!kindFits) {
        // Used for the message alone: kParts stands unless an exact class maps to another kind,
        // and a request for any symbol kind prints "symbols" instead.
        LibraryKind wanted = LibraryKind::kParts;
        if (exact) LibraryForm::KindOfClass(exact, wanted);
        CAppError::SetLastError(IDS_CORLOW_WRONG_LIBRARY_KIND, path, LibraryForm::KindName(file->GetKind()),
                                symbols && !exact ? "symbols" : LibraryForm::KindName(wanted));
        return nullptr;
    }
    return file;
}

bool WriteEmpty(const CString& path, LibraryKind kind) {
    std::string error;
    if (CLibraryContent::Write(path.str(), LibraryForm::EmptyLibrary(kind), error)) return true;
    CAppError::SetLastError(IDS_CORLOW_LIBRARY_FILE, CString(error));
    return false;
}

CTypedDocument* OpenPartLibrary(const CRuntimeClass*, const CString& path) {
    return CPartLibrary::OpenReadOnly(path);
}

CTypedDocument* OpenSymbolLibrary(const CRuntimeClass* documentClass, const CString& path) {
    CSymbolLibrary* library = CSymbolLibrary::OpenReadOnly(path);
    // A request for one kind of symbol library takes no other kind.
    if (library && documentClass != RUNTIME_CLASS(CSymbolLibrary) && !library->IsKindOf(documentClass)) {
        // The message takes the file's kind from the library, so it is set before the library is
        // closed.
        CAppError::SetLastError(IDS_CORLOW_WRONG_LIBRARY_KIND, path, LibraryForm::KindName(library->GetFile()->GetKind()),
                                documentClass->m_lpszClassName);
        library->OnCloseDocument();
        return nullptr;
    }
    return library;
}

// The lambda runs while this file's statics are initialised, and that is what registers the
// openers; the constant itself is not read.
[[maybe_unused]] const bool kOpenersRegistered = [] {
    CTypedDocument::RegisterOpener(RUNTIME_CLASS(CPartLibrary), &OpenPartLibrary);
    CTypedDocument::RegisterOpener(RUNTIME_CLASS(CSymbolLibrary), &OpenSymbolLibrary);
    return true;
}();

} // namespace

void CLibraryContentDocument::SetFile(std::shared_ptr<const CLibraryContent> file, const CString& path) {
    m_file = std::move(file);
    SetPathName(path, false);
}

bool CLibraryContentDocument::Contains(const CString& name) const {
    return m_file && m_file->Find(name) != nullptr;
}

CString CLibraryContentDocument::GetIndexAttribute(const CString& name, int index) const {
    const CLibraryContent::Entry* entry = m_file ? m_file->Find(name) : nullptr;
    // The range check guards the attributes array: indexes 0 to 3 are read, and any other gives an
    // empty text, just as an unknown name does.
    if (!entry || index < 0 || index > 3) return CString();
    return entry->attributes[index];
}

// Unlike Contains and GetIndexAttribute, a miss here sets the last error, so Read can pass the
// null straight on. The result points at the item in the library's content and is not a copy.
const CLibraryContent::Json* CLibraryContentDocument::FindItem(const CString& name) const {
    const CLibraryContent::Entry* entry = m_file ? m_file->Find(name) : nullptr;
    if (!entry) {
        CAppError::SetLastError(IDS_CORLOW_NOT_IN_LIBRARY, GetPathName(), name);
        return nullptr;
    }
    return &m_file->Item(*entry);
}

CPartLibrary* CPartLibrary::OpenReadOnly(const CString& path) {
    auto file = LoadKind(path, false, nullptr);
    if (!file) return nullptr;
    auto* library = new CPartLibrary;
    library->SetFile(std::move(file), path);
    return library;
}

CPartLibrary* CPartLibrary::Create(const CString& path) {
    return WriteEmpty(path, LibraryKind::kParts) ? OpenReadOnly(path) : nullptr;
}

CPart* CPartLibrary::Read(const CString& name, bool withBody) const {
    const CLibraryContent::Json* item = FindItem(name);
    return item ? LibraryForm::ReadPart(*item, withBody) : nullptr;
}

int CPartLibrary::ReadPinCount(const CString& name) const {
    CString text = GetIndexAttribute(name, 1);
    // An empty attribute becomes -1, while a text that does not start with a number becomes 0
    // through atoi.
    return text.IsEmpty() ? -1 : std::atoi(text.GetString());
}

CString CPartLibrary::GetGroupNameForPart(const CString& name) const {
    const CLibraryContent::Entry* entry = GetFile() ? GetFile()->Find(name) : nullptr;
    return entry ? entry->group : CString();
}

CString CPartLibrary::FirstPartNameInGroup(const CString& group, int& pos) const {
    pos = 0;
    return NextPartNameInGroup(group, pos);
}

// pos is the index of the next entry to look at and moves past a match before it is returned. With
// groups A, B, A, asking for A gives entry 0 with pos 1, then entry 2 with pos 3, then an empty
// name. Group names match without regard to case.
CString CPartLibrary::NextPartNameInGroup(const CString& group, int& pos) const {
    if (!GetFile() || group.IsEmpty()) return CString();
    const auto& entries = GetFile()->Entries();
    while (pos >= 0 && pos < static_cast<int>(entries.size())) {
        const CLibraryContent::Entry& entry = entries[static_cast<std::size_t>(pos++)];
        if (entry.group.CompareNoCase(group) == 0) return entry.name;
    }
    return CString();
}

CSymbolLibrary* CSymbolLibrary::OpenReadOnly(const CString& path) {
    auto file = LoadKind(path, true, nullptr);
    if (!file) return nullptr;
    CSymbolLibrary* library = nullptr;
    switch (file->GetKind()) {
    case LibraryKind::kPcbSymbols: library = new CPcbSymbolLibrary; break;
    case LibraryKind::kScmSymbols: library = new CScmSymbolLibrary; break;
    case LibraryKind::kPcbDocSymbols: library = new CPcbDocSymbolLibrary; break;
    case LibraryKind::kScmDocSymbols: library = new CScmDocSymbolLibrary; break;
    // Returns before SetFile, since no library object exists for this kind.
    case LibraryKind::kParts: return nullptr;
    }
    library->SetFile(std::move(file), path);
    return library;
}

CSymbolLibrary* CSymbolLibrary::Create(const CString& path, const CRuntimeClass* libraryClass) {
    LibraryKind kind = LibraryKind::kPcbSymbols;
    // A class without a kind, or with one that is not for symbols, falls back to PCB symbols. The
    // kind is assigned again because KindOfClass may already have changed it.
    if (!LibraryForm::KindOfClass(libraryClass, kind) || !LibraryForm::IsSymbolKind(kind))
        kind = LibraryKind::kPcbSymbols;
    return WriteEmpty(path, kind) ? OpenReadOnly(path) : nullptr;
}

CDesign* CSymbolLibrary::Read(const CString& name) const {
    const CLibraryContent::Json* item = FindItem(name);
    if (!item) return nullptr;
    // Counted once the item is found, so a name the library lacks does not raise the count.
    ++s_readCount;
    return LibraryForm::ReadSymbol(GetFile()->GetKind(), *item);
}
