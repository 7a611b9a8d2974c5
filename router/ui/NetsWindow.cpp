/*
 * Lists the nets in sorted order and runs two actions on the selected rows. Both actions turn the
 * rows into net numbers first and do nothing without a selection or a board. A class change goes
 * through assignNetClass and ends with a refresh of the secondary windows; the air line filter
 * only sets flags in the controller and asks for a repaint.
 */
#include "router/ui/NetsWindow.h"

#include "router/board/Net.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/NetClassChange.h"
#include "router/ui/BoardCanvas.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ListWindowTexts.h"
#include "router/ui/RecordListEntry.h"

#include <QInputDialog>
#include <QPushButton>

#include <algorithm>

namespace marrowick::ui {

using NetListEntry = RecordListEntry<board::Net>;

NetsWindow::NetsWindow(BoardWindow& boardWindow)
    : BoardItemListWindow(boardWindow, SecondaryWindowIndex::NETS, "nets") {
    QWidget* netClass = makeButton("net_class");
    QWidget* airLines = makeButton("air_lines");
    connect(static_cast<QPushButton*>(netClass), &QPushButton::clicked, this, [this] { changeNetClassOfSelection(); });
    connect(static_cast<QPushButton*>(airLines), &QPushButton::clicked, this, [this] { filterAirLinesOfSelection(); });
    addButtonRow(netClass, airLines);
    // The dialog returns the chosen text, which is turned back into its position in names; of two
    // equal names the first one counts.
    classChooser_ = [this](const std::vector<std::string>& names) -> std::optional<int> {
        QStringList items;
        for (const std::string& name : names) items << QString::fromStdString(name);
        bool ok = false;
        const QString chosen = QInputDialog::getItem(this, listQText(locale(), "net_class"),
                                                     listQText(locale(), "net_class_question"), items, 0, false, &ok);
        if (!ok) return std::nullopt;
        return static_cast<int>(items.indexOf(chosen));
    };
}

void NetsWindow::fill(const board::RouterBoard& board) {
    const board::NetTable& table = board.rules().netTable();
    std::vector<std::shared_ptr<const board::Net>> sorted;
    sorted.reserve(static_cast<std::size_t>(table.count()));
    // Net numbers run from 1 up to and including count(); a number without a net is skipped.
    for (int i = 1; i <= table.count(); ++i)
        if (const board::Net* net = table.getNet(i)) sorted.push_back(net->shared_from_this());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->compareTo(*b) < 0; });
    for (auto& net : sorted) addEntry(std::make_shared<NetListEntry>(std::move(net)));
}

// The cast holds because fill adds only NetListEntry objects.
std::vector<int> NetsWindow::selectedNets() const {
    std::vector<int> nets;
    for (int row : selectedIndices())
        nets.push_back(static_cast<const NetListEntry&>(*model().entry(row)).record()->netNumber());
    return nets;
}

// Works on the entries it is given, not on the current selection as selectedNets does.
board::ItemSet NetsWindow::collectItems(const std::vector<ListEntryPtr>& entries,
                                        const board::RouterBoard& board) const {
    std::vector<int> nets;
    for (const ListEntryPtr& entry : entries)
        nets.push_back(static_cast<const NetListEntry&>(*entry).record()->netNumber());
    return itemsOfNets(board, nets);
}

// A busy controller is reported before the dialog opens, so the user does not choose in vain;
// assignNetClass can still refuse afterwards.
void NetsWindow::changeNetClassOfSelection() {
    const std::vector<int> nets = selectedNets();
    interaction::BoardController& c = controller();
    if (nets.empty() || c.getBoard() == nullptr) return;
    if (c.isBusy()) {
        reportBusy();
        return;
    }
    // This is a copy, so the position the chooser returns still fits these classes even if the
    // rule book's own list changes while the dialog is open.
    const std::vector<board::NetClassPtr> classes = c.getBoard()->rules().netClasses().classes();
    std::vector<std::string> names;
    for (const board::NetClassPtr& netClass : classes) names.push_back(netClass->name());
    const std::optional<int> chosen = classChooser_(names);
    // The chooser can be replaced, and indexOf gives -1 for a text it does not find, so the
    // position is checked before it is used.
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(classes.size())) return;
    // The worker may have started while the dialog was open.
    if (!interaction::assignNetClass(c, nets, classes[static_cast<std::size_t>(*chosen)])) {
        reportBusy();
        return;
    }
    // Other lists can depend on a net's class, as the length breaches do through its limits.
    boardWindow().refreshSecondaryWindows();
}

// All nets are filtered out first, then the selected ones are let in again, which replaces an
// earlier filter. With five nets and 2 and 4 selected, the air lines of 1, 3 and 5 are hidden.
void NetsWindow::filterAirLinesOfSelection() {
    const std::vector<int> nets = selectedNets();
    interaction::BoardController& c = controller();
    if (nets.empty() || c.getBoard() == nullptr) return;
    const int count = c.getBoard()->rules().netTable().count();
    for (int net = 1; net <= count; ++net) c.setRatsNestFilter(true, net);
    for (int net : nets) c.setRatsNestFilter(false, net);
    boardWindow().requestRepaint();
}

} // namespace marrowick::ui
