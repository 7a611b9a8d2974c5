#include "platform/corlow/Libraries.h"

#include "platform/corlow/CLibraryContent.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CorlowStrings.h"
#include "platform/wistram/CAppError.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(CPartLibrary, CLibraryDocument)
IMPLEMENT_DYNAMIC(CSymbolLibrary, CLibraryDocument)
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
    const bool kindFits = exact ? LibraryForm::LibraryClassOf(file->GetKind()) == exact
                                : LibraryForm::IsSymbolKind(file->GetKind()) == symbols;
    if (!kindFits) {
        LibraryKind wanted = LibraryKind::kParts;
        if (exact) LibraryForm::KindOfClass(exact, wanted);
        CAppError::SetLastError(IDS_CORLOW_WRONG_LIBRARY_KIND, path, LibraryForm::KindName(file->GetKind()),
                                symbols && !exact ? "symbols" : LibraryForm::KindName(wanted));
        return nullptr;
    }
    return file;
}

CString IndexAttribute(const std::shared_ptr<const CLibraryContent>& file, const CString& name, int index) {
    const CLibraryContent::Entry* entry = file ? file->Find(name) : nullptr;
    if (!entry || index < 0 || index > 3) return CString();
    return entry->attributes[index];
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
        CAppError::SetLastError(IDS_CORLOW_WRONG_LIBRARY_KIND, path, LibraryForm::KindName(library->GetFile()->GetKind()),
                                documentClass->m_lpszClassName);
        library->OnCloseDocument();
        return nullptr;
    }
    return library;
}

[[maybe_unused]] const bool kOpenersRegistered = [] {
    CTypedDocument::RegisterOpener(RUNTIME_CLASS(CPartLibrary), &OpenPartLibrary);
    CTypedDocument::RegisterOpener(RUNTIME_CLASS(CSymbolLibrary), &OpenSymbolLibrary);
    return true;
}();

} // namespace

CPartLibrary* CPartLibrary::OpenReadOnly(const CString& path) {
    auto file = LoadKind(path, false, nullptr);
    if (!file) return nullptr;
    auto* library = new CPartLibrary;
    library->m_file = std::move(file);
    library->SetPathName(path, false);
    return library;
}

CPartLibrary* CPartLibrary::Create(const CString& path) {
    return WriteEmpty(path, LibraryKind::kParts) ? OpenReadOnly(path) : nullptr;
}

bool CPartLibrary::Contains(const CString& name) const {
    return m_file && m_file->Find(name) != nullptr;
}

CPart* CPartLibrary::Read(const CString& name, bool withBody) const {
    const CLibraryContent::Entry* entry = m_file ? m_file->Find(name) : nullptr;
    if (!entry) {
        CAppError::SetLastError(IDS_CORLOW_NOT_IN_LIBRARY, GetPathName(), name);
        return nullptr;
    }
    return LibraryForm::ReadPart(m_file->Item(*entry), withBody);
}

int CPartLibrary::ReadPinCount(const CString& name) const {
    CString text = IndexAttribute(m_file, name, 1);
    return text.IsEmpty() ? -1 : std::atoi(text.GetString());
}

CString CPartLibrary::GetIndexAttribute(const CString& name, int index) const {
    return IndexAttribute(m_file, name, index);
}

CString CPartLibrary::GetGroupNameForPart(const CString& name) const {
    const CLibraryContent::Entry* entry = m_file ? m_file->Find(name) : nullptr;
    return entry ? entry->group : CString();
}

CString CPartLibrary::FirstPartNameInGroup(const CString& group, int& pos) const {
    pos = 0;
    return NextPartNameInGroup(group, pos);
}

CString CPartLibrary::NextPartNameInGroup(const CString& group, int& pos) const {
    if (!m_file || group.IsEmpty()) return CString();
    const auto& entries = m_file->Entries();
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
    case LibraryKind::kParts: return nullptr;
    }
    library->m_file = std::move(file);
    library->SetPathName(path, false);
    return library;
}

CSymbolLibrary* CSymbolLibrary::Create(const CString& path, const CRuntimeClass* libraryClass) {
    LibraryKind kind = LibraryKind::kPcbSymbols;
    if (!LibraryForm::KindOfClass(libraryClass, kind) || !LibraryForm::IsSymbolKind(kind))
        kind = LibraryKind::kPcbSymbols;
    return WriteEmpty(path, kind) ? OpenReadOnly(path) : nullptr;
}

bool CSymbolLibrary::Contains(const CString& name) const {
    return m_file && m_file->Find(name) != nullptr;
}

CDesign* CSymbolLibrary::Read(const CString& name) const {
    const CLibraryContent::Entry* entry = m_file ? m_file->Find(name) : nullptr;
    if (!entry) {
        CAppError::SetLastError(IDS_CORLOW_NOT_IN_LIBRARY, GetPathName(), name);
        return nullptr;
    }
    ++s_readCount;
    return LibraryForm::ReadSymbol(m_file->GetKind(), m_file->Item(*entry));
}

CString CSymbolLibrary::GetIndexAttribute(const CString& name, int index) const {
    return IndexAttribute(m_file, name, index);
}
