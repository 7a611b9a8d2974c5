#pragma once

#include "router/ui/ListEntryModel.h"

#include <memory>
#include <string>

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

} // namespace marrowick::ui
