/*
 * Reads the interface settings file, a text of nested bracketed scopes, and applies it to the
 * windows, the interactive settings, the controller and the drawing context. GuiSettingsFile::read
 * checks that a board is loaded and runs one GuiSettingsFileReader, which descends from the file
 * to its scopes and from those to single entries. All the methods share one scanner, so each must
 * consume exactly its own tokens, closing bracket included. Values take effect while reading goes
 * on: after a failure, the entries already applied stay applied.
 */
#include "router/ui/GuiSettingsFile.h"

#include "router/board/ItemKindFilter.h"
#include "router/board/output/DrawingContext.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/GuiSettingsEntries.h"
#include "router/ui/GuiSettingsScanner.h"
#include "router/ui/GuiSettingsWindows.h"

#include <algorithm>
#include <istream>
#include <vector>

namespace marrowick::ui {

// The keywords accepted as entries of the WINDOWS scope. LAYER_VISIBILITY and OBJECT_VISIBILITY
// also name snapshot switches, so the enclosing scope decides what they mean.
const std::array<GuiSettingsKeyword, 22> GuiSettingsFile::WINDOW_KEYWORDS = {
    GuiSettingsKeyword::BOARD_WINDOW,
    GuiSettingsKeyword::COLOR_WINDOW,
    GuiSettingsKeyword::LAYER_VISIBILITY,
    GuiSettingsKeyword::OBJECT_VISIBILITY,
    GuiSettingsKeyword::VIEW_OPTIONS_WINDOW,
    GuiSettingsKeyword::SNAPSHOT_WINDOW,
    GuiSettingsKeyword::SELECTION_SETTINGS_WINDOW,
    GuiSettingsKeyword::MANUAL_ROUTE_SETTINGS_WINDOW,
    GuiSettingsKeyword::ROUTE_DETAIL_WINDOW,
    GuiSettingsKeyword::MANUAL_RULE_WINDOW,
    GuiSettingsKeyword::ADDITIONAL_SETTINGS_WINDOW,
    GuiSettingsKeyword::CLEARANCE_TABLE_WINDOW,
    GuiSettingsKeyword::VIA_WINDOW,
    GuiSettingsKeyword::VIA_TYPE_WINDOW,
    GuiSettingsKeyword::NET_CLASS_WINDOW,
    GuiSettingsKeyword::NET_CLASS_ASSIGNMENT_WINDOW,
    GuiSettingsKeyword::PADSTACKS_WINDOW,
    GuiSettingsKeyword::PACKAGES_WINDOW,
    GuiSettingsKeyword::COMPONENTS_WINDOW,
    GuiSettingsKeyword::NETS_WINDOW,
    GuiSettingsKeyword::OPEN_CONNECTIONS_WINDOW,
    GuiSettingsKeyword::CLEARANCE_BREACHES_WINDOW,
};

namespace guisettings {
namespace {

// Numbers and other tokens that are not keywords give an empty result, which compares unequal to
// every keyword. Callers can therefore test a token without asking for its type first.
std::optional<GuiSettingsKeyword> keywordOf(const GuiSettingsToken& token) {
    if (const GuiSettingsKeyword* keyword = std::get_if<GuiSettingsKeyword>(&token)) return *keyword;
    return std::nullopt;
}

bool isKeyword(const GuiSettingsToken& token, GuiSettingsKeyword keyword) { return keywordOf(token) == keyword; }

// One read: the scanner and what the entries are applied to. Every failure
// throws GuiSettingsError with the line; read() turns it into the one
// message line.
class GuiSettingsFileReader {
public:
    // Settings and drawing context are dereferenced here, so the caller must have ruled out null.
    // The source name is kept as a reference and has to outlive the reader, as do the windows, the
    // controller and the input.
    GuiSettingsFileReader(GuiSettingsWindows& windows, interaction::BoardController& controller,
                          std::istream& input, const std::string& sourceName)
        : windows_(windows), controller_(controller), settings_(*controller.getSettings()),
          drawing_(*controller.getDrawingContext()), scanner_(input), sourceName_(sourceName) {}

    void readFile();

private:
    std::optional<GuiSettingsToken> next() { return scanner_.nextToken(); }
    // The next token; the end of the input inside a scope is a failure.
    GuiSettingsToken nextIn(std::string_view scope) {
        std::optional<GuiSettingsToken> token = next();
        if (!token) fail("the file ends inside " + std::string(scope));
        return std::move(*token);
    }
    // Being noreturn, this lets functions with a result, such as readInteger, end in a failure
    // without a return statement.
    [[noreturn]] void fail(const std::string& message) const { throw GuiSettingsError(scanner_.line(), message); }
    void note(const std::string& message) const {
        geometry::Diagnostics::line(sourceName_ + ":" + std::to_string(scanner_.line()) + ": " + message);
    }
    // Shows the scanner's current token, so it has to be called before another token is read.
    std::string quoted() const { return "'" + scanner_.text() + "'"; }
    // The first token of the scope's next entry; none at the scope's
    // closing bracket. Tokens outside an entry are passed over.
    std::optional<GuiSettingsToken> nextEntry(std::string_view scope) {
        for (;;) {
            const GuiSettingsToken token = nextIn(scope);
            if (isKeyword(token, K::CLOSE_SCOPE)) return std::nullopt;
            // Whatever follows the opening bracket is handed out, even another bracket. Callers
            // have to cope with "( )" and "( (", which skipScope does through its starting depth.
            if (isKeyword(token, K::OPEN_SCOPE)) return nextIn(scope);
        }
    }
    // Used after an entry's last value, so that a surplus value is a failure and not silently
    // passed over.
    void expectClose(std::string_view entry) {
        if (!isKeyword(nextIn(entry), K::CLOSE_SCOPE)) fail(quoted() + " where " + std::string(entry) + " should end");
    }

    void skipScope(std::string_view what, const GuiSettingsToken& first);
    void readWindows();
    void readWindowEntry(GuiSettingsKeyword window);
    int readInteger(std::string_view what);
    void readColours();
    void readColourEntry(const ColourEntry& entry);
    // None when the entry closes where a colour would begin (mayEnd).
    std::optional<board::Colour> readColour(std::string_view entry, bool mayEnd);
    double readFactor(std::string_view entry);
    void readParameters();
    void readSelectionFilter();
    void readSnapshotAttributes();

    GuiSettingsWindows& windows_;
    interaction::BoardController& controller_;
    interaction::InteractiveSettings& settings_;
    board::DrawingContext& drawing_;
    GuiSettingsScanner scanner_;
    const std::string& sourceName_;
};

void GuiSettingsFileReader::readFile() {
    std::optional<GuiSettingsToken> first = next();
    if (!first || !isKeyword(*first, K::OPEN_SCOPE)) fail("the file does not begin with ( SETTINGS_FILE");
    std::optional<GuiSettingsToken> second = next();
    if (!second || !isKeyword(*second, K::SETTINGS_FILE)) fail("the file does not begin with ( SETTINGS_FILE");
    // Set when the previous token was an opening bracket, which makes the present one the name of
    // a scope.
    bool afterOpen = false;
    while (std::optional<GuiSettingsToken> token = next()) {
        if (afterOpen) {
            afterOpen = false;
            const std::optional<GuiSettingsKeyword> scope = keywordOf(*token);
            if (scope == K::WINDOWS)
                readWindows();
            else if (scope == K::COLOURS)
                readColours();
            else if (scope == K::PARAMETERS)
                readParameters();
            else
                skipScope("scope", *token);
            // The scope has been consumed up to and including its closing bracket, so the loop
            // goes on at the top level.
            continue;
        }
        if (isKeyword(*token, K::OPEN_SCOPE)) {
            afterOpen = true;
        } else if (isKeyword(*token, K::CLOSE_SCOPE)) {
            // Since every scope takes its own closing bracket, this one closes the file itself.
            // The refresh comes after all scopes have been applied, and anything behind the
            // bracket is left unread.
            windows_.refreshSecondaryWindows();
            return;
        }
    }
    // The end of the input at the top level ends the file.
}

// Passes over an unknown scope with everything nested in it and reports it in one line. For "( FOO
// ( 1 2 ) )" the call comes with FOO as first token and depth 1; the inner brackets take it to 2
// and back to 1, and the last one to 0. If the first token is itself a bracket, the depth starts
// at 2 or 0, and with 0 nothing more is read.
void GuiSettingsFileReader::skipScope(std::string_view what, const GuiSettingsToken& first) {
    // Name and line are taken before the loop, because the scanner moves on and the message should
    // point to the beginning of the scope.
    const std::string name = quoted();
    const long line = scanner_.line();
    // The opening bracket has been read, and the first token inside.
    int depth = isKeyword(first, K::OPEN_SCOPE) ? 2 : isKeyword(first, K::CLOSE_SCOPE) ? 0 : 1;
    while (depth > 0) {
        const GuiSettingsToken token = nextIn("the " + std::string(what) + " " + name);
        if (isKeyword(token, K::OPEN_SCOPE))
            ++depth;
        else if (isKeyword(token, K::CLOSE_SCOPE))
            --depth;
    }
    geometry::Diagnostics::line(sourceName_ + ":" + std::to_string(line) + ": the unknown " + std::string(what) +
                                " " + name + " is skipped");
}

// Stricter than the colours and parameters: an entry that is not a known window ends the whole
// read, where those scopes skip it with a message.
void GuiSettingsFileReader::readWindows() {
    while (const std::optional<GuiSettingsToken> key = nextEntry("WINDOWS")) {
        const std::optional<GuiSettingsKeyword> window = keywordOf(*key);
        if (!window) fail(quoted() + " where a window keyword should stand");
        readWindowEntry(*window);
    }
}

// Reads one window's visibility and bounds. The state is collected first and applied only after
// both closing brackets, so a malformed entry leaves its window untouched.
void GuiSettingsFileReader::readWindowEntry(GuiSettingsKeyword window) {
    const auto& known = GuiSettingsFile::WINDOW_KEYWORDS;
    if (std::find(known.begin(), known.end(), window) == known.end())
        fail(quoted() + " is no window of the interface settings");
    const std::string entry(name(window));
    // HIDDEN changes nothing below, so a hidden window relies on the state's initial visible flag.
    GuiWindowState state;
    const GuiSettingsToken visibility = nextIn(entry);
    if (isKeyword(visibility, K::VISIBLE))
        state.visible = true;
    else if (!isKeyword(visibility, K::HIDDEN))
        fail(quoted() + " where VISIBLE or HIDDEN should stand in " + entry);
    // The test stops at the first token that doesn't fit, so the message quotes the right one.
    if (!isKeyword(nextIn(entry), K::OPEN_SCOPE) || !isKeyword(nextIn(entry), K::BOUNDS))
        fail(quoted() + " where ( BOUNDS should stand in " + entry);
    // The order of these four reads is the file format: bounds of 10 20 300 200 mean x 10, y 20,
    // width 300 and height 200. Negative or very large numbers are passed on as they are.
    state.x = readInteger("the bounds of " + entry);
    state.y = readInteger("the bounds of " + entry);
    state.width = readInteger("the bounds of " + entry);
    state.height = readInteger("the bounds of " + entry);
    expectClose("the bounds of " + entry);
    expectClose(entry);
    windows_.applyWindowState(window, state);
}

// Accepts only a token held as a 32-bit integer; one held as a real number fails, even if its
// value is whole.
int GuiSettingsFileReader::readInteger(std::string_view what) {
    const GuiSettingsToken token = nextIn(what);
    if (const std::int32_t* value = std::get_if<std::int32_t>(&token)) return *value;
    fail(quoted() + " where an integer should stand in " + std::string(what));
}

void GuiSettingsFileReader::readColours() {
    while (const std::optional<GuiSettingsToken> key = nextEntry("COLOURS")) {
        const std::optional<GuiSettingsKeyword> keyword = keywordOf(*key);
        // A first token that is no keyword leaves the optional empty, which matches no row, so
        // that entry is skipped like an unknown keyword.
        const auto entry = std::find_if(COLOUR_ENTRIES.begin(), COLOUR_ENTRIES.end(),
                                        [&](const ColourEntry& e) { return e.keyword == keyword; });
        if (entry == COLOUR_ENTRIES.end())
            skipScope("colour entry", *key);
        else
            readColourEntry(*entry);
    }
}

// Reads the rest of a colour entry as its form demands. Single colours are stored only after the
// closing bracket has been seen, but a factor is stored at once and stays changed if the colours
// behind it turn out malformed.
void GuiSettingsFileReader::readColourEntry(const ColourEntry& entry) {
    const std::string what(name(entry.keyword));
    if (entry.form == ColourForm::COLOUR) {
        // The dereference holds because readColour can answer none only when mayEnd is true.
        const board::Colour colour = *readColour(what, false);
        expectClose(what);
        drawing_.getOtherColours().set(entry.other, colour);
        // The canvas has a background of its own to be set. The test belongs in this branch, since
        // rows of the list form carry BACKGROUND as a mere placeholder.
        if (entry.other == board::OtherColorKind::BACKGROUND) windows_.setCanvasBackground(colour);
        return;
    }
    drawing_.getObjectVisibility().set(entry.factor, readFactor(what));
    if (entry.form == ColourForm::FACTOR_AND_COLOUR) {
        const board::Colour colour = *readColour(what, false);
        expectClose(what);
        drawing_.getOtherColours().set(entry.other, colour);
        return;
    }
    // The call that finds the closing bracket also consumes it, so no expectClose follows. From
    // "255 0 0 0 0 255 )" come two colours, (255, 0, 0) and (0, 0, 255).
    std::vector<board::Colour> colours;
    while (const std::optional<board::Colour> colour = readColour(what, true)) colours.push_back(*colour);
    // An entry with a factor alone is refused here, so that the column is never set from an empty
    // list.
    if (colours.empty()) fail(what + " holds no colour");
    drawing_.getItemColours().setColumnColours(colours, entry.column);
}

// Reads three integers as one colour. With mayEnd, a closing bracket is accepted only in place of
// the first component; after one or two components it is a failure, so a list can't end in half a
// colour.
std::optional<board::Colour> GuiSettingsFileReader::readColour(std::string_view entry, bool mayEnd) {
    std::array<std::uint8_t, 3> components{};
    for (std::size_t i = 0; i < components.size(); ++i) {
        const GuiSettingsToken token = nextIn(entry);
        if (i == 0 && mayEnd && isKeyword(token, K::CLOSE_SCOPE)) return std::nullopt;
        const std::int32_t* value = std::get_if<std::int32_t>(&token);
        if (value == nullptr)
            fail(quoted() + " where a colour component should stand in " + std::string(entry) +
                 " (three integers from 0 to 255)");
        // The check has to come before the narrowing below, which would turn 256 into 0.
        if (*value < 0 || *value > 255) fail("the colour component " + quoted() + " lies outside 0 to 255");
        components[i] = static_cast<std::uint8_t>(*value);
    }
    return board::Colour(components[0], components[1], components[2]);
}

// Takes an integer as well as a real number, so that 1 and 1.0 both work. The range test is
// written as a negated "inside", which also refuses a NaN, for which both comparisons are false.
double GuiSettingsFileReader::readFactor(std::string_view entry) {
    const GuiSettingsToken token = nextIn(entry);
    double value = 0.0;
    if (const std::int32_t* integer = std::get_if<std::int32_t>(&token))
        value = *integer;
    else if (const double* real = std::get_if<double>(&token))
        value = *real;
    else
        fail(quoted() + " where a factor should stand in " + std::string(entry));
    // A factor is an opacity: outside [0, 1] it would break the drawing.
    if (!(value >= 0.0 && value <= 1.0)) fail("the factor " + quoted() + " lies outside 0 to 1");
    return value;
}

// Tries each keyword in turn as a switch, as an integer parameter and as one of the three special
// entries, and skips it if nothing fits. Switches, integers and the layer factor are set only
// after their closing bracket, so a surplus value fails before the parameter changes.
void GuiSettingsFileReader::readParameters() {
    while (const std::optional<GuiSettingsToken> key = nextEntry("PARAMETERS")) {
        const std::optional<GuiSettingsKeyword> keyword = keywordOf(*key);
        // Empty only for a token that is no keyword, and that branch does not use it.
        const std::string what = keyword ? std::string(name(*keyword)) : std::string();
        if (!keyword) {
            skipScope("parameter entry", *key);
        } else if (const SwitchEntry* entry = switchEntry(*keyword)) {
            const GuiSettingsToken value = nextIn(what);
            // For PICK_ON_ALL_LAYERS the keyword ALL_LAYERS gives true and CURRENT_LAYER_ONLY
            // false; any other token is a failure, never a silent false.
            const bool on = isKeyword(value, entry->onKeyword);
            if (!on && !isKeyword(value, entry->offKeyword))
                fail(quoted() + " where " + std::string(name(entry->onKeyword)) + " or " +
                     std::string(name(entry->offKeyword)) + " should stand in " + what);
            expectClose(what);
            // The setters take the controller and not the settings, because some switches change
            // the board through it.
            entry->set(controller_, on);
        } else if (const IntegerEntry* integer = integerEntry(*keyword)) {
            const int value = readInteger(what);
            expectClose(what);
            integer->set(controller_, value);
        } else if (*keyword == K::OTHER_LAYERS_FACTOR) {
            const double value = readFactor(what);
            expectClose(what);
            drawing_.setOtherLayersFactor(value);
        } else if (*keyword == K::SELECTION_FILTER) {
            // This method and readSnapshotAttributes read up to and including the entry's closing
            // bracket, so no expectClose belongs here.
            readSelectionFilter();
        } else if (*keyword == K::SNAPSHOT_ATTRIBUTES) {
            readSnapshotAttributes();
        } else {
            skipScope("parameter entry", *key);
        }
    }
}

// Replaces the selection filter by the kinds listed. It starts from a filter with every kind
// cleared, so kinds not named end up off, and an entry without kinds leaves nothing selectable.
void GuiSettingsFileReader::readSelectionFilter() {
    board::ItemKindFilter filter;
    filter.clearAll();
    settings_.setSelectionFilter(filter);
    for (;;) {
        const GuiSettingsToken token = nextIn("SELECTION_FILTER");
        if (isKeyword(token, K::CLOSE_SCOPE)) return;
        // The keywords of the kinds spell the kinds' names.
        const std::optional<GuiSettingsKeyword> keyword = keywordOf(token);
        const std::optional<board::ItemKind> kind =
            keyword ? board::itemKindFromName(name(*keyword)) : std::nullopt;
        if (!kind) fail(quoted() + " is no item kind of the selection filter");
        filter.set(*kind, true);
        // Stored after each kind, so if a later token fails, the kinds read before it remain in
        // force.
        settings_.setSelectionFilter(filter);
    }
}

// Switches off each snapshot attribute that is named. Attributes not named keep their present
// value, since nothing is reset beforehand.
void GuiSettingsFileReader::readSnapshotAttributes() {
    const auto& switches = SNAPSHOT_SWITCH_KEYWORDS;
    for (;;) {
        const GuiSettingsToken token = nextIn("SNAPSHOT_ATTRIBUTES");
        if (isKeyword(token, K::CLOSE_SCOPE)) return;
        const std::optional<GuiSettingsKeyword> keyword = keywordOf(token);
        // The position in the table is the switch number: VIEW_PART stands at index 3 and so
        // clears switch 3. Reordering the table would change which attributes a file affects.
        const auto it = keyword ? std::find(switches.begin(), switches.end(), *keyword) : switches.end();
        if (it == switches.end()) fail(quoted() + " is no switch of the snapshot attributes");
        // Like the setters, nothing while a worker owns the board.
        if (!settings_.isBusy()) settings_.snapshotAttributes().set(static_cast<int>(it - switches.begin()), false);
    }
}

} // namespace
} // namespace guisettings

// Answers true only if the file was read without a failure. Otherwise the message goes to the
// diagnostics and, if the caller passed a string, into it as well; on success that string is left
// alone.
bool GuiSettingsFile::read(GuiSettingsWindows& windows, interaction::BoardController& controller,
                           std::istream& input, const std::string& sourceName, std::string* failure) {
    // Doubles as the failure flag: it stays empty as long as nothing has gone wrong.
    std::string message;
    // These checks must precede the reader, whose constructor dereferences the settings and the
    // drawing context.
    if (controller.getBoard() == nullptr || controller.getSettings() == nullptr ||
        controller.getDrawingContext() == nullptr) {
        message = sourceName + ": not read: no board is loaded";
    } else {
        guisettings::GuiSettingsFileReader reader(windows, controller, input, sourceName);
        // Only GuiSettingsError is turned into a message; other exceptions pass through to the
        // caller.
        try {
            reader.readFile();
        } catch (const GuiSettingsError& e) {
            message = sourceName + ":" + std::to_string(e.line()) + ": " + e.what();
        }
        // An input error looks like an early end to the scanner.
        if (input.bad()) message = sourceName + ": the file could not be read to its end";
    }
    if (message.empty()) return true;
    geometry::Diagnostics::line(message);
    if (failure) *failure = message;
    return false;
}

} // namespace marrowick::ui
