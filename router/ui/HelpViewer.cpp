/*
 * Builds the help window from the engine's contents tree and a text browser that fetches
 * collection pages through the engine. A page arrives either from showPage or from a click in the
 * tree; both set the browser's source, and the window title follows the page's title. The engine
 * must outlive the window, which keeps a reference to it.
 */
#include "router/ui/HelpViewer.h"

#include <QHBoxLayout>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QSplitter>

namespace marrowick::ui {

namespace {

// A browser that reads its pages and their images from the collection.
class HelpPageBrowser final : public QTextBrowser {
public:
    HelpPageBrowser(QHelpEngine& engine, QWidget* parent) : QTextBrowser(parent), engine_(engine) {}

    // Addresses with the qthelp scheme are answered with the file's bytes from the collection; the
    // base class handles the rest.
    QVariant loadResource(int type, const QUrl& name) override {
        if (name.scheme() == QLatin1String("qthelp")) return engine_.fileData(name);
        return QTextBrowser::loadResource(type, name);
    }

private:
    QHelpEngine& engine_;
};

} // namespace

HelpViewer::HelpViewer(QHelpEngine& engine, QWidget* parent) : QWidget(parent, Qt::Window), engine_(engine) {
    setObjectName("help_viewer");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    // The engine hands out this tree, but adding it to the splitter makes it a child of this
    // window, so it is deleted with the window.
    QHelpContentWidget* contents = engine_.contentWidget();
    contents->setObjectName("help_contents");
    splitter->addWidget(contents);
    browser_ = new HelpPageBrowser(engine_, splitter);
    browser_->setObjectName("help_page");
    // Links leave the collection only through the user's own browser.
    browser_->setOpenExternalLinks(false);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 3);
    layout->addWidget(splitter);
    connect(contents, &QHelpContentWidget::linkActivated, this, [this](const QUrl& url) { browser_->setSource(url); });
    // Following a link inside a page also changes the source, so the title keeps up without
    // showPage.
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this] { setWindowTitle(browser_->documentTitle()); });
    resize(800, 550);
}

QWidget& HelpViewer::contentsTree() const { return *engine_.contentWidget(); }

void HelpViewer::showPage(const QUrl& url) {
    browser_->setSource(url);
    setWindowTitle(browser_->documentTitle());
    show();
    raise();
    activateWindow();
}

} // namespace marrowick::ui
