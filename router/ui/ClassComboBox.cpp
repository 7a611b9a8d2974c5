/*
 * Fills a combo box from a clearance table so that an entry's position is also its class index.
 * The constructor and rebuild both go through fill, which replaces the shown items and entries_
 * together.
 */
#include "router/ui/ClassComboBox.h"

#include "router/board/ClearanceTable.h"

#include <QSignalBlocker>

#include <algorithm>

namespace marrowick::ui {

ClassComboBox::ClassComboBox(const board::ClearanceTable& table, QWidget* parent) : QComboBox(parent) {
    fill(table);
    if (count() > 1) setCurrentIndex(1);
}

void ClassComboBox::fill(const board::ClearanceTable& table) {
    // Clearing and refilling moves the current index, which listeners would otherwise take for a
    // choice of class.
    const QSignalBlocker quiet(this);
    clear();
    entries_.clear();
    for (int i = 0; i < table.classCount(); ++i) {
        const std::string* name = table.className(i);
        // A class without a name still gets an empty entry, which keeps positions equal to class
        // indices.
        entries_.push_back({name != nullptr ? *name : std::string(), i});
        addItem(QString::fromStdString(entries_.back().name));
    }
}

void ClassComboBox::rebuild(const board::ClearanceTable& table) {
    const int selected = currentIndex();
    fill(table);
    const QSignalBlocker quiet(this);
    // With 3 classes left, an old position 4 becomes 2. An empty table gives -1, which means no
    // selection.
    setCurrentIndex(std::min(std::max(selected, 0), count() - 1));
}

} // namespace marrowick::ui
