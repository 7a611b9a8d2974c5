#pragma once

class QWidget;

// Makes CFileDialog::DoModal show a modal Qt file dialog from now on: the
// filter's entries become its name filters, an open dialog with multiple
// selection takes several existing files, a save dialog asks before it
// replaces a file when the options say so. Needs a QApplication.
void InstallQtFileDialogRunner(QWidget* parent = nullptr);
