#pragma once

#include "platform/mfc/CString.h"

#include <cstddef>

// String tables of the libraries: each library registers its table while it is
// loaded, and CString::LoadString finds a text by its id in any of them.
struct StringResource {
    UINT id;
    const char* text;
};

void RegisterStringTable(const StringResource* table, std::size_t count);
void UnregisterStringTable(const StringResource* table);

// The text of an id, null when no loaded table has it.
const char* FindStringResource(UINT id);

// The text of an id, empty when unknown.
CString LoadStringResource(UINT id);

// Registers a table for the lifetime of a static object of the library, so
// the table leaves with the library when it is unloaded.
class StringTableRegistration {
public:
    template <std::size_t N>
    explicit StringTableRegistration(const StringResource (&table)[N]) : m_table(table) {
        RegisterStringTable(table, N);
    }
    ~StringTableRegistration() { UnregisterStringTable(m_table); }
    StringTableRegistration(const StringTableRegistration&) = delete;
    StringTableRegistration& operator=(const StringTableRegistration&) = delete;

private:
    const StringResource* m_table;
};
