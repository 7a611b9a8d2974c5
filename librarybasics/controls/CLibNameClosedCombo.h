#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "platform/mfc/CDC.h"
#include "platform/wistram/CSmartComboBox.h"

#include <memory>
#include <vector>

class CDesign;
class CLibraryList;

// What an entry of the library name combo stands for; its item data points
// to it.
struct CLibNameEntry {
    CString display;  // the text shown
    CString fullName; // the file or folder as given, or the special entry's text
    long kind = 0;
};

// The drop-down list in which the user picks a library file or folder of a
// library list, with optional special entries ("[All Libraries]",
// "[Current Design]", "[New Library]"). Files show as (shortened) full
// paths, or, when the user setting "ShowFolderAfterFile" of section
// "Folders" is off, as a tree: a header line per folder followed by its
// files' names. Header lines are never selected: the arrow keys, the wheel
// and the closing of the list step over them. The macro recorder reads and
// sets the choice by full name. The combo owns its entries' records until
// it is emptied or destroyed. User-interface thread only.
class CADDLESTONE_API CLibNameClosedCombo : public CClosedSmartComboBox {
    DECLARE_DYNAMIC(CLibNameClosedCombo)
public:
    enum EKind : long {
        eAllLibraries = 0,
        eLibraryFile = 1,
        eCurrentDesign = 2,
        eNewLibrary = 3,
        eLibraryFolder = 4,
        eFolderHeader = 5,
    };
    static constexpr int kIndent = 20;

    CLibNameClosedCombo();
    ~CLibNameClosedCombo() override;

    void Fill(CLibraryList* list, bool all, bool currentDesign, bool folders, bool newLibrary);
    void AddEntry(const CString& name, long kind);
    void AddTreeEntry(const CString& file, long kind, CString& lastFolder);

    void ResetContent();
    // A header moves the request to the entry after it.
    bool SetSelected(int index);
    int SelectString(int start, const char* text);
    // From start (0 when negative) on: the first entry whose full name is
    // the text, as stored or with its variables expanded, without regard to
    // case; -1 when none. Headers never match.
    int FindStringExact(int start, const CString& text) const;
    int FindComboEntry(int kind);

    // The full name of an entry; empty for headers and entries without record.
    void GetLBText(int index, CString& text) const;
    // The kind of an entry; 0 for headers, entries without record and -1.
    long GetItemData(int index) const;
    long GetValue() const { return GetItemData(GetCurSel()); }
    void GetWindowTextA(CString& text) const { GetLBText(GetCurSel(), text); }

    bool OnOptionsChanged();
    bool GetFolderAfterFileName() const { return m_folderAfterFile; }
    // The shortening of file and folder entries (CFilePath::Squeeze). Fill
    // keeps a value the caller set and takes 1 when none is set.
    void SetSqueeze(int squeeze) { m_squeeze = squeeze; }
    int GetSqueeze() const { return m_squeeze; }
    void SetWantSorted(bool sorted) { m_wantSorted = sorted; }
    int GetRecordCount() const { return static_cast<int>(m_records.size()); }

    void PreSubclassWindow() override;
    bool PreTranslateMessage(UINT message, WPARAM wParam) override;
    void DrawItem(DRAWITEMSTRUCT* draw);
    void MeasureItem() {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnReflectedNotify(UINT code) override;

protected:
    CLibNameEntry* GetLibNameComboItemData(int index) const;
    void DrawThisItem(CDC* dc, CRect rect, int index, bool selected, bool editField);
    void OnDestroy();
    BOOL OnMouseWheel(UINT flags, short delta, int x, int y);
    BOOL OnCloseUp();
    BOOL OnSelendok();
    bool OnVkUp();
    bool OnVkDown();
    LRESULT OnMacroItemGetValue(WPARAM wParam);
    LRESULT OnMacroItemSetValue(WPARAM wParam);

    // The fixed-list fill of the derivatives: the files of the list (sorted
    // when asked) and, with none, "[None]" without record at the top; then
    // the selection of select, or of "[None]" when select is empty.
    void FillFixedList(CLibraryList* list, bool none, bool sort);
    void SelectFixedEntry(const CString& select, bool none);

private:
    bool IsHeader(int index) const;
    void DeleteRecords();

    int m_squeeze = 0;
    bool m_wantSorted = false;
    CString m_text;
    bool m_folderAfterFile = true;
    std::vector<std::unique_ptr<CLibNameEntry>> m_records;
};

// The technology files (or profile files) of a design kind, for the
// create-design dialogs; "[None]" stands for no file.
class CADDLESTONE_API CTechFileComboBox : public CLibNameClosedCombo {
    DECLARE_DYNAMIC(CTechFileComboBox)
public:
    enum ETechFileType { eTechnologyFile = 0, eProfileFile = 1 };

    void Fill(CDesign* design, ETechFileType type, const CString& select, bool none);
    void Fill(CRuntimeClass* designClass, ETechFileType type, const CString& select, bool none);
    // The chosen file, empty for "[None]"; variables expanded when asked.
    CString GetString(bool expand) const;

protected:
    void Fill(CLibraryList* list, const CString& select, bool none);
};

// The format files of one file type; an empty choice to preselect is the
// type's default format file.
class CADDLESTONE_API CFormatFileComboBox : public CLibNameClosedCombo {
    DECLARE_DYNAMIC(CFormatFileComboBox)
public:
    void Fill(int type, const CString& select, bool none);
    virtual CString GetString() const;
};
