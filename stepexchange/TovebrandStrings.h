#pragma once

#include "platform/mfc/StringTable.h"

#include <cstddef>
#include <initializer_list>

// The plug-in's string table (24900 to 24939), registered while it is
// loaded.
enum : UINT {
    IDS_EXPORT_IGES = 24900,
    IDD_EXPORT_STEP = 24901,
    IDD_PREVIEW_COLOURS = 24903,
    IDS_IGES_FILES = 24905,
    IDS_STEP_FILES = 24906,
    IDS_EXPORT_STEP = 24907,
    IDS_IGES_FILENAME = 24918,
    IDS_OUTPUT_IGES = 24920,
    IDS_GENERATING_DATA = 24921,
    IDS_BOARD_AND_HOLES = 24922,
    IDS_COMPONENT_PACKAGES = 24923,
    IDS_DESIGN_SHAPES = 24924,
    IDS_WRITING_STEP = 24925,
    IDS_WRITING_IGES = 24926,
    IDS_PROBLEM_READING_STEP = 24927,
    // A writer's failures and a model run that raised an error (ids the
    // host's texts of the plug-in leave free).
    IDS_TRANSFER_FAILED = 24930,
    IDS_WRITE_FAILED = 24908,
    IDS_MODEL_FAILED = 24909,
    IDS_OUT_OF_MEMORY = 24910,
    IDS_BAD_THICKNESS = 24911,
    // Reading STEP back: heights, back-annotation, board import.
    IDD_POSITIONAL_CHANGES = 24902,
    IDD_IMPORT_STEP_BOARD = 24904,
    IDS_HEIGHTS_TITLE = 24912,
    IDS_HEIGHTS_REPORT = 24913,
    IDS_HEIGHT_CHANGED = 24914,
    IDS_NO_HEIGHTS_CHANGED = 24916,
    IDS_CHECKING_POSITIONS = 24929,
    IDS_POSITIONAL_CHANGES_FOUND = 24931,
    IDS_NO_POSITIONAL_CHANGES = 24932,
    IDS_POSITIONAL_REPORT = 24933,
    IDS_REPORT_COMPONENT = 24934,
    IDS_REPORT_MOVED = 24935,
    IDS_REPORT_ROTATED = 24936,
    IDS_REPORT_TO_TOP = 24937,
    IDS_REPORT_TO_BOTTOM = 24938,
    IDS_REPORT_END = 24939,
    IDS_HEIGHTS_CHANGED = 29415,
    // Messages of reading STEP back that the host's texts do not cover
    // (ids of the plug-in's own range that the host leaves free).
    IDS_HEIGHT_MODEL_UNREADABLE = 24915,
    IDS_HEIGHT_MODEL_NO_FACE = 24917,
    IDS_BOARD_NO_OUTLINE = 24919,
    IDS_BOARD_UNREADABLE = 24928,
};

// Registers the table on the first call; it stays registered while the
// plug-in (or the program holding the core) is loaded.
void RegisterTovebrandStrings();

// The text of a string id with its %1 .. %9 inserts; a printf form after
// an insert's number ("%1!d!") is dropped, the inserts being texts already.
CString FormatTovebrandString(UINT id, std::initializer_list<CString> inserts);
