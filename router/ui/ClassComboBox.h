#pragma once

#include <QComboBox>

#include <cstdint>
#include <string>
#include <vector>

namespace marrowick::board {
class ClearanceTable;
}

namespace marrowick::ui {

struct ClassComboEntry {
    std::string name;
    std::int32_t classIndex = 0;
};

// The clearance classes in class order, shown by name; class 1 is selected
// when built.
class ClassComboBox final : public QComboBox {
public:
    explicit ClassComboBox(const board::ClearanceTable& table, QWidget* parent = nullptr);

    // The entries again from the table; the selected position stays, limited
    // to the new last entry.
    void rebuild(const board::ClearanceTable& table);
    int entryCount() const { return static_cast<int>(entries_.size()); }
    int selectedIndex() const { return currentIndex(); }
    const std::vector<ClassComboEntry>& entries() const { return entries_; }

private:
    void fill(const board::ClearanceTable& table);

    std::vector<ClassComboEntry> entries_;
};

} // namespace marrowick::ui
