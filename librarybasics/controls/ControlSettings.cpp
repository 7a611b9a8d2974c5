/*
 * Reads two settings from the registry, each into a variable preset to stand for a missing value.
 */
#include "librarybasics/controls/ControlSettings.h"

#include "platform/wistram/CRegistry.h"

namespace ControlSettings {

int ReadTimedChunkSize() {
    int size = 200;
    CAppRegistry("LibraryList").GetValue("TimedChunkSize", size);
    return size < 0 ? 0 : size;
}

int ScanProgressThreshold() {
    static int threshold = -1;
    // The kept threshold is never negative, so -1 can mean not yet read.
    if (threshold < 0) {
        int value = -1;
        CAppRegistry("Libraries").GetValue("LibraryScanProgressThreshold", value);
        threshold = value < 0 ? 500 : value;
    }
    return threshold;
}

} // namespace ControlSettings
