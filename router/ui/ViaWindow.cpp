/*
 * Lists the board's via rules and lets the user show, add and remove via padstacks and rules,
 * while via types are edited in a secondary window. The constructor builds the buttons and the
 * rule list, and each button calls one public method. Methods that change the board first ask
 * rulesEditable, then check the selection or the typed input, and only then touch the library or
 * rule book. A row of the rule list is also the index of the rule in the rule book, so both must
 * keep the same order. Rule windows opened from here are remembered and closed on refresh and on
 * destruction.
 */
#include "router/ui/ViaWindow.h"

#include "router/board/NetClass.h"
#include "router/board/RouterBoard.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
#include "router/geometry/Circle.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/NumberField.h"
#include "router/ui/ViaPadstackPanel.h"
#include "router/ui/ViaRuleWindow.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace marrowick::ui {

namespace {

// Where opened windows stand, relative to this one.
constexpr int VIA_WINDOW_OFFSET = 40;
// Stands in for a radius text that cannot be parsed. It is in the user's unit, since it goes
// through userToBoard like a typed value.
constexpr double DEFAULT_VIA_RADIUS = 100.0;

// One handler shared by all windows of this class. It starts empty, and then addViaPadstack shows
// its own dialog.
ViaWindow::PadstackPanelHandler& padstackPanelHandler() {
    static ViaWindow::PadstackPanelHandler handler;
    return handler;
}

// Copies shared pointers of a concrete type into a vector of the base type that showObjectInfo
// takes, so the shown objects are shared rather than duplicated.
template <class Items>
std::vector<std::shared_ptr<const board::InfoPrintable>> viaWindowPrintables(const Items& items) {
    return {items.begin(), items.end()};
}

} // namespace

// Replaces the handler for later calls; an empty one brings the built-in dialog back.
void ViaWindow::setPadstackPanelHandler(PadstackPanelHandler handler) { padstackPanelHandler() = std::move(handler); }

// The rule list has to exist before refresh fills it, so that call comes after all widgets are
// built.
ViaWindow::ViaWindow(BoardWindow& boardWindow) : SettingsWindowBase(boardWindow, SecondaryWindowIndex::VIA) {
    setWindowTitle(text("via_title"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    auto* grid = new QGridLayout();
    int row = 0;
    // Adds a heading and a row of buttons below whatever the grid already holds. The first call
    // uses rows 0 and 1; the second puts a blank label in row 2, its heading in row 3 and its
    // buttons in row 4.
    auto section = [&](std::string_view heading,
                       std::initializer_list<std::pair<std::string_view, std::function<void()>>> buttons) {
        if (row > 0) grid->addWidget(new QLabel(QStringLiteral(" "), this), row++, 0);
        grid->addWidget(new QLabel(text(heading), this), row++, 0, 1, 4);
        int column = 0;
        for (const auto& [key, action] : buttons) {
            QPushButton* b = makeButton(key);
            grid->addWidget(b, row, column++);
            connect(b, &QPushButton::clicked, this, action);
        }
        ++row;
    };
    section("via_padstacks", {{"via_info", [this] { showPadstackInfo(); }},
                              {"via_add", [this] { addViaPadstack(); }},
                              {"via_remove", [this] { removeViaPadstack(); }}});
    section("via_types", {{"via_info", [this] { showViaTypeInfo(); }}, {"via_edit", [this] { editViaTypes(); }}});
    outer->addLayout(grid);
    outer->addWidget(new QLabel(text("via_rules"), this));
    ruleList_ = new QListWidget(this);
    ruleList_->setSelectionMode(QAbstractItemView::SingleSelection);
    ruleList_->setMinimumSize(200, 100);
    outer->addWidget(ruleList_);
    auto* ruleButtons = new QGridLayout();
    int column = 0;
    for (const auto& [key, action] : std::initializer_list<std::pair<std::string_view, std::function<void()>>>{
             {"via_info", [this] { showViaRuleInfo(); }},
             {"via_add", [this] { addViaRule(); }},
             {"via_edit", [this] { editViaRule(); }},
             {"via_remove", [this] { removeViaRule(); }}}) {
        // The keys repeat those of the sections above, so the second key is derived to tell the
        // rule buttons apart: via_add becomes via_add_rule_tip.
        QPushButton* b = makeButton(key, std::string(key) + "_rule_tip");
        ruleButtons->addWidget(b, 0, column++);
        connect(b, &QPushButton::clicked, this, action);
    }
    outer->addLayout(ruleButtons);
    refresh();
    adjustSize();
    watchBusy();
}

ViaWindow::~ViaWindow() { closeOpenedWindows(); }

// A QPointer turns null when its widget is destroyed, so windows that are already gone are
// skipped.
void ViaWindow::closeOpenedWindows() {
    for (const QPointer<QWidget>& window : openedInfoWindows_)
        if (window) window->close();
    openedInfoWindows_.clear();
}

void ViaWindow::adopt(QWidget* window) {
    if (window == nullptr) return;
    window->move(pos() + QPoint(VIA_WINDOW_OFFSET, VIA_WINDOW_OFFSET));
    openedInfoWindows_.emplace_back(window);
}

// Rebuilds the list in rule book order, which drops the selection. Without a board the list stays
// empty.
void ViaWindow::refresh() {
    ruleList_->clear();
    if (const board::RouterBoard* b = controller().getBoard())
        for (const board::ViaPolicyPtr& rule : b->rules().viaPolicies()) ruleList_->addItem(QString::fromStdString(rule->name()));
    closeOpenedWindows();
}

void ViaWindow::showPadstackInfo() {
    boardWindow().showObjectInfo(viaWindowPrintables(controller().getBoard()->library().viaPadstackArray()));
}

void ViaWindow::showViaTypeInfo() {
    boardWindow().showObjectInfo(viaWindowPrintables(controller().getBoard()->rules().viaTypes().types()));
}

// Without a selection currentRow is -1, and the range check makes the call do nothing.
void ViaWindow::showViaRuleInfo() {
    const int i = ruleList_->currentRow();
    const board::RuleBook& rules = controller().getBoard()->rules();
    if (i < 0 || i >= rules.viaPolicyCount()) return;
    boardWindow().showObjectInfo({rules.viaPolicies()[static_cast<std::size_t>(i)]});
}

void ViaWindow::editViaTypes() { boardWindow().showSecondaryWindow(indexOf(SecondaryWindowIndex::VIA_TYPE)); }

// Collects a name, a layer span and a radius per layer before it changes anything, so cancelling
// one of these questions leaves the library as it was. A via needs two layers to join, hence the
// early return on a single-layer board.
void ViaWindow::addViaPadstack() {
    if (!rulesEditable()) return;
    board::RouterBoard& b = *controller().getBoard();
    const board::LayerStructure& layers = b.layers();
    if (layers.layerCount() < 2) return;
    std::optional<QString> name = askText(text("padstack_name"));
    while (name && b.library().findViaPadstack(name->trimmed().toStdString())) name = askText(text("padstack_name_exists"));
    if (!name || name->trimmed().isEmpty()) return;
    // A board of two layers leaves no choice, so the span is 0 to 1 without asking.
    int first = 0;
    int last = 1;
    if (layers.layerCount() > 2) {
        QStringList names;
        for (int layer = 0; layer < layers.layerCount(); ++layer) names.push_back(QString::fromStdString(layers.layer(layer).name));
        // The last layer is not offered as the first one, because at least one layer must remain
        // below it for the next question.
        const std::optional<int> from = askChoice(text("padstack_first_layer"), names.mid(0, names.size() - 1));
        if (!from) return;
        const std::optional<int> to = askChoice(text("padstack_last_layer"), names.mid(*from + 1));
        if (!to) return;
        first = *from;
        // The second answer counts from the layer after the first one. With four layers and from =
        // 1 the choices are layers 2 and 3; picking the second gives to = 1 and last = 1 + 1 + 1 =
        // 3.
        last = *from + 1 + *to;
    }
    const std::optional<QString> radiusText = askText(text("padstack_radius"));
    if (!radiusText) return;
    // Cancelling the question ends the call above, but text that does not parse falls back to the
    // default radius.
    const std::optional<double> typedRadius = NumberField::parse(boardWindow().getLocale(), radiusText->toStdString());
    const double defaultRadius = typedRadius.value_or(DEFAULT_VIA_RADIUS);
    ViaPadstackPanel panel(first, last, defaultRadius, *this);
    if (padstackPanelHandler()) {
        padstackPanelHandler()(panel);
    } else {
        QDialog dialog(this);
        auto* layout = new QVBoxLayout(&dialog);
        // The panel lives on the stack and is only lent to the dialog for layout and display.
        panel.setParent(&dialog);
        layout->addWidget(&panel);
        auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
        connect(ok, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        layout->addWidget(ok);
        dialog.exec();
        layout->removeWidget(&panel);
        // A QDialog deletes its children when it is destroyed. The panel must be detached before
        // this block ends, or the dialog would delete an object on the stack.
        panel.setParent(nullptr);
    }
    // One entry per board layer; a null entry means the padstack has no shape on that layer.
    // Layers outside the chosen span stay null.
    std::vector<geometry::ConvexOutlinePtr> shapes(static_cast<std::size_t>(layers.layerCount()));
    bool anyShape = false;
    for (int i = 0; i < panel.fieldCount(); ++i) {
        const std::optional<double> typed =
            NumberField::parse(boardWindow().getLocale(), panel.field(i).text().toStdString());
        // A field that does not parse takes the default radius, whereas a typed 0 rounds to no
        // board units and leaves its layer without a shape.
        const int r = roundToBoardUnits(userToBoard(typed.value_or(defaultRadius)));
        if (r <= 0) continue;
        // Field i belongs to layer first + i, so with first = 1 the field 0 fills shapes[1].
        shapes[static_cast<std::size_t>(first + i)] = std::make_shared<geometry::Circle>(geometry::IntegerPoint(0, 0), r);
        anyShape = true;
    }
    if (!anyShape) return;
    // The padstack is first created in the general padstack list and then registered as a via
    // padstack, which is the list the info and remove buttons read.
    const designfile::PadstackPtr padstack = b.library().padstacks()->add(name->trimmed().toStdString(), std::move(shapes), true, true);
    b.library().addViaPadstack(padstack);
    boardWindow().refreshSecondaryWindows();
}

// Refuses to remove a padstack that a via type still uses and names the first such type in the
// status bar.
void ViaWindow::removeViaPadstack() {
    if (!rulesEditable()) return;
    board::RouterBoard& b = *controller().getBoard();
    // A copy of the list, so the chosen index and the reference taken from it below stay valid
    // while the library drops its own entry.
    const std::vector<designfile::PadstackPtr> padstacks = b.library().viaPadstackArray();
    QStringList names;
    for (const designfile::PadstackPtr& padstack : padstacks) names.push_back(QString::fromStdString(padstack->name()));
    const std::optional<int> chosen = askChoice(text("padstack_remove_which"), names);
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(padstacks.size())) return;
    const designfile::PadstackPtr& padstack = padstacks[static_cast<std::size_t>(*chosen)];
    for (const board::ViaTypePtr& type : b.rules().viaTypes().types()) {
        // Compares the pointers, so only a type that holds this very padstack blocks the removal,
        // not one with an equal name.
        if (type->getPadstack() == padstack) {
            boardWindow().boardStatusBar().setMessage(type->name() + " " + text("padstack_used").toStdString());
            return;
        }
    }
    b.library().removeViaPadstack(*padstack);
    boardWindow().refreshSecondaryWindows();
}

// Appends a policy made from nothing but the trimmed name; the refresh then brings it into the
// list as the last row.
void ViaWindow::addViaRule() {
    if (!rulesEditable()) return;
    const std::optional<QString> name = askText(text("via_rule_name"));
    if (!name || name->trimmed().isEmpty()) return;
    controller().getBoard()->rules().appendViaPolicy(std::make_shared<board::ViaPolicy>(name->trimmed().toStdString()));
    boardWindow().refreshSecondaryWindows();
}

// Does not ask rulesEditable, so the window also opens while rules are locked. The window is
// adopted before it is shown so that it appears at its final place.
QWidget* ViaWindow::editViaRule() {
    const int i = ruleList_->currentRow();
    const board::RuleBook& rules = controller().getBoard()->rules();
    if (i < 0 || i >= rules.viaPolicyCount()) return nullptr;
    auto* window = new ViaRuleWindow(rules.viaPolicies()[static_cast<std::size_t>(i)], boardWindow());
    adopt(window);
    window->show();
    return window;
}

void ViaWindow::removeViaRule() {
    if (!rulesEditable()) return;
    const int i = ruleList_->currentRow();
    board::RuleBook& rules = controller().getBoard()->rules();
    if (i < 0 || i >= rules.viaPolicyCount()) return;
    // Holds its own shared pointer, so the rule outlives its removal from the rule book until this
    // method returns.
    const board::ViaPolicyPtr rule = rules.viaPolicies()[static_cast<std::size_t>(i)];
    // A class that names the rule would name a rule the saved design no
    // longer declares.
    for (const board::NetClassPtr& netClass : rules.netClasses().classes()) {
        if (netClass->viaPolicy() == rule) {
            boardWindow().boardStatusBar().setMessage(text("via_rule_used").toStdString() + " " + netClass->name());
            return;
        }
    }
    // The user is asked only once it is certain that no net class uses the rule.
    if (!ask(format("via_rule_remove_rule_question", {rule->name()}))) return;
    rules.removeViaPolicy(*rule);
    // takeItem hands the item over to the caller, who must delete it. Taking out the same row
    // keeps list and rule book aligned: the rules after it move up by one in both.
    delete ruleList_->takeItem(i);
}

} // namespace marrowick::ui
