/*
 * Reads design text from memory for tests, either as a complete design with its result, target and
 * messages or as bare records without a board. readDesign fills a ReadDesign made by the caller,
 * whose accessors then lead from the target's board to its rules and clearances. designText wraps
 * a structure and further entries into a complete text for either reader.
 */
#pragma once

#include "router/board/RuleBook.h"
#include "router/designfile/DesignRecords.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/DesignTextFile.h"
#include "router/designfile/HeadlessReadTarget.h"
#include "router/designfile/ReadContext.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"

#include <string>
#include <vector>

namespace marrowick::designfile::testing {

// A design read into a headless target, with the messages it printed.
struct ReadDesign {
    DesignReadResult result = DesignReadResult::READ_ERROR;
    HeadlessReadTarget target;
    std::vector<std::string> messages;

    // Dereferences the target's board unchecked, as rules() and clearances() also do, so call
    // these only after a read that created one.
    const BoardCreation& board() const { return *target.board(); }
    board::RuleBook& rules() const { return *target.board()->rules; }
    const board::ClearanceTable& clearances() const { return rules().clearanceTable(); }
};

inline void readDesign(ReadDesign& design, std::string_view text, const std::string& name = "test.dsn",
                       board::DiagnosticsLevel level = board::DiagnosticsLevel::QUIET) {
    // Has to exist before the read starts and is emptied into the result before it goes out of
    // scope.
    geometry::DiagnosticsCapture capture;
    DesignScanner scanner(text, name);
    design.result = DesignTextFile::read(scanner, design.target, nullptr, nullptr, level);
    design.messages = capture.lines();
}

// "(pcb test (resolution ...) (structure <structure>) <rest>)": a small board
// of three layers (signal, power with net GND, signal) unless the caller
// gives its own structure.
inline std::string designText(std::string_view structure, std::string_view rest = "",
                              std::string_view resolution = "(resolution um 10)") {
    return "(pcb test\n" + std::string(resolution) + "\n(structure\n" + std::string(structure) + "\n)\n" +
           std::string(rest) + ")\n";
}

inline constexpr std::string_view THREE_LAYERS = "(layer Top (type signal))\n"
                                                 "(layer Inner (type power) (use_net GND))\n"
                                                 "(layer Bottom (type signal))\n";

// The records of a text, read without building.
inline bool readRecords(std::string_view text, DesignRecords& records, std::vector<std::string>* messages = nullptr) {
    geometry::DiagnosticsCapture capture;
    DesignScanner scanner(text, "test.dsn");
    const bool ok = DesignTextFile::readRecords(scanner, records);
    if (messages) *messages = capture.lines();
    return ok;
}

inline std::string boxText(const geometry::AxisBox& box) {
    return std::to_string(box.lowerLeft().x) + " " + std::to_string(box.lowerLeft().y) + " " +
           std::to_string(box.upperRight().x) + " " + std::to_string(box.upperRight().y);
}

} // namespace marrowick::designfile::testing
