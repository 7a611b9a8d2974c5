#pragma once

#include <QTextBrowser>
#include <QWidget>

class QHelpEngine;

namespace marrowick::ui {

// The help window: the contents tree beside the page browser. Pages come
// from the help collection of the engine.
class HelpViewer final : public QWidget {
public:
    // The title is the start page's title.
    explicit HelpViewer(QHelpEngine& engine, QWidget* parent = nullptr);

    // Shows the page and brings the window to the front.
    void showPage(const QUrl& url);
    QTextBrowser& browser() const { return *browser_; }
    QWidget& contentsTree() const;

private:
    QHelpEngine& engine_;
    QTextBrowser* browser_ = nullptr;
};

} // namespace marrowick::ui
