#include "stepexchange/TovebrandStrings.h"

namespace {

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
};

} // namespace

void RegisterTovebrandStrings() {
    static const StringTableRegistration registration(kStrings);
}
