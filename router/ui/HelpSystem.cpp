/*
 * Keeps one help engine, its viewer window and a context help filter in a single process-wide
 * state, and finds pages by text keys stored on widgets. init must succeed before a page can be
 * shown; it fills the three together, and closeHelp empties them together. A key travels from
 * registerKey into a widget property, is found again by keyOf on a help key press or a context
 * help click, and goes to showTopic, which asks the engine for the page and hands its address to
 * the viewer.
 */
#include "router/ui/HelpSystem.h"

#include "router/ui/HelpTopics.h"
#include "router/ui/HelpViewer.h"

#include <QApplication>
#include <QHelpEngine>
#include <QHelpLink>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>

#include <iostream>

namespace marrowick::ui {

namespace {

// Marks the shortcut that registerKey adds, so that a later call for the same widget finds it and
// adds no second one.
constexpr const char* HELP_SHORTCUT_NAME = "help_key";

// The next mouse press on a widget shows that widget's topic; Escape ends
// the mode. It watches the whole application while active.
class ContextHelpFilter final : public QObject {
public:
    void start() {
        // Override cursors form a stack, so each one set needs exactly one restore. A second start
        // without this check would leave the help cursor standing after stop.
        if (active_) return;
        active_ = true;
        qApp->installEventFilter(this);
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    }
    void stop() {
        if (!active_) return;
        active_ = false;
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
    bool active() const { return active_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        // An application-wide filter also sees events for objects that are not widgets, such as
        // the native window a click arrives at first. They pass through, so that the click still
        // reaches its widget and can be caught there.
        if (widget == nullptr) return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            stop();
            return true;
        }
        if (event->type() != QEvent::MouseButtonPress) return false;
        // The mode ends before any page is shown, so the viewer opens with the normal cursor and
        // its own clicks are not caught.
        stop();
        const std::optional<std::string> key = HelpSystem::keyOf(widget);
        // Falls back to the start page in two cases: no key on the widget or its parents, or a key
        // without a page. Returning true afterwards keeps the press from the widget, so asking
        // about a button does not press it.
        if (!key || !HelpSystem::showTopic(*key)) HelpSystem::showContents();
        return true;
    }

private:
    bool active_ = false;
};

struct HelpState {
    std::filesystem::path folder;
    // The engine is a child of the application object; the guarded pointer turns null if the
    // engine is deleted from there.
    QPointer<QHelpEngine> engine;
    HelpViewer* viewer = nullptr;
    ContextHelpFilter* contextHelp = nullptr;
    bool closeRoutineAdded = false;
};

HelpState& helpState() {
    static HelpState state;
    return state;
}

// Runs while the application object is still there.
void closeHelp() {
    HelpState& state = helpState();
    // Stopping first takes the filter off and restores the cursor, which deleting the object alone
    // would not do. The viewer then goes before the engine because it holds a reference to it.
    // Each step accepts null, so closing twice or before any init does nothing.
    if (state.contextHelp) state.contextHelp->stop();
    delete state.contextHelp;
    state.contextHelp = nullptr;
    delete state.viewer;
    state.viewer = nullptr;
    delete state.engine.data();
    state.engine = nullptr;
}

QString helpQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Read when init looks for a collection; help that is already open stays with the one it has.
void HelpSystem::setCollectionFolder(std::filesystem::path folder) { helpState().folder = std::move(folder); }

// With no folder set and a German locale this gives "help/marrowick_de.qhc" beside the program;
// every other language gets the "en" file.
std::filesystem::path HelpSystem::collectionFile(const board::Locale& locale) {
    std::filesystem::path folder = helpState().folder;
    if (folder.empty()) folder = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "help";
    const char* language = locale.language() == board::Language::GERMAN ? "de" : "en";
    return folder / ("marrowick_" + std::string(language) + ".qhc");
}

bool HelpSystem::init(const board::Locale& locale) {
    HelpState& state = helpState();
    if (state.engine) return true;
    const std::filesystem::path file = collectionFile(locale);
    // The error code overload does not throw: a path that cannot be examined counts as not found.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        std::cout << "marrowick: help collection not found: " << file.string() << std::endl;
        return false;
    }
    auto* engine = new QHelpEngine(QString::fromStdString(file.string()), qApp);
    // The installed collection is never written.
    engine->setReadOnly(true);
    // Setting up is not enough: the start page must be registered too, here under
    // "marrowick.contents", since showContents ignores a failed lookup and is the fallback of
    // context help.
    if (!engine->setupData() ||
        engine->documentsForIdentifier(helpQString(std::string(HELP_KEY_PREFIX) + std::string(HELP_START_ID)))
            .isEmpty()) {
        std::cout << "marrowick: help collection cannot be read: " << file.string() << std::endl;
        delete engine;
        return false;
    }
    // The state is filled only after both checks, so a failed init leaves it empty and a later
    // call tries again.
    state.engine = engine;
    state.viewer = new HelpViewer(*engine);
    state.contextHelp = new ContextHelpFilter;
    // The routine stays registered across a reset, so the flag keeps the next init from adding it
    // again.
    if (!state.closeRoutineAdded) {
        qAddPostRoutine(closeHelp);
        state.closeRoutineAdded = true;
    }
    return true;
}

bool HelpSystem::available() { return !helpState().engine.isNull(); }

void HelpSystem::reset() { closeHelp(); }

HelpViewer* HelpSystem::viewer() { return helpState().viewer; }

void HelpSystem::showContents() {
    showTopic(std::string(HELP_KEY_PREFIX) + std::string(HELP_START_ID));
}

bool HelpSystem::showTopic(std::string_view key) {
    HelpState& state = helpState();
    if (!state.engine) return false;
    const QList<QHelpLink> links = state.engine->documentsForIdentifier(helpQString(key));
    if (links.isEmpty()) return false;
    // The first link wins when several pages share a key. The engine check above covers the viewer
    // too, as init sets both.
    state.viewer->showPage(links.first().url);
    return true;
}

void HelpSystem::startContextHelp() {
    if (helpState().contextHelp) helpState().contextHelp->start();
}

bool HelpSystem::contextHelpActive() { return helpState().contextHelp && helpState().contextHelp->active(); }

void HelpSystem::registerKey(QWidget& widget, const std::string& key, bool helpKey) {
    widget.setProperty(HELP_KEY_PROPERTY, QString::fromStdString(key));
    // Only direct children count, because a nested widget may carry a shortcut of the same name
    // for its own key. Registering again merely replaces the key; passing false for helpKey does
    // not remove an existing shortcut.
    if (!helpKey || widget.findChild<QShortcut*>(HELP_SHORTCUT_NAME, Qt::FindDirectChildrenOnly)) return;
    auto* shortcut = new QShortcut(QKeySequence::HelpContents, &widget);
    shortcut->setObjectName(HELP_SHORTCUT_NAME);
    // The shortcut works while the focus is in the widget or one of its children.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QWidget* owner = &widget;
    // The key is looked up when pressed: it follows the interaction.
    QObject::connect(shortcut, &QShortcut::activated, owner, [owner] {
        if (const std::optional<std::string> key = keyOf(owner)) showTopic(*key);
    });
}

// Walks from the widget up through its parents, and the nearest key wins. A key set to an empty
// text still counts as registered and ends the walk.
std::optional<std::string> HelpSystem::keyOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant key = w->property(HELP_KEY_PROPERTY);
        if (key.isValid()) return key.toString().toStdString();
    }
    return std::nullopt;
}

} // namespace marrowick::ui
