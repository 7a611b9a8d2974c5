#pragma once

#include "platform/mfc/CDialog.h"

// The suite's macro-recordable dialog: the macro recorder reads and sets
// its controls' values through the registered macro messages, so that a
// recorded macro replays a user's choices by value rather than by position.
class CMEDialog : public CDialog {
    DECLARE_DYNAMIC(CMEDialog)
public:
    CMEDialog(UINT templateId, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

    // The value of a control as the recorder keeps it; false when the control
    // does not answer the macro messages.
    bool GetMacroValue(int id, CString& value);
    // Replays a value into a control; false when it does not answer.
    bool SetMacroValue(int id, const CString& value);
};

// A macro-recordable dialog that the user can resize; its size is kept in
// the settings (section "DialogSizes", a sub-section per key) and restored
// when it opens again, never smaller than its template.
class CMEResizeDialog : public CMEDialog {
    DECLARE_DYNAMIC(CMEResizeDialog)
public:
    CMEResizeDialog(UINT templateId, CWnd* parent = nullptr) : CMEDialog(templateId, parent) {}

    void SetSizeRegistryKey(const CString& key) { m_sizeKey = key; }
    const CString& GetSizeRegistryKey() const { return m_sizeKey; }

    BOOL OnInitDialog() override;

protected:
    void OnSize(UINT type, int width, int height) override;
    void OnDestroy() override;

private:
    CString m_sizeKey;
    int m_minWidth = 0;
    int m_minHeight = 0;
};
