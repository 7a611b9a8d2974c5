/*
 * Turns progress reports into short English texts and writes them to a file at a limited rate.
 * Both write overloads format their report first and pass it to writeText, which decides by the
 * clock whether the file is replaced, so a skipped report has still been formatted.
 */
#include "router/ui/ProgressFile.h"

#include "router/board/output/Locale.h"
#include "router/board/output/Messages.h"
#include "router/designfile/ReplacingFileWriter.h"

#include <ostream>

namespace marrowick::ui {

ProgressFile::ProgressFile(std::string path, const geometry::Clock& clock) : path_(std::move(path)), clock_(clock) {}

std::string ProgressFile::number(double value) { return board::Locale::english().formatNumber(value, 2); }

std::string ProgressFile::text(const interaction::OptimizerProgress& p) {
    using board::Messages;
    return Messages::join({PROGRESS_HEAD, PROGRESS_TITLE_OPTIMISER, "\n", PROGRESS_PASS, std::to_string(p.pass),
                           PROGRESS_OF, std::to_string(p.maxPass), PROGRESS_LENGTH, number(p.traceLength),
                           PROGRESS_UNIT, p.unitName, "\n", PROGRESS_VIAS, std::to_string(p.viaCount)});
}

std::string ProgressFile::text(const interaction::PassProgress& p) {
    using board::Messages;
    // A total of 0 gives 0 percent instead of a division by zero. The factor 100.0 makes the
    // calculation floating point: 1 of 3 gives 33.33 after number() has rounded it.
    const double percent = p.total > 0 ? p.done * 100.0 / p.total : 0.0;
    // The two further counts are printed as their sum, in 64 bits.
    const std::int64_t further = static_cast<std::int64_t>(p.ripped) + p.failed;
    return Messages::join({PROGRESS_HEAD, PROGRESS_TITLE_ROUTING, "\n", PROGRESS_PASS, std::to_string(p.pass),
                           PROGRESS_OF, std::to_string(p.maxPass), PROGRESS_ITEM, std::to_string(p.done),
                           PROGRESS_OF, std::to_string(p.total), PROGRESS_COUNT, std::to_string(further),
                           PROGRESS_PERCENT, number(percent), PROGRESS_END, "\n"});
}

ProgressFile::Outcome ProgressFile::write(const interaction::OptimizerProgress& progress) {
    return writeText(text(progress));
}

ProgressFile::Outcome ProgressFile::write(const interaction::PassProgress& progress) {
    return writeText(text(progress));
}

ProgressFile::Outcome ProgressFile::writeText(const std::string& text) {
    {
        // The lock covers only the time check and its update, not the file output. A thread
        // reporting during a write therefore need not wait for the file; it sees the new time and
        // is normally skipped.
        const std::lock_guard lock(mutex_);
        const std::int64_t now = clock_.nowMilliseconds();
        // With a last write at 5000, a report at 14999 is skipped and one at 15000 goes through.
        // Before the first write lastWrite_ is empty, so nothing is skipped.
        if (lastWrite_ && now - *lastWrite_ < INTERVAL_MS) return Outcome::SKIPPED;
        // The budget restarts also when the write then fails.
        lastWrite_ = now;
    }
    const bool written = designfile::ReplacingFileWriter::write(path_, [&](std::ostream& out) {
        out << text;
        // The stream's state tells the writer whether the text was accepted.
        return static_cast<bool>(out);
    });
    return written ? Outcome::WRITTEN : Outcome::FAILED;
}

} // namespace marrowick::ui
