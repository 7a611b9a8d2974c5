/*
 * Builds the about window once, in its constructor: the texts are looked up for the given locale
 * and stacked as labels in one column.
 */
#include "router/ui/AboutWindow.h"

#include "router/ui/MenuTexts.h"

#include <QGridLayout>
#include <QLabel>

namespace marrowick::ui {

AboutWindow::AboutWindow(const board::Locale& locale, QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("about_window");
    setWindowTitle(menuQText(locale, "about_title"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    // The second line joins the program's version with qVersion(), which names the Qt library in
    // use at run time.
    const QStringList lines = {
        menuQText(locale, "about_line1"),
        menuQText(locale, "about_line2") + " " + VERSION + ", Qt " + qVersion(),
        menuQText(locale, "about_line3"),
        menuQText(locale, "about_line4"),
        menuQText(locale, "about_line5"),
    };
    for (int row = 0; row < lines.size(); ++row) layout->addWidget(new QLabel(lines[row], this), row, 0);
    adjustSize();
}

} // namespace marrowick::ui
