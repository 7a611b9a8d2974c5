/*
 * Shows a message box, waits until it closes and compares the clicked button with Yes; No is both
 * default and escape button.
 */
#include "router/ui/QuestionBox.h"

#include <QMessageBox>

namespace marrowick::ui {

bool askYesNo(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, QString(), question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

} // namespace marrowick::ui
