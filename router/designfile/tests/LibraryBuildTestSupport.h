#pragma once

#include "router/board/BoardObserver.h"
#include "router/board/ItemIdCounter.h"
#include "router/designfile/BoardSetupScope.h"
#include "router/designfile/ComponentScope.h"
#include "router/designfile/DesignBuildContext.h"
#include "router/designfile/FootprintLibraryScope.h"
#include "router/designfile/PartSwapGroupScope.h"
#include "router/designfile/tests/DesignTestSupport.h"

#include <memory>

namespace marrowick::designfile::testing {

// A design built step by step into a headless target: the structure, the
// library, the components and the swap groups, without nets.
struct BuiltLibrary {
    HeadlessReadTarget target;
    DesignRecords records;
    std::vector<std::string> messages;
    bool ok = false;
};

// The steps into any target; false when one fails.
inline bool buildSteps(std::string_view text, ReadTarget& target, DesignRecords& records,
                       std::vector<std::string>& messages) {
    geometry::DiagnosticsCapture capture;
    DesignScanner scanner(text, "test.dsn");
    bool ok = DesignTextFile::readRecords(scanner, records) && !records.structures.empty();
    if (ok) {
        DesignBuildContext context(records, target, std::make_shared<board::BoardObserverStub>(),
                                   std::make_shared<board::ItemIdCounter>(), board::DiagnosticsLevel::QUIET);
        ok = BoardSetupScope::createBoard(records.structures.front(), context) &&
             BoardSetupScope::finishBoard(context) && FootprintLibraryScope::build(context);
        if (ok) {
            ComponentScope::placeComponents(context);
            PartSwapGroupScope::installSwapGroups(context);
        }
    }
    messages = capture.lines();
    return ok;
}

inline void buildLibrary(BuiltLibrary& built, std::string_view text) {
    built.ok = buildSteps(text, built.target, built.records, built.messages);
}

// A board 0 0 1000 1000 (file units; 10 board units each) on the three
// layers Top, Inner (power) and Bottom, with the given rules, then the rest.
inline std::string libraryDesign(std::string_view rest, std::string_view structureExtra = "") {
    return designText(std::string(THREE_LAYERS) + "(boundary (rect pcb 0 0 1000 1000))\n" + std::string(structureExtra),
                      rest);
}

} // namespace marrowick::designfile::testing
