/*
 * Hides a secondary window together with its board window and later restores its earlier state.
 */
#include "router/ui/AppDialogBase.h"

namespace marrowick::ui {

AppDialogBase::AppDialogBase(QWidget* parent) : QWidget(parent, Qt::Tool) {}

void AppDialogBase::hideRememberingVisibility() {
    // Must be read before hide(), after which isVisible() is false.
    wasVisible_ = isVisible();
    hide();
}

void AppDialogBase::showIfWasVisible() { setVisible(wasVisible_); }

} // namespace marrowick::ui
