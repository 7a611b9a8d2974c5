/*
 * Keeps each library name once so that an item's data word can be a small index, and decides when
 * a matched item must wait for the timer.
 */
#include "librarybasics/controls/ControlItems.h"

#include "platform/bexhale/CMacroStore.h"

int LibraryNames::Add(const CString& library) {
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i].CompareNoCase(library.str()) == 0) return static_cast<int>(i);
    m_names.push_back(library);
    return static_cast<int>(m_names.size()) - 1;
}

CString LibraryNames::Get(LRESULT data) const {
    if (data < 0 || data >= static_cast<LRESULT>(m_names.size())) return CString();
    return m_names[static_cast<std::size_t>(data)];
}

bool DeferMatchedItem(bool backgroundFill, int chunkSize, int matchedCount) {
    // With a chunk size of 200, matches 1 to 199 go in at once and the 200th is the first to wait.
    return backgroundFill && chunkSize != 0 && !CMacroStore::m_theReplayMacro && matchedCount >= chunkSize;
}
