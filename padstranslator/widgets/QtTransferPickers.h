#pragma once

class QWidget;

// Shows the transfer dialog's pickers as Qt dialogs: the class library's
// file dialog and the suite's folder chooser. Needs a QApplication.
void InstallQtTransferPickers(QWidget* parent = nullptr);

// For one interactive export: with a GUI application, every window the
// export needs (the transfer dialog and its pickers) that no front end has
// installed is shown through Qt until the scope ends; without one nothing
// changes and the dialog is cancelled.
class QtTransferWindows {
public:
    QtTransferWindows();
    ~QtTransferWindows();
    QtTransferWindows(const QtTransferWindows&) = delete;
    QtTransferWindows& operator=(const QtTransferWindows&) = delete;

private:
    bool m_dialogs = false;
    bool m_files = false;
    bool m_folders = false;
};
