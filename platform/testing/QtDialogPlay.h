#pragma once
// Runs a dialog as a modal Qt dialog on the offscreen platform and plays the
// given actions on its view once it shows; should an action miss, the dialog
// is cancelled after five seconds rather than left open. Answers the
// dialog's result; shown tells whether the view came up. For widgets test
// programs that link platform_mfc_widgets.

#include "platform/mfc/widgets/QtDialogView.h"
#include "platform/testing/OffscreenApplication.h"

#include <QApplication>
#include <QTimer>

#include <functional>

inline INT_PTR PlayDialogInQtView(CDialog& dialog, const std::function<void(QtDialogView&)>& actions, bool& shown) {
    OffscreenApplication();
    CDialog::Runner previous = CDialog::SetRunner(nullptr);
    InstallQtDialogRunner();
    QTimer::singleShot(0, [&] {
        auto* view = dynamic_cast<QtDialogView*>(QApplication::activeModalWidget());
        if (!view) return;
        shown = true;
        actions(*view);
    });
    QTimer::singleShot(5000, [] {
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
    });
    const INT_PTR result = dialog.DoModal();
    CDialog::SetRunner(std::move(previous));
    return result;
}
