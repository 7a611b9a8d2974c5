// Library documents opened to be changed: parts and symbols are put into the
// content in memory and the file is written whole when the library is saved.
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLibraryContent.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CorlowStrings.h"
#include "platform/corlow/Libraries.h"
#include "platform/wistram/CAppError.h"


namespace {

// Writes the changes of an edited content; the flag is cleared on success.
bool SaveContent(const CLibraryContent* content, bool& modified, const CString& path) {
    if (!content || !modified) return true;
    std::string error;
    if (!CLibraryContent::Write(path.str(), content->CurrentDocument(), error)) {
        CAppError::SetLastError(IDS_CORLOW_LIBRARY_FILE,
                                CString::Formatted("The library '%s' was not saved: %s", path.GetString(), error.c_str()));
        return false;
    }
    modified = false;
    return true;
}

bool PutItem(CLibraryContent* edit, const CLibraryContent::Json& item, const CString& path, const CString& name) {
    std::string error;
    if (!edit) {
        CAppError::SetLastError(IDS_CORLOW_LIBRARY_FILE,
                                CString::Formatted("The library '%s' is open for reading only.", path.GetString()));
        return false;
    }
    if (edit->PutItem(item, error)) return true;
    CAppError::SetLastError(IDS_CORLOW_LIBRARY_FILE, CString::Formatted("\"%s\" cannot be written to the library '%s': %s",
                                                                        name.GetString(), path.GetString(), error.c_str()));
    return false;
}

} // namespace

CPartLibrary* CPartLibrary::Open(const CString& path) {
    CPartLibrary* library = OpenReadOnly(path);
    if (!library) return nullptr;
    library->m_edit = library->m_file->EditableCopy();
    library->m_file = library->m_edit;
    return library;
}

bool CPartLibrary::Write(CPart* part, bool inGroup, CPartBody* body) {
    if (!part) return false;
    CPart written(*part);
    // A part of a group is written with the group's body, which it does not own.
    if (inGroup && body) written.SetBody(std::shared_ptr<CPartBody>(std::shared_ptr<CPartBody>(), body));
    if (!PutItem(m_edit.get(), LibraryForm::WritePart(written), GetPathName(), part->GetName())) return false;
    m_modified = true;
    return true;
}

bool CPartLibrary::Delete(const CString& name) {
    if (!m_edit || !m_edit->RemoveItem(name)) return false;
    m_modified = true;
    return true;
}

CString CPartLibrary::FirstGroup(int& pos) const {
    pos = 0;
    return NextGroup(pos);
}

CString CPartLibrary::NextGroup(int& pos) const {
    if (!m_file) return CString();
    const auto& entries = m_file->Entries();
    while (pos >= 0 && pos < static_cast<int>(entries.size())) {
        const CLibraryContent::Entry& entry = entries[static_cast<std::size_t>(pos++)];
        if (entry.group.IsEmpty()) continue;
        bool seen = false;
        for (int i = 0; i + 1 < pos && !seen; ++i)
            seen = entries[static_cast<std::size_t>(i)].group.CompareNoCase(entry.group) == 0;
        if (!seen) return entry.group;
    }
    return CString();
}

bool CPartLibrary::Save() {
    return SaveContent(m_edit.get(), m_modified, GetPathName());
}

void CPartLibrary::OnCloseDocument() {
    if (!Save()) CAppError::ReportLastError();
    CLibraryDocument::OnCloseDocument();
}

CSymbolLibrary* CSymbolLibrary::Open(const CString& path) {
    CSymbolLibrary* library = OpenReadOnly(path);
    if (!library) return nullptr;
    library->m_edit = library->m_file->EditableCopy();
    library->m_file = library->m_edit;
    return library;
}

bool CSymbolLibrary::Write(CDesign* symbol) {
    if (!symbol) return false;
    if (!PutItem(m_edit.get(), LibraryForm::WriteSymbol(*symbol), GetPathName(), symbol->GetName())) return false;
    m_modified = true;
    return true;
}

CString CSymbolLibrary::FirstSymbolName(int& pos) const {
    pos = 0;
    return NextSymbolName(pos);
}

CString CSymbolLibrary::NextSymbolName(int& pos) const {
    if (!m_file || pos < 0 || pos >= static_cast<int>(m_file->Entries().size())) return CString();
    return m_file->Entries()[static_cast<std::size_t>(pos++)].name;
}

bool CSymbolLibrary::Save() {
    return SaveContent(m_edit.get(), m_modified, GetPathName());
}

void CSymbolLibrary::OnCloseDocument() {
    if (!Save()) CAppError::ReportLastError();
    CLibraryDocument::OnCloseDocument();
}
