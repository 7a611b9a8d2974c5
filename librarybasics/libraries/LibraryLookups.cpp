/*
 * Finds parts and symbols by name, first in a design where one is given and then in the listed
 * library files, and compares a design's copies with those in the libraries. List order decides
 * which library wins, since a search ends at the first file that fits. Files are opened read-only
 * for searching, through handles that close the document when they leave scope. Two further
 * functions change the library set: CreateLibrary makes a new file and then lets CheckAddToDirList
 * offer its folder for the list.
 */
#include "librarybasics/libraries/LibraryLookups.h"

#include "librarybasics/CaddlestoneStrings.h"
#include "librarybasics/libraries/CLibraryInfo.h"
#include "platform/bexhale/CMEFileDialog.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/Libraries.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/mfc/MessageBox.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CAppMessageBox.h"
#include "platform/wistram/CBusyCursor.h"
#include "platform/wistram/CFilePath.h"

#include <memory>

namespace {

// Closes a library document when it goes out of scope.
struct LibraryCloser {
    // Library documents end through OnCloseDocument instead of delete, so a raw pointer taken from
    // such a handle must not outlive it.
    void operator()(CDocument* document) const {
        if (document) document->OnCloseDocument();
    }
};
template <class T>
using OpenLibrary = std::unique_ptr<T, LibraryCloser>;

// Document symbols are kept apart from ordinary ones in a design; this test chooses which of the
// two finders is asked.
bool IsDocSymbolClass(const CRuntimeClass* libraryClass) {
    return libraryClass == RUNTIME_CLASS(CPcbDocSymbolLibrary) || libraryClass == RUNTIME_CLASS(CScmDocSymbolLibrary);
}

// The walk of a list: every file from First to the empty name, the one
// that holds the name (opened read-only and closed again) or empty.
template <class Open>
CString FirstHolding(CLibraryList* list, const CString& name, Open open) {
    // First and Next keep their position in the list itself, so the opener passed in must not
    // start another walk of the same list. Each library is closed before the next file name is
    // fetched.
    for (CString file = list->First(); !file.IsEmpty(); file = list->Next()) {
        auto library = open(file);
        if (library && library->Contains(name)) return file;
    }
    return CString();
}

OpenLibrary<CLibraryDocument> OpenPartLibraryReadOnly(const CString& file) {
    return OpenLibrary<CLibraryDocument>(static_cast<CLibraryDocument*>(
        CTypedDocument::OpenReadOnly(RUNTIME_CLASS(CPartLibrary), file, false)));
}

OpenLibrary<CSymbolLibrary> OpenSymbolLibraryReadOnly(const CString& file) {
    return OpenLibrary<CSymbolLibrary>(CSymbolLibrary::OpenReadOnly(file));
}

bool FindSymbolName(CDesign* design, const CString& name, const CRuntimeClass* libraryClass, CString& libraryFile) {
    // The name is cleared first, so a true result with an empty libraryFile means that the design
    // itself has the symbol.
    libraryFile.Empty();
    if (design) {
        CSymbol* own = IsDocSymbolClass(libraryClass) ? design->FindDocSymbol(name) : design->FindSymbol(name);
        if (own) return true;
    }
    CLibraryList* list = CLibraryInfo::GetLibraryList(libraryClass);
    if (!list) return false;
    libraryFile = FirstHolding(list, name, OpenSymbolLibraryReadOnly);
    return !libraryFile.IsEmpty();
}

// The two types matter only for document symbols, and a symbolType1 of -1 switches the type test
// off. The callers that check ordinary symbols pass -1 and -2.
struct SymbolCheck {
    CDesign* design;
    CString name;
    const CRuntimeClass* libraryClass;
    bool docSymbol;
    int symbolType1;
    int symbolType2;
};

// The version of the design's symbol against the first library copy (of
// the wanted types, for document symbols).
bool CheckSymbolVersion(const SymbolCheck& check) {
    // A missing design, name, own symbol or library list counts as no difference, so false does
    // not prove that a library copy was compared.
    if (check.name.IsEmpty() || !check.design) return false;
    CSymbol* own = check.docSymbol ? check.design->FindDocSymbol(check.name) : check.design->FindSymbol(check.name);
    if (!own) return false;
    CLibraryList* list = CLibraryInfo::GetLibraryList(check.libraryClass);
    if (!list || list->GetCount() == 0) return false;
    for (CString file = list->First(); !file.IsEmpty(); file = list->Next()) {
        auto library = OpenSymbolLibraryReadOnly(file);
        if (!library || !library->Contains(check.name)) continue;
        std::unique_ptr<CDesign> read(library->Read(check.name));
        if (!read) continue;
        // A copy of an unwanted type is passed over like one that cannot be read. With types 3 and
        // 5 wanted, a type 4 copy in the first library is skipped and a type 5 copy in the second
        // is compared.
        if (check.docSymbol && check.symbolType1 != -1 && read->GetSymbolType() != check.symbolType1 &&
            read->GetSymbolType() != check.symbolType2)
            continue;
        // The first usable copy settles the matter: equal versions return false even if a later
        // library holds a different one.
        if (own->GetVersion() != read->GetVersion()) {
            CAppError::SetLastError(IDS_SYMBOL_VERSION_DIFFERS, check.name);
            return true;
        }
        return false;
    }
    return false;
}

} // namespace

CPart* GetPart(CDesign* design, const CString& name, bool* added) {
    // Cleared before any return, so the caller can rely on it after a failure or when the design
    // already had the part.
    if (added) *added = false;
    if (!design) return nullptr;
    if (CPart* own = design->FindPart(name)) return own;
    CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartLibrary));
    if (!list || list->GetCount() == 0) {
        CAppError::SetLastError(IDS_NO_LIBRARIES_FOR, CAppError::FormatError(IDS_PARTS, {}));
        return nullptr;
    }
    list->m_bIgnoreCase = false;
    CBusyCursor busy;
    CPart* part = nullptr;
    // The loop ends on a loaded part, not on a name match. If AddPart gives null for one library,
    // the next one is still tried.
    for (CString file = list->First(); !file.IsEmpty() && !part; file = list->Next()) {
        // Only a library that holds the part is read.
        auto library = OpenPartLibraryReadOnly(file);
        if (library && library->Contains(name)) part = design->AddPart(name, file);
    }
    if (!part) {
        CAppError::SetLastError(IDS_PART_NOT_FOUND, name);
        return nullptr;
    }
    if (added) *added = true;
    return part;
}

bool FindPartName(CDesign* design, const CString& name) {
    CBusyCursor busy;
    if (design && design->FindPart(name)) return true;
    CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartLibrary));
    return list && !FirstHolding(list, name, OpenPartLibraryReadOnly).IsEmpty();
}

bool FindSymbolName(CDesign* design, const CString& name, const CRuntimeClass* libraryClass) {
    // Only the yes or no is wanted here, so the file name found is dropped.
    CBusyCursor busy;
    CString scratch;
    return FindSymbolName(design, name, libraryClass, scratch);
}

bool FindSymbolName(const CString& name, const CRuntimeClass* libraryClass, CString& libraryFile) {
    // Without a design the search goes straight to the libraries, so a true result comes with a
    // file name.
    return FindSymbolName(nullptr, name, libraryClass, libraryFile);
}

bool FindSymbol(const CString& name, CLibraryList* list, CString& libraryFile) {
    libraryFile.Empty();
    if (!list) return false;
    // A value of -1 triggers the check that settles the setting, and only 1 uses the index. An
    // index miss is not final: the files are then opened in turn, so an item missing from the
    // index can still be found.
    if (CLibraryList::m_IsSpeedupEnabled == -1) CLibraryList::CheckSpeedupEnabled();
    if (CLibraryList::m_IsSpeedupEnabled == 1) {
        libraryFile = list->FindLibraryForNamedItem(name);
        if (!libraryFile.IsEmpty()) return true;
    }
    libraryFile = FirstHolding(list, name, OpenSymbolLibraryReadOnly);
    return !libraryFile.IsEmpty();
}

bool CheckDocSymbolVersion(CDesign* design, const CString& name, int symbolType1, int symbolType2) {
    if (!design) return false;
    // Any design that is not a PCB design is checked against the schematic document symbols.
    const CRuntimeClass* libraryClass = design->IsKindOf(RUNTIME_CLASS(CPcbDesign))
                                            ? RUNTIME_CLASS(CPcbDocSymbolLibrary)
                                            : RUNTIME_CLASS(CScmDocSymbolLibrary);
    return CheckSymbolVersion({design, name, libraryClass, true, symbolType1, symbolType2});
}

bool CheckPartAndSymbolVersions(CDesign* design, const CString& partName, const CString& footprintName) {
    CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartLibrary));
    if (!list || list->GetCount() < 1) return false;
    std::unique_ptr<CPart> read;
    for (CString file = list->First(); !file.IsEmpty() && !read; file = list->Next()) {
        auto library = OpenLibrary<CPartLibrary>(CPartLibrary::OpenReadOnly(file));
        // The part is read with its body because the gates walked below come from this library
        // copy, not from the design's part.
        if (library && library->Contains(partName)) read.reset(library->Read(partName, true));
    }
    if (!read) return false;
    bool differs = false;
    CPart* own = design ? design->FindPart(partName) : nullptr;
    // The part is compared before its symbols, and a difference ends the check. With version 4 in
    // the design and 5 in the library, the result is true, the footprint is not looked at, and the
    // part message remains the last error.
    if (own && own->GetVersion() != read->GetVersion()) {
        CAppError::SetLastError(IDS_PART_VERSION_DIFFERS, partName);
        differs = true;
    }
    if (differs || !design) return differs;
    if (design->IsKindOf(RUNTIME_CLASS(CPcbDesign)))
        return CheckSymbolVersion({design, footprintName, RUNTIME_CLASS(CPcbSymbolLibrary), false, -1, -2});
    if (design->IsKindOf(RUNTIME_CLASS(CScmDesign)) && read->GetBody()) {
        // Gates drawn with one symbol in a row check it once.
        CString previous;
        POSITION pos;
        for (const CGate* gate = read->GetBody()->FirstGate(pos); gate && !differs;
             gate = read->GetBody()->NextGate(pos)) {
            CString symbol = gate->GetDefaultSymbolName();
            // Only neighbouring gates are compared: symbols A, A, B, A lead to checks of A, B and
            // A again. The loop stops at the first difference, so the last error names that
            // symbol.
            if (symbol == previous) continue;
            previous = symbol;
            differs = CheckSymbolVersion({design, symbol, RUNTIME_CLASS(CScmSymbolLibrary), false, -1, -2});
        }
    }
    return differs;
}

bool CheckAddToDirList(const CString& folder) {
    CLibraryList* folders = CLibraryInfo::GetLibraryList(nullptr);
    // A folder already listed returns false without a question, just as a refusal does, so false
    // does not tell whether the folder is in the list.
    if (!folders || folders->FindDir(folder, false)) return false;
    const CString question = CAppError::FormatError(IDS_ADD_LIBRARY_FOLDER, {folder});
    if (CAppMessageBox::Show(question, MB_YESNO, 0) != IDYES) return false;
    folders->InsertDir(folder, 0);
    folders->Save();
    return true;
}

CString CreateLibrary(CRuntimeClass* libraryClass, const CString& name) {
    CString extension = CLibraryInfo::GetExtensionForLibrary(libraryClass);
    // The filter adds its own dot. An extension of ".abc" becomes "abc" here and gives the pattern
    // "*.abc" instead of "*..abc".
    if (extension.GetLength() > 0 && extension[0] == '.') extension = extension.Mid(1);
    const CString filter = CString::Formatted("%s|*.%s|", CLibraryInfo::GetFilterForLibrary(libraryClass), extension);
    CMEFileDialog dialog(false, extension, name,
                         CMEFileDialog::OFN_OVERWRITEPROMPT | CMEFileDialog::OFN_HIDEREADONLY |
                             CMEFileDialog::OFN_NOCHANGEDIR,
                         filter, nullptr, 0, true);
    if (dialog.DoModal() != IDOK) return CString();
    const CString path = dialog.GetPathName();
    // The new library is written beside the chosen file and renamed onto it,
    // so that a failure leaves a library that was there as it was.
    CAppError::ClearLastError();
    // With the last error just cleared, the text reported below cannot be left over from an
    // earlier operation.
    CLibraryDocument* library = nullptr;
    // Part libraries have their own creator; every other class goes to the symbol library one,
    // which needs the class to know what to make.
    if (libraryClass == RUNTIME_CLASS(CPartLibrary)) library = CPartLibrary::Create(path);
    else library = CSymbolLibrary::Create(path, libraryClass);
    if (!library) {
        CAppError::ReportError(IDS_LIBRARY_NOT_CREATED, path, CAppError::GetLastErrorText());
        return CString();
    }
    // The new library is closed again before the folder question, and the caller receives only its
    // path. That path is returned whatever the user answers about the folder.
    library->OnCloseDocument();
    CheckAddToDirList(CFilePath(path).GetDirectory());
    return path;
}
