#pragma once

// Scripted pickers for the transfer dialog's tests: the file dialog answers
// with the paths given (or cancels when none are), the folder chooser with
// the folder given; both remember what they were asked.

#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/MessageBox.h"
#include "platform/wistram/SelectDirectory.h"

#include <string>
#include <vector>

class ScriptedPickers {
public:
    ScriptedPickers() {
        m_previousFiles = CFileDialog::SetRunner([this](CFileDialog& dialog) -> INT_PTR {
            ++fileDialogs;
            lastFilter = dialog.GetFilter().str();
            lastOpen = dialog.IsOpenDialog();
            lastFlags = dialog.GetFlags();
            if (files.empty()) return IDCANCEL;
            dialog.SetSelection(files, 1);
            return IDOK;
        });
        m_previousFolders = SetDirectoryChooser([this](const CString& start, CString& chosen, const CString&) {
            ++folderChoosers;
            lastStart = start.str();
            if (folder.empty()) return false;
            chosen = CString(folder);
            return true;
        });
    }
    ~ScriptedPickers() {
        CFileDialog::SetRunner(std::move(m_previousFiles));
        SetDirectoryChooser(std::move(m_previousFolders));
    }
    ScriptedPickers(const ScriptedPickers&) = delete;
    ScriptedPickers& operator=(const ScriptedPickers&) = delete;

    // What the next pickers answer.
    std::vector<CString> files;
    std::string folder;
    // What they were asked.
    int fileDialogs = 0;
    int folderChoosers = 0;
    std::string lastFilter;
    std::string lastStart;
    bool lastOpen = false;
    DWORD lastFlags = 0;

private:
    CFileDialog::Runner m_previousFiles;
    DirectoryChooser m_previousFolders;
};
