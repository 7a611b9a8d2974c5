#pragma once

#include "platform/mfc/CWnd.h"
#include "platform/mfc/WinTypes.h"

#include <functional>

// A dialog of the importer framework (create-design and import options) as
// a headless form: its values live in the object, are loaded from the
// settings before it is shown and saved back when the user accepts. The
// framework shows it through the installed runner; without one (headless
// hosts, tests) it is accepted at once with the values from the settings.
class CImportDialog : public CWnd {
    DECLARE_DYNAMIC(CImportDialog)
public:
    explicit CImportDialog(UINT titleId = 0, CWnd* parent = nullptr) : m_titleId(titleId), m_parent(parent) {}

    UINT GetTitleId() const { return m_titleId; }
    CWnd* GetParent() const { return m_parent; }

    virtual void LoadSettings() {}
    virtual void SaveSettings() {}

    // IDOK or IDCANCEL.
    int DoModal();

    // Shows a dialog and answers IDOK or IDCANCEL; an interactive runner
    // calls LoadSettings before and SaveSettings after an accepted dialog.
    using Runner = std::function<int(CImportDialog& dialog)>;
    // Installs a runner and returns the previous one; an empty one restores
    // the headless default.
    static Runner SetRunner(Runner runner);

private:
    UINT m_titleId;
    CWnd* m_parent;
};
