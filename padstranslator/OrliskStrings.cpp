/*
 * Holds the translator's texts by id and hands them to the platform's string table, where
 * LoadString and the error reports look them up. The plug-in takes the raw table through
 * OrliskStringTable and manages its registration itself, while programs that link the writers
 * directly call RegisterOrliskStrings.
 */
#include "padstranslator/OrliskStrings.h"

namespace {

// Extensions are stored without a dot, since callers add it. The number after a percent sign
// selects the argument, whatever its place in the text: with arguments A and B the missing-file
// text reads "File B from A cannot be found."
const StringResource kStrings[] = {
    {IDS_ALL_FILES, "All Files"},
    {IDS_NO_FILES_SELECTED, "No Files Selected"},
    {IDS_MULTIPLE_SELECTED, "Multiple Libraries Selected"},
    {IDS_PART_ASCII_FILTER, "Component Library Ascii (*.p)"},
    {IDS_PART_ASCII_EXT, "p"},
    {IDS_DECAL_ASCII_FILTER, "Pcb Symbol Library Ascii (*.d)"},
    {IDS_DECAL_ASCII_EXT, "d"},
    {IDS_CAE_ASCII_FILTER, "Scm Symbol Library Ascii (*.c)"},
    {IDS_CAE_ASCII_EXT, "c"},
    {IDS_PCB_ASCII_FILTER, "Pcb Design Ascii (*.asc)"},
    {IDS_PCB_ASCII_EXT, "asc"},
    {IDS_SCM_ASCII_FILTER, "Scm Design Ascii (*.txt)"},
    {IDS_SCM_ASCII_EXT, "txt"},
    {IDS_COMPONENT_LIBRARY_FILTER, "Component Library (*.cml)"},
    {IDS_COMPONENT_LIBRARY_EXT, "cml"},
    {IDS_PCB_SYMBOL_LIBRARY_FILTER, "Pcb Symbol Library (*.psl)"},
    {IDS_PCB_SYMBOL_LIBRARY_EXT, "psl"},
    {IDS_SCM_SYMBOL_LIBRARY_FILTER, "Scm Symbol Library (*.ssl)"},
    {IDS_SCM_SYMBOL_LIBRARY_EXT, "ssl"},
    {IDS_PCB_DESIGN_FILTER, "Pcb Design (*.pcb)"},
    {IDS_PCB_DESIGN_EXT, "pcb"},
    {IDS_SCM_DESIGN_FILTER, "Scm Design (*.sch)"},
    {IDS_SCM_DESIGN_EXT, "sch"},
    {IDS_SOURCE_LIBRARY_FILES, "Source Library Files"},
    {IDS_SOURCE_DESIGN_FILES, "Source Design Files"},
    {IDS_TARGET_ASCII_FILES, "Target Ascii Files"},
    {IDS_EXPORTING, "Exporting"},
    {IDS_SOURCE_PROJECT_FILES, "Source Project Files"},
    {IDS_PROJECT_FILTER, "Projects (*.prj)"},
    {IDS_PROJECT_EXT, "prj"},
    {IDS_VIA_STYLE_NAME, "ViaStyle%1!d!"},
    {IDS_PROJECT_FILE_MISSING, "File %2 from %1 cannot be found."},
    {IDS_SOURCE_OPEN_FAILED, "The source %1 cannot be opened: %2"},
    {IDS_TARGET_WRITE_FAILED, "The target %1 cannot be written: %2"},
    {IDS_EXPORT_TYPE_UNKNOWN, "Export type %1 is not one this translator writes."},
};

} // namespace

// The table has static storage; callers must not free it.
const StringResource* OrliskStringTable(std::size_t& count) {
    count = sizeof(kStrings) / sizeof(kStrings[0]);
    return kStrings;
}

void RegisterOrliskStrings() {
    // One id stands for the whole table: if it is found, the table is already registered and a
    // repeated call adds nothing.
    if (!FindStringResource(IDS_EXPORTING)) RegisterStringTable(kStrings, sizeof(kStrings) / sizeof(kStrings[0]));
}
