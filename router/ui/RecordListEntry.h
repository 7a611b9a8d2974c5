#pragma once

#include "router/ui/ListEntryModel.h"

#include "router/designfile/records/CaseInsensitive.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace marrowick::ui {

// A list entry that is a board record itself (a padstack, package,
// component or net): its text is the record's name and it describes itself
// as the record does.
template <class Record>
class RecordListEntry final : public ListEntry {
public:
    explicit RecordListEntry(std::shared_ptr<const Record> record) : record_(std::move(record)) {}

    const std::shared_ptr<const Record>& record() const { return record_; }
    std::string text() const override { return record_->toString(); }
    void printInfo(board::InfoOutput& output, const board::Locale& locale) const override {
        record_->printInfo(output, locale);
    }

private:
    std::shared_ptr<const Record> record_;
};

// The records 1 .. count of a library collection, ordered by name with case
// ignored (records of equal names keep their numbers' order).
template <class Collection>
auto libraryRecordsByName(const Collection& collection) {
    std::vector<decltype(collection.get(1))> sorted;
    for (int i = 1; i <= collection.count(); ++i)
        if (auto record = collection.get(i)) sorted.push_back(std::move(record));
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return designfile::CaseInsensitive::compare(a->name(), b->name()) < 0;
    });
    return sorted;
}

} // namespace marrowick::ui
