/*
 * Reads routing job settings from lines made of a key and a value. The text is first preceded by a
 * reset to fixed starting values, then each line is split into words and applied to the settings
 * through a chain of key comparisons. Bad numbers are reported with name and line number and
 * skipped, so one faulty line does not stop the rest. The line reader keeps views into the text
 * and name, which must outlive it.
 */
#include "router/interaction/RoutingJobSettingsFile.h"

#include "router/board/RoutingJobSettings.h"
#include "router/geometry/Diagnostics.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace marrowick::interaction {

namespace {

using Settings = RoutingJobSettingsFile;

// Returns at most two words, so anything after the value is ignored: "a 5 rest" gives "a" and "5".
// Carriage returns count as blanks, which makes lines ending in "\r\n" work. The results point
// into the given line.
std::vector<std::string_view> words(std::string_view line) {
    constexpr std::string_view blanks = " \t\n\r\f";
    std::vector<std::string_view> result;
    std::size_t at = 0;
    while (result.size() < 2) {
        at = line.find_first_not_of(blanks, at);
        if (at == std::string_view::npos) break;
        // For a word that runs to the end of the line, find_first_of gives npos, the largest
        // value, and min turns it into the line's length.
        const std::size_t end = std::min(line.find_first_of(blanks, at), line.size());
        result.push_back(line.substr(at, end - at));
        at = end;
    }
    return result;
}

std::optional<int> decimal(std::string_view text) {
    // from_chars accepts a minus sign but no plus sign, so a leading plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole word must be used up: "+12" gives 12 and "-3" gives -3, while "12a", "1.5", an
    // empty word and a number too large for int give nothing.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Applies one line at a time; key and line number are kept as members so that number can name them
// in its message.
class LineReader {
public:
    LineReader(board::RoutingJobSettings& settings, std::string_view name) : settings_(settings), name_(name) {}

    void read(std::string_view line, int lineNumber) {
        const std::vector<std::string_view> w = words(line);
        // Empty lines and keys without a value are passed over silently, as are unknown keys,
        // which match no branch below.
        if (w.size() < 2) return;
        key_ = w[0];
        line_ = lineNumber;
        const std::string_view value = w[1];
        if (key_ == Settings::INTERMEDIATE_EXPORT_KEY) {
            // Any word other than the on word switches the export off, without a message.
            settings_.setIntermediateExport(value == Settings::ON_WORD);
        } else if (key_ == Settings::ROUTING_PASSES_KEY) {
            passes(value, &board::RoutingJobSettings::setRoutingPassesOn,
                   &board::RoutingJobSettings::setMaxRoutingPasses);
        } else if (key_ == Settings::OPTIMIZER_PASSES_KEY) {
            passes(value, &board::RoutingJobSettings::setOptimizerOn,
                   &board::RoutingJobSettings::setMaxOptimizerPasses);
        } else if (key_ == Settings::FANOUT_PASSES_KEY) {
            passes(value, &board::RoutingJobSettings::setFanoutOn, &board::RoutingJobSettings::setMaxFanoutPasses);
        } else if (key_ == Settings::START_PASS_KEY) {
            if (const auto n = number(value)) settings_.setStartPassNumber(*n);
        } else if (key_ == Settings::VIA_COST_KEY) {
            // A valid cost also allows vias; an unreadable one changes neither setting.
            if (const auto n = number(value)) {
                settings_.setViaCost(*n);
                settings_.setViasAllowed(true);
            }
        } else if (key_ == Settings::SECOND_VIA_COST_KEY) {
            if (const auto n = number(value)) settings_.setSecondViaCost(*n);
        } else if (key_ == Settings::RIPUP_COST_KEY) {
            if (const auto n = number(value)) settings_.setStartRipupCost(*n);
        } else if (key_ == Settings::ANGLE_KEY) {
            // Any word that is neither of the two named ones selects the 45 degree rule.
            settings_.setAngleRule(value == Settings::ORTHOGONAL_WORD  ? board::AngleRule::ORTHOGONAL_90
                                   : value == Settings::ANY_ANGLE_WORD ? board::AngleRule::ANY_ANGLE
                                                                       : board::AngleRule::DIAGONAL_45);
        }
    }

private:
    std::optional<int> number(std::string_view value) const {
        std::optional<int> n = decimal(value);
        if (!n) {
            std::ostringstream message;
            message << name_ << ":" << line_ << ": the value '" << value << "' of '" << key_
                    << "' is not a whole number; the key is ignored";
            geometry::Diagnostics::line(message.str());
        }
        return n;
    }

    // Shared by the three kinds of passes, with the setters given as member pointers. The off word
    // clears the switch and leaves the count alone; a number sets both, so 0 still switches the
    // passes on, with a count of 0. An unreadable value changes neither.
    void passes(std::string_view value, void (board::RoutingJobSettings::*setOn)(bool),
                void (board::RoutingJobSettings::*setCount)(int)) {
        if (value == Settings::OFF_WORD) {
            (settings_.*setOn)(false);
            return;
        }
        const auto n = number(value);
        if (!n) return;
        (settings_.*setOn)(true);
        (settings_.*setCount)(*n);
    }

    board::RoutingJobSettings& settings_;
    std::string_view name_;
    std::string_view key_;
    int line_ = 0;
};

// Gives keys absent from the file a fixed value instead of one left from before. Via costs, the
// ripup cost and the intermediate export are not reset here and keep their earlier values unless
// the file sets them.
void resetForFile(board::RoutingJobSettings& settings) {
    settings.setMaxOptimizerPasses(0);
    settings.setMaxRoutingPasses(0);
    settings.setMaxFanoutPasses(0);
    settings.setFanoutOn(false);
    settings.setRoutingPassesOn(true);
    settings.setOptimizerOn(false);
    settings.setAngleRule(board::AngleRule::DIAGONAL_45);
    settings.setStartPassNumber(1);
}

} // namespace

bool RoutingJobSettingsFile::readFromText(board::RoutingJobSettings& settings, const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    // Returns before the reset, so a file that cannot be opened leaves the settings untouched.
    if (!file) {
        geometry::Diagnostics::line("Routing settings file " + fileName +
                                    " cannot be opened: the run uses the settings it had");
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    readFromString(settings, text.str(), fileName);
    return true;
}

void RoutingJobSettingsFile::readFromString(board::RoutingJobSettings& settings, std::string_view text,
                                            std::string_view name) {
    // Must precede the reading, or it would wipe out what the lines had set.
    resetForFile(settings);
    LineReader reader(settings, name);
    int lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        reader.read(text.substr(at, end - at), ++lineNumber);
        // After a last line without a newline this lies beyond the text's size, which ends the
        // loop.
        at = end + 1;
    }
}

} // namespace marrowick::interaction
