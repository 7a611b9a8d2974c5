#pragma once

#include "platform/mfc/CDialog.h"

#include <QDialog>

class QTimer;

// A dialog shown as a modal Qt dialog: one widget per control, in rows by
// the controls' places in the template (Qt layouts, so that the window can
// grow), each mirroring its control and turning the user's actions into the
// control's notifications. Every mouse and key event passes the dialog's
// PreTranslateMessage first and last. The dialog must be open (Open) while
// the view lives; each widget is named "control_<id>". User-interface
// thread only.
class QtDialogView : public QDialog {
public:
    explicit QtDialogView(CDialog& dialog, QWidget* parent = nullptr);
    ~QtDialogView() override;

    // The widget of a control; null when there is none.
    QWidget* ControlWidget(int id) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void reject() override;

private:
    QWidget* MakeWidget(const CDialog::Item& item);
    void FinishIfEnded();

    CDialog& m_dialog;
    QTimer* m_endCheck;
    std::vector<std::pair<int, QWidget*>> m_widgets;
};

// Runs a dialog as a modal Qt dialog: opened, shown until it ends, closed;
// IDOK or IDCANCEL (-1 without a template).
INT_PTR RunDialogModal(CDialog& dialog, QWidget* parent = nullptr);

// Makes CDialog::DoModal show dialogs this way from now on.
void InstallQtDialogRunner(QWidget* parent = nullptr);
