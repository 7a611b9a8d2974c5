/*
 * Keeps a list of borrowed string tables and searches it by id. A mutex guards the list itself,
 * not the arrays or texts it points to, so a table must stay alive until it is unregistered.
 */
#include "platform/mfc/StringTable.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Table {
    const StringResource* entries;
    std::size_t count;
};

std::mutex& TablesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Table>& Tables() {
    static std::vector<Table> tables;
    return tables;
}

} // namespace

void RegisterStringTable(const StringResource* table, std::size_t count) {
    std::lock_guard lock(TablesMutex());
    Tables().push_back({table, count});
}

void UnregisterStringTable(const StringResource* table) {
    std::lock_guard lock(TablesMutex());
    auto& tables = Tables();
    // Matches by array address, so a table that was registered twice loses both entries.
    tables.erase(std::remove_if(tables.begin(), tables.end(),
                                [table](const Table& t) { return t.entries == table; }),
                 tables.end());
}

const char* FindStringResource(UINT id) {
    std::lock_guard lock(TablesMutex());
    // Tables are searched in the order of registration, and the first match wins when two share an
    // id. The result points into the table and is not a copy.
    for (const Table& table : Tables())
        for (std::size_t i = 0; i < table.count; ++i)
            if (table.entries[i].id == id) return table.entries[i].text;
    return nullptr;
}

CString LoadStringResource(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}
