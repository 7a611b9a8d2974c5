#pragma once

#include "platform/mfc/CWnd.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/mfc/MessageBox.h"

#include <functional>
#include <memory>
#include <vector>

class CDataExchange;

// A dialog built from its template. The dialog and its controls are
// headless windows: creating the dialog makes one control per template item
// (a label, button, edit, combo, list or up-down); DDX_Control puts a member
// control of the derived class in the place of the one made for its id. The
// controls' notifications come to OnCommand, which hands them to
// OnControlNotify (the derived class's message map) and then runs OnOK and
// OnCancel for buttons IDOK and IDCANCEL.
//
// DoModal runs the dialog through the installed runner: a window front end
// shows it as a modal window over its controls; a tool plays actions on it.
// Without a runner the dialog is created, initialised and cancelled, so that
// a headless host never blocks. User-interface thread only.
class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    UINT GetTemplateId() const { return m_templateId; }
    // Null when no template is registered under the id.
    const DialogTemplate* GetTemplate() const;
    CWnd* GetParent() const { return m_parent; }

    // IDOK or IDCANCEL (-1 when the template is missing).
    INT_PTR DoModal();

    // The steps of a modal run, for runners: Open creates the controls and
    // runs OnInitDialog (false without a template); the run goes on until
    // IsEnded; Close destroys the dialog (WM_DESTROY) and its controls.
    bool Open();
    bool IsOpen() const { return m_open; }
    bool IsEnded() const { return m_ended; }
    void Close();
    INT_PTR GetResult() const { return m_result; }

    using Runner = std::function<INT_PTR(CDialog& dialog)>;
    // Installs a runner and returns the previous one; an empty one restores
    // the headless default.
    static Runner SetRunner(Runner runner);

    // The control of an id (the first for -1); null when there is none.
    CWnd* GetDlgItem(int id) const;
    // The controls in tab order, with their template items.
    struct Item {
        DialogItemTemplate item;
        CWnd* window = nullptr;
    };
    std::vector<Item> GetItems() const;

    void SetDlgItemText(int id, const CString& text);
    CString GetDlgItemText(int id) const;
    void CheckDlgButton(int id, int check);
    int IsDlgButtonChecked(int id) const;
    // Moves the focus to the control; GetFocusItem tells which has it.
    void GotoDlgCtrl(CWnd* control);
    CWnd* GetFocusItem() const { return m_focus; }

    // Reads the controls into the members (save) or shows the members in
    // the controls; false when a value did not convert (the user was told
    // and the control has the focus).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    void EndDialog(INT_PTR result);

    // The size of the window in pixels; a change sends WM_SIZE.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    void SetWindowSize(int width, int height);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // WM_DESTROY, while the controls still exist, and WM_SIZE.
    virtual void OnDestroy() {}
    virtual void OnSize(UINT type, int width, int height) {}
    virtual void DoDataExchange(CDataExchange* exchange) {}
    // A control's notification; true when handled.
    virtual bool OnControlNotify(int id, UINT code) { return false; }

private:
    friend class CDataExchange;
    friend void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
    struct Slot {
        DialogItemTemplate item;
        std::unique_ptr<CWnd> made;
        CWnd* window = nullptr;
    };
    void CreateControls(const DialogTemplate& dialogTemplate);
    void Bind(int id, CWnd& control);
    Slot* FindSlot(int id);

    UINT m_templateId;
    CWnd* m_parent;
    std::vector<Slot> m_slots;
    CWnd* m_focus = nullptr;
    bool m_open = false;
    bool m_ended = false;
    INT_PTR m_result = IDCANCEL;
    int m_width = 0;
    int m_height = 0;

public:
    // The ids of the radio buttons in the group of the control: the run of
    // radio buttons around it in tab order; empty for any other control.
    std::vector<int> GetRadioGroup(int id) const;
};
