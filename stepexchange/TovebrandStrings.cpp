/*
 * Holds the plug-in's English texts by id and builds messages from them. Formatting first makes
 * sure that the table is registered, then loads the pattern, strips printf forms from its inserts
 * and lets CString put the given texts in place of the numbers.
 */
#include "stepexchange/TovebrandStrings.h"

namespace {

// The number after a percent sign picks the insert by its place in the caller's list, counted from
// 1, so a changed text must keep its numbers. The ampersand marks the letter that Windows
// underlines as the access key.
const StringResource kStrings[] = {
    {IDS_EXPORT_IGES, "Export IGES"},
    {IDS_IGES_FILES, "IGES files"},
    {IDS_STEP_FILES, "STEP files"},
    {IDS_EXPORT_STEP, "Export STEP"},
    {IDS_IGES_FILENAME, "&IGES Filename:"},
    {IDS_OUTPUT_IGES, "Output IGES"},
    {IDS_GENERATING_DATA, "Generating Data"},
    {IDS_BOARD_AND_HOLES, "Board and Holes"},
    {IDS_COMPONENT_PACKAGES, "Component Packages"},
    {IDS_DESIGN_SHAPES, "Design Shapes"},
    {IDS_WRITING_STEP, "Writing STEP"},
    {IDS_WRITING_IGES, "Writing IGES"},
    {IDS_PROBLEM_READING_STEP, "Problem reading STEP file %1."},
    {IDS_TRANSFER_FAILED, "The 3D model could not be transferred for %1."},
    {IDS_WRITE_FAILED, "The file %1 could not be written: %2"},
    {IDS_MODEL_FAILED, "The 3D model could not be built (%1): %2"},
    {IDS_OUT_OF_MEMORY, "Out of memory while %1."},
    {IDS_BAD_THICKNESS, "The board thickness \"%1\" is not a length."},
    {IDD_POSITIONAL_CHANGES, "STEP Positional Changes"},
    {IDD_IMPORT_STEP_BOARD, "Import Board from STEP"},
    {IDS_HEIGHTS_TITLE, "Generating Heights from STEP"},
    {IDS_HEIGHTS_REPORT, "Generating Heights from STEP"},
    {IDS_HEIGHT_CHANGED, "Component %1 Height attribute changed to %2"},
    {IDS_NO_HEIGHTS_CHANGED, "No components have had their Height attributes changed"},
    {IDS_CHECKING_POSITIONS, "Checking Component Positions"},
    {IDS_POSITIONAL_CHANGES_FOUND, "%1!d! Positional Changes have been found"},
    {IDS_NO_POSITIONAL_CHANGES, "No Positional Changes found in STEP file %1."},
    {IDS_POSITIONAL_REPORT, "STEP Positional Changes"},
    {IDS_REPORT_COMPONENT, "Component %1"},
    {IDS_REPORT_MOVED, " Moved to (%1,%2)"},
    {IDS_REPORT_ROTATED, " Rotation changed to %1"},
    {IDS_REPORT_TO_TOP, " Swapped to Top Side"},
    {IDS_REPORT_TO_BOTTOM, " Swapped to Bottom Side"},
    {IDS_REPORT_END, "."},
    {IDS_HEIGHTS_CHANGED, "%1!d! components have had their Height attribute changed"},
    {IDS_HEIGHT_MODEL_UNREADABLE, "Component %1: the STEP model %2 could not be read; its Height attribute is unchanged."},
    {IDS_HEIGHT_MODEL_NO_FACE, "Component %1: the STEP model %2 has no face; its Height attribute is unchanged."},
    {IDS_BOARD_NO_OUTLINE, "No planar board outline was found in %1."},
    {IDS_BOARD_UNREADABLE, "The STEP file %1 could not be read."},
};

} // namespace

// The local static is built once, at the first call, so repeated calls cost nothing and do not
// register the table twice.
void RegisterTovebrandStrings() {
    static const StringTableRegistration registration(kStrings);
}

CString FormatTovebrandString(UINT id, std::initializer_list<CString> inserts) {
    RegisterTovebrandStrings();
    const std::string pattern = LoadStringResource(id).str();
    std::string plain;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        plain += pattern[i];
        // The form is recognised only if a digit from 1 to 9 and an exclamation mark follow the
        // percent sign. A plain "%1", also at the very end of the pattern, is copied unchanged.
        const bool insert = pattern[i] == '%' && i + 2 < pattern.size() && pattern[i + 1] >= '1' &&
                            pattern[i + 1] <= '9' && pattern[i + 2] == '!';
        if (!insert) continue;
        plain += pattern[++i];
        // The search starts behind the opening mark. In "%1!d! Positional" the digit is at 1 and
        // the marks at 2 and 4; i becomes 4, the loop goes on at 5, and "%1 Positional" results.
        // Without a closing mark i stays on the digit and the rest is copied as text.
        const std::size_t close = pattern.find('!', i + 2);
        if (close != std::string::npos) i = close;
    }
    CString text;
    text.FormatMessage(plain, inserts);
    return text;
}
