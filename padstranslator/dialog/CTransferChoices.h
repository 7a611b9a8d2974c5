#pragma once

#include "platform/mfc/CString.h"

#include <vector>

// What the user chooses in the transfer dialog, and the rules that turn the
// choices into the texts the dialog shows and the targets of the batch jobs.
// It knows no window: the dialog (CTransferDialog) shows these fields and
// calls the Browse steps; the file and folder pickers run through the class
// library's file dialog and the suite's folder chooser.
class CTransferChoices {
public:
    // The item types: the export types of the translator.
    enum : int { kMaxItemType = 5, kProjects = 5 };

    // The state of a freshly opened dialog.
    void Open();
    // The labels of the item type.
    void UpdateLabels();
    // The target from a path: a file named like the path, or a folder for
    // several sources or projects.
    void SetTarget(const CString& path, bool several);
    // The source Browse button: the picker of the item type's files. True
    // when files were chosen; the choices change only then.
    bool BrowseSource();
    // The target Browse button: a folder for several sources or projects,
    // else a file to save.
    bool BrowseTarget();
    // OK may be pressed once a source is chosen.
    bool CanAccept() const { return !sources.empty(); }

    // The extension texts and filter descriptions of an item type (empty
    // for a type without one).
    static CString SourceExtension(int itemType);
    static CString SourceDescription(int itemType);
    static CString TargetExtension(int itemType);
    static CString TargetDescription(int itemType);
    // The output of one batch job for a source among several: the drive and
    // folder of the target text, the source's name and the type's extension.
    static CString BatchTarget(const CString& targetText, const CString& sourcePath, int itemType);

    CString sourceText;
    CString sourceLabel;
    CString targetLabel;
    CString targetText;
    int itemType = 0;
    std::vector<CString> sources;
    bool targetChosen = false;
    bool several = false;
    CString targetBase;
};
