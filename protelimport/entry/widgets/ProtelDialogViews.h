#pragma once

#include "platform/mfc/WinTypes.h"

class CCreateProtelPcbDialog;
class CCreateProtelScmDialog;
class QWidget;

// The Qt views of the Protel readers' create-design dialogs: each shows its
// headless form as a modal dialog, loaded from the settings before and
// saved to them when the user accepts (IDOK or IDCANCEL).
int RunProtelPcbDialog(CCreateProtelPcbDialog& dialog, QWidget* parent = nullptr);
// OK with an offset that is not a whole number keeps the dialog open.
int RunProtelScmDialog(CCreateProtelScmDialog& dialog, QWidget* parent = nullptr);

// Makes the framework show the Protel dialogs this way, and every other
// dialog through the runner installed before. User-interface thread only.
void InstallProtelDialogViews(QWidget* parent = nullptr);
