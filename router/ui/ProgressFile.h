#pragma once

#include "router/geometry/Clock.h"
#include "router/interaction/BoardView.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace marrowick::ui {

// The progress file of a run driven by a calling program. It is rewritten
// at most once every 10 seconds: the first report writes at once, reports
// within 10 seconds of the last written file are dropped (not kept for
// later), the first report after that writes and starts the 10 seconds
// again. The texts are a machine interface (the folder's README): English,
// integers without grouping, the percentage and the length with a decimal
// point whatever the locale.
//
// Threads: the routing worker reports; a mutex guards the time of the last
// write, so any thread may call.
class ProgressFile {
public:
    static constexpr std::int64_t INTERVAL_MS = 10000;

    static constexpr std::string_view PROGRESS_HEAD = "marrowick progress: ";
    static constexpr std::string_view PROGRESS_TITLE_OPTIMISER = "optimising";
    static constexpr std::string_view PROGRESS_TITLE_ROUTING = "routing";
    static constexpr std::string_view PROGRESS_PASS = "pass ";
    static constexpr std::string_view PROGRESS_OF = " of ";
    static constexpr std::string_view PROGRESS_LENGTH = ", trace length ";
    static constexpr std::string_view PROGRESS_UNIT = " ";
    static constexpr std::string_view PROGRESS_VIAS = "vias ";
    static constexpr std::string_view PROGRESS_ITEM = ", item ";
    static constexpr std::string_view PROGRESS_COUNT = ", ripped up or failed ";
    static constexpr std::string_view PROGRESS_PERCENT = ", ";
    static constexpr std::string_view PROGRESS_END = "% done";

    enum class Outcome { WRITTEN, SKIPPED, FAILED };

    explicit ProgressFile(std::string path, const geometry::Clock& clock = geometry::Clock::monotonic());

    // The route optimiser's form and the form of the passes and the fanout.
    Outcome write(const interaction::OptimizerProgress& progress);
    Outcome write(const interaction::PassProgress& progress);

    static std::string text(const interaction::OptimizerProgress& progress);
    static std::string text(const interaction::PassProgress& progress);
    // At most two fraction digits, trailing zeros dropped, a decimal point.
    static std::string number(double value);

    const std::string& path() const { return path_; }

private:
    Outcome writeText(const std::string& text);

    std::string path_;
    const geometry::Clock& clock_;
    std::mutex mutex_;
    std::optional<std::int64_t> lastWrite_;
};

} // namespace marrowick::ui
