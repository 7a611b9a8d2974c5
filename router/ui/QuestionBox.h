#pragma once

#include <QString>

class QWidget;

namespace marrowick::ui {

// A modal yes/no question with the question icon and no title. True exactly
// when the user chose Yes: a box closed without an answer counts as No, so
// that no work is dropped on a dismissed question.
bool askYesNo(QWidget* parent, const QString& question);

} // namespace marrowick::ui
