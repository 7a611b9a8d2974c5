#pragma once

#include "platform/stannard/CYesNoAllNo.h"

#include <QMessageBox>

// The confirmation of CYesNoAllNo as a Qt dialog with its five buttons.
class QtYesNoAllNo : public QMessageBox {
public:
    QtYesNoAllNo(const CString& text, const CString& caption, QWidget* parent = nullptr);
    // The CYesNoAllNo answer of the button pressed (IDCANCEL when closed).
    int Answer() const;

    // Makes every CYesNoAllNo ask through this dialog.
    static void Install();
};
