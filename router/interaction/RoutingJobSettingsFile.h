#pragma once

#include <string>
#include <string_view>

namespace marrowick::board {
class RoutingJobSettings;
}

namespace marrowick::interaction {

// The key-value settings file that a calling program names on the command
// line for a run: one "key value" pair per line, keys
//
//   routing_passes N|off   optimizer_passes N|off   fanout_passes N|off
//   start_pass N   via_cost N   second_via_cost N   ripup_cost N
//   angle 90|any|45        intermediate_export on|off
//
// Lines of fewer than two words are skipped, further words ignored, unknown
// keys too (keys are compared exactly).
class RoutingJobSettingsFile {
public:
    // Reads the file into the settings. Before the first line the pass
    // counts become 0, fanout and optimiser off, routing on, the angle 45
    // degrees and the start pass 1; a key then sets what it names. A value
    // that should be a number but is not prints a line naming the file, the
    // line and the key, and the key is ignored. A file that cannot be opened
    // prints a line naming it and changes nothing; false then.
    static bool readFromText(board::RoutingJobSettings& settings, const std::string& fileName);
    // The same from a text; name stands for the file in messages.
    static void readFromString(board::RoutingJobSettings& settings, std::string_view text, std::string_view name);

    static constexpr std::string_view INTERMEDIATE_EXPORT_KEY = "intermediate_export";
    static constexpr std::string_view ROUTING_PASSES_KEY = "routing_passes";
    static constexpr std::string_view OPTIMIZER_PASSES_KEY = "optimizer_passes";
    static constexpr std::string_view FANOUT_PASSES_KEY = "fanout_passes";
    static constexpr std::string_view START_PASS_KEY = "start_pass";
    static constexpr std::string_view VIA_COST_KEY = "via_cost";
    static constexpr std::string_view SECOND_VIA_COST_KEY = "second_via_cost";
    static constexpr std::string_view RIPUP_COST_KEY = "ripup_cost";
    static constexpr std::string_view ANGLE_KEY = "angle";
    static constexpr std::string_view ON_WORD = "on";
    static constexpr std::string_view OFF_WORD = "off";
    static constexpr std::string_view ORTHOGONAL_WORD = "90";
    static constexpr std::string_view ANY_ANGLE_WORD = "any";
};

} // namespace marrowick::interaction
