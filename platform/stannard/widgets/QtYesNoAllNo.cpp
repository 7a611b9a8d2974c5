/*
 * Asks a question with five buttons and turns the button pressed into the answer number of
 * CYesNoAllNo. Install hands CYesNoAllNo a function that builds a dialog, runs it modally and
 * reads its answer once it has closed.
 */
#include "platform/stannard/widgets/QtYesNoAllNo.h"

#include <QAbstractButton>

QtYesNoAllNo::QtYesNoAllNo(const CString& text, const CString& caption, QWidget* parent) : QMessageBox(parent) {
    setWindowTitle(QString::fromStdString(caption.str()));
    setText(QString::fromStdString(text.str()));
    setIcon(QMessageBox::Question);
    setStandardButtons(QMessageBox::Yes | QMessageBox::YesToAll | QMessageBox::No | QMessageBox::NoToAll |
                       QMessageBox::Cancel);
    // Enter means No, so a stray key press does not confirm. Escape and the close button count as
    // Cancel.
    setDefaultButton(QMessageBox::No);
    setEscapeButton(QMessageBox::Cancel);
}

int QtYesNoAllNo::Answer() const {
    switch (standardButton(clickedButton())) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::YesToAll: return CYesNoAllNo::IDYESTOALL;
    case QMessageBox::No: return IDNO;
    case QMessageBox::NoToAll: return CYesNoAllNo::IDNOTOALL;
    // Also covers a dialog without a clicked button, for which standardButton gives NoButton.
    default: return IDCANCEL;
    }
}

void QtYesNoAllNo::Install() {
    CYesNoAllNo::SetAnswerer([](const CString& text, const CString& caption) {
        QtYesNoAllNo dialog(text, caption);
        dialog.exec();
        return dialog.Answer();
    });
}
