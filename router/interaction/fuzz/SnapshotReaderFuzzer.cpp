// libFuzzer target of the board snapshot reader (scripts/fuzz builds and runs
// it, seeded with snapshots of the example boards). The bytes are read
// through a board controller as the program reads a snapshot; a failed read
// must say why and leave no board; a file that reads is written again, and
// what was written must read once more.

#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/RecordingBoardView.h"
#include "router/interaction/RecordingStatusFields.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using namespace marrowick;

// Reads the bytes into a new controller; the bytes written back when the
// read succeeded.
std::optional<std::string> readAndWrite(const std::string& bytes) {
    interaction::RecordingBoardView view;
    interaction::RecordingStatusFields fields;
    interaction::BoardStatusBar statusBar(fields, board::Locale::english());
    interaction::BoardController controller(view, statusBar, board::Locale::english());
    std::istringstream in(bytes);
    const interaction::SnapshotReadResult result =
        controller.readSnapshot(&in, "fuzz.snapshot", nullptr, nullptr, board::DiagnosticsLevel::QUIET);
    if (!result.ok) {
        if (result.error.empty() || controller.getBoard() != nullptr) std::abort(); // a failure must say why
        return std::nullopt;
    }
    return controller.snapshotBytes(result.designName);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        geometry::Diagnostics::exchangeSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::optional<std::string> written = readAndWrite(std::string(reinterpret_cast<const char*>(data), size));
    if (!written) return 0;
    if (!readAndWrite(*written)) std::abort();
    return 0;
}
