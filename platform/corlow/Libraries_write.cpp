// Library documents opened to be changed: parts and symbols are put into the
// content in memory and the file is written whole when the library is saved.
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLibraryContent.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CorlowStrings.h"
#include "platform/corlow/Libraries.h"
#include "platform/wistram/CAppError.h"

// Replaces the loaded content with a copy that may be changed. Afterwards m_edit and m_file are
// the same object, so reads through m_file see items put in but not yet saved. A second call keeps
// the existing copy, and without loaded content m_edit stays null, which makes PutItem refuse.
void CLibraryContentDocument::MakeEditable() {
    if (m_edit || !m_file) return;
    m_edit = m_file->EditableCopy();
    m_file = m_edit;
}

bool CLibraryContentDocument::PutItem(const CLibraryContent::Json& item, const CString& name) {
    if (!m_edit) {
        CAppError::SetLastError(IDS_CORLOW_LIBRARY_FILE,
                                CString::Formatted("The library '%s' is open for reading only.", GetPathName().GetString()));
        return false;
    }
    std::string error;
    if (!m_edit->PutItem(item, error)) {
        CAppError::SetLastError(IDS_CORLOW_LIBRARY_FILE,
                                CString::Formatted("\"%s\" cannot be written to the library '%s': %s", name.GetString(),
                                                   GetPathName().GetString(), error.c_str()));
        return false;
    }
    // Set after the content has accepted the item, so a refused item does not cause the file to be
    // rewritten.
    m_modified = true;
    return true;
}

// Unlike PutItem this records no error: false covers both a library open for reading and a removal
// that the content refused.
bool CLibraryContentDocument::RemoveItem(const CString& name) {
    if (!m_edit || !m_edit->RemoveItem(name)) return false;
    m_modified = true;
    return true;
}

bool CLibraryContentDocument::Save() {
    if (!m_edit || !m_modified) return true;
    std::string error;
    if (!CLibraryContent::Write(GetPathName().str(), m_edit->CurrentDocument(), error)) {
        CAppError::SetLastError(IDS_CORLOW_LIBRARY_FILE, CString::Formatted("The library '%s' was not saved: %s",
                                                                            GetPathName().GetString(), error.c_str()));
        return false;
    }
    // A failed write returns before this, so the changes stay marked and a later Save tries again.
    m_modified = false;
    return true;
}

void CLibraryContentDocument::OnCloseDocument() {
    // A failed save is reported but does not stop the closing.
    if (!Save()) CAppError::ReportLastError();
    CLibraryDocument::OnCloseDocument();
}

CPartLibrary* CPartLibrary::Open(const CString& path) {
    CPartLibrary* library = OpenReadOnly(path);
    if (!library) return nullptr;
    library->MakeEditable();
    return library;
}

bool CPartLibrary::Write(CPart* part, bool inGroup, CPartBody* body) {
    if (!part) return false;
    // The body is exchanged on a copy, so the caller's part keeps its own. The pointer made below
    // shares an empty owner and never deletes the body, which must therefore outlive this call.
    CPart written(*part);
    // A part of a group is written with the group's body, which it does not own.
    if (inGroup && body) written.SetBody(std::shared_ptr<CPartBody>(std::shared_ptr<CPartBody>(), body));
    return PutItem(LibraryForm::WritePart(written), part->GetName());
}

bool CPartLibrary::Delete(const CString& name) {
    return RemoveItem(name);
}

CString CPartLibrary::FirstGroup(int& pos) const {
    pos = 0;
    return NextGroup(pos);
}

// Gives a group at the first entry that carries it, comparing without case. With the groups A,
// none, a, B the walk returns A (pos 1), then skips two entries and returns B (pos 4). An empty
// result ends the walk.
CString CPartLibrary::NextGroup(int& pos) const {
    if (!GetFile()) return CString();
    const auto& entries = GetFile()->Entries();
    while (pos >= 0 && pos < static_cast<int>(entries.size())) {
        const CLibraryContent::Entry& entry = entries[static_cast<std::size_t>(pos++)];
        if (entry.group.IsEmpty()) continue;
        bool seen = false;
        // pos already stands behind the current entry, so i + 1 < pos compares with the earlier
        // entries alone.
        for (int i = 0; i + 1 < pos && !seen; ++i)
            seen = entries[static_cast<std::size_t>(i)].group.CompareNoCase(entry.group) == 0;
        if (!seen) return entry.group;
    }
    return CString();
}

CSymbolLibrary* CSymbolLibrary::Open(const CString& path) {
    CSymbolLibrary* library = OpenReadOnly(path);
    if (!library) return nullptr;
    library->MakeEditable();
    return library;
}

bool CSymbolLibrary::Write(CDesign* symbol) {
    if (!symbol) return false;
    return PutItem(LibraryForm::WriteSymbol(*symbol), symbol->GetName());
}

CString CSymbolLibrary::FirstSymbolName(int& pos) const {
    pos = 0;
    return NextSymbolName(pos);
}

CString CSymbolLibrary::NextSymbolName(int& pos) const {
    if (!GetFile() || pos < 0 || pos >= static_cast<int>(GetFile()->Entries().size())) return CString();
    return GetFile()->Entries()[static_cast<std::size_t>(pos++)].name;
}
