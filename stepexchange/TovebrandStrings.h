#pragma once

#include "platform/mfc/StringTable.h"

#include <cstddef>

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
    // A writer's failures and a model run that raised an error.
    IDS_TRANSFER_FAILED = 24930,
    IDS_WRITE_FAILED = 24931,
    IDS_MODEL_FAILED = 24932,
    IDS_OUT_OF_MEMORY = 24933,
    IDS_BAD_THICKNESS = 24934,
};

// Registers the table on the first call; it stays registered while the
// plug-in (or the program holding the core) is loaded.
void RegisterTovebrandStrings();
