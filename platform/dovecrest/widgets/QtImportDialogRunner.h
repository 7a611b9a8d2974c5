#pragma once

#include "platform/mfc/WinTypes.h"

class CImportDialog;
class QWidget;

// Shows a framework dialog as a modal Qt dialog (its title from the string
// table, OK and Cancel): the values are loaded from the settings before and
// saved back when the user accepts. IDOK or IDCANCEL.
int RunImportDialogModal(CImportDialog& dialog, QWidget* parent = nullptr);

// Makes the framework show its dialogs this way from now on. Needs a
// QApplication; used on the user-interface thread.
void InstallQtImportDialogRunner(QWidget* parent = nullptr);
