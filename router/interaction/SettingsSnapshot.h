#pragma once

#include "router/board/UnitTransformation.h"

#include <memory>

namespace marrowick::board {
class BoardContainer;
class RoutingJobSettings;
} // namespace marrowick::board

namespace marrowick::interaction {

class ActionLogFile;
class InteractiveSettings;
class SnapshotInput;
class SnapshotOutput;

// The sections of a board snapshot that hold the interactive settings (with
// their routing-job settings) and the unit transformation. Each reader
// checks what it reads against the board it belongs to (layer counts,
// enumeration ordinals) and fails with a SnapshotError.
class SettingsSnapshot {
public:
    static void writeSettings(const InteractiveSettings& settings, SnapshotOutput& out);
    // Settings for the board that log into the log given. A file without a
    // selection filter or snapshot switches gets the defaults, each with a
    // message line; the settings are not busy.
    static std::unique_ptr<InteractiveSettings> readSettings(SnapshotInput& in, const board::BoardContainer& board,
                                                             ActionLogFile* log);

    static void writeRoutingJob(const board::RoutingJobSettings& settings, SnapshotOutput& out);
    // The per-layer values must be as many as the board has layers.
    static board::RoutingJobSettings readRoutingJob(SnapshotInput& in, int layerCount);

    static void writeUnits(const board::UnitTransformation& units, SnapshotOutput& out);
    static board::UnitTransformation readUnits(SnapshotInput& in);
};

} // namespace marrowick::interaction
