/*
 * Shows a small window of text lines during loading and puts an optional yes/no question to the
 * user. The window returned by show lives as long as the caller keeps the pointer.
 */
#include "router/ui/LoadingWindow.h"

#include "router/ui/QuestionBox.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

#include <memory>

namespace marrowick::ui {

LoadingWindow::LoadingWindow(const std::vector<std::string>& lines) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setVerticalSpacing(40);
    int row = 0;
    for (const std::string& line : lines) layout->addWidget(new QLabel(QString::fromStdString(line), this), row++, 0);
    adjustSize();
    move(500, 400);
}

std::unique_ptr<LoadingWindow> LoadingWindow::show(const std::string& text) {
    auto window = std::make_unique<LoadingWindow>(std::vector<std::string>{text});
    window->setWindowTitle(QString::fromStdString(text));
    // The qualified call is needed because the static show(text) hides the inherited show().
    window->QWidget::show();
    // The frame appears before the event thread is busy loading.
    QCoreApplication::processEvents();
    return window;
}

bool LoadingWindow::confirm(const std::optional<std::string>& question) {
    // No question means there is nothing to refuse.
    if (!question) return true;
    return askYesNo(nullptr, QString::fromStdString(*question));
}

} // namespace marrowick::ui
