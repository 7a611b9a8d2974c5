/*
 * Turns the current state of the interface into the text of a settings file. The public write
 * function first makes sure that the controller has a board, settings and a drawing context, then
 * hands over to a writer object that lives for one call. That object sends windows, colours and
 * parameters, in this order, through one scoped text writer, and it changes neither the windows
 * nor the controller. Keyword tables drive the three parts, so a new entry usually begins in a
 * table and not in the loops here.
 */
#include "router/ui/GuiSettingsFile.h"

#include "router/board/ItemKindFilter.h"
#include "router/board/output/DrawingContext.h"
#include "router/designfile/NumberText.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/ScopedTextWriter.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/GuiSettingsEntries.h"
#include "router/ui/GuiSettingsWindows.h"

#include <charconv>
#include <ostream>

namespace marrowick::ui {

namespace guisettings {
namespace {

std::string integerText(int value) { return std::string(designfile::NumberText::integer(value).view()); }

// Narrowed to single precision, the shortest text that reads back to it,
// with a decimal point whatever the locale.
std::string factorText(double value) {
    // The shortest text of a float is well under 32 characters, so the result's error code needs
    // no test. A factor computed as 0.30000000000000004 is written as 0.3, because the narrowing
    // to float drops the double's last digits.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
    return std::string(buffer, result.ptr);
}

class GuiSettingsFileWriter {
public:
    // Dereferences the settings and the drawing context at once, so both must exist before
    // construction; GuiSettingsFile::write tests them first. Everything but the text writer is
    // held by reference and must outlive this object.
    GuiSettingsFileWriter(const GuiSettingsWindows& windows, const interaction::BoardController& controller,
                          std::ostream& output)
        : windows_(windows), controller_(controller), settings_(*controller.getSettings()),
          drawing_(*controller.getDrawingContext()), out_(output) {}

    bool writeFile() {
        // Every beginScope here and in the helpers is paired with an endScope on the same path,
        // which keeps the brackets balanced even when a window is skipped. The result of close
        // decides whether the caller reports a failure.
        out_.beginScope();
        keyword(K::SETTINGS_FILE);
        writeWindows();
        writeColours();
        out_.beginScope();
        keyword(K::PARAMETERS);
        writeParameters();
        out_.endScope();
        out_.endScope();
        out_.newLine();
        return out_.close();
    }

private:
    void keyword(GuiSettingsKeyword k) { out_.write(name(k)); }

    void writeWindows() {
        out_.beginScope();
        keyword(K::WINDOWS);
        for (GuiSettingsKeyword window : GuiSettingsFile::WINDOW_KEYWORDS) {
            // A window that does not exist has nothing to keep.
            const std::optional<GuiWindowState> state = windows_.windowState(window);
            if (!state) continue;
            out_.beginScope();
            keyword(window);
            // The line end also separates two words: BOARD_WINDOW followed directly by VISIBLE
            // would be scanned as one long name. Before a scope no separator is needed, since a
            // bracket ends a word by itself.
            out_.newLine();
            keyword(state->visible ? K::VISIBLE : K::HIDDEN);
            out_.beginScope();
            keyword(K::BOUNDS);
            out_.newLine();
            out_.write(integerText(state->x) + " " + integerText(state->y) + " " + integerText(state->width) + " " +
                       integerText(state->height));
            out_.endScope();
            out_.endScope();
        }
        out_.endScope();
    }

    void writeColour(board::Colour colour) {
        out_.newLine();
        out_.write(integerText(colour.red) + " " + integerText(colour.green) + " " + integerText(colour.blue));
    }

    void writeColours() {
        out_.beginScope();
        keyword(K::COLOURS);
        for (const ColourEntry& entry : COLOUR_ENTRIES) {
            out_.beginScope();
            keyword(entry.keyword);
            // Three shapes come out of this loop: a plain colour, a factor with one colour, and a
            // factor with a list. With two layers a list entry is one factor followed by six
            // integers, three on each line.
            if (entry.form != ColourForm::COLOUR) {
                out_.write(" ");
                out_.write(factorText(drawing_.getObjectVisibility().get(entry.factor)));
            }
            if (entry.form == ColourForm::FACTOR_AND_LIST) {
                // One colour per layer, so that every row reads back.
                for (const board::Colour colour : *drawing_.getItemColours().getColumnColours(entry.column))
                    writeColour(colour);
            } else {
                writeColour(drawing_.getOtherColours().get(entry.other));
            }
            out_.endScope();
        }
        out_.endScope();
    }

    void writeParameters() {
        // Switches and integers are found through their tables; the remaining three parameters
        // have branches of their own. A keyword added to the list without a table entry or a
        // branch would be written as an empty scope.
        for (GuiSettingsKeyword parameter : PARAMETER_KEYWORDS) {
            out_.beginScope();
            keyword(parameter);
            out_.newLine();
            if (const SwitchEntry* entry = switchEntry(parameter)) {
                keyword(entry->get(controller_) ? entry->onKeyword : entry->offKeyword);
            } else if (const IntegerEntry* integer = integerEntry(parameter)) {
                out_.write(integerText(integer->get(controller_)));
            } else if (parameter == K::OTHER_LAYERS_FACTOR) {
                out_.write(factorText(drawing_.getOtherLayersFactor()));
            } else if (parameter == K::SELECTION_FILTER) {
                const board::ItemKindFilter& filter = settings_.getSelectionFilter();
                // The kinds' names are the keywords of the kinds.
                for (board::ItemKind kind : board::itemKindValues())
                    if (filter.isSet(kind)) out_.write(std::string(board::name(kind)) + " ");
            } else if (parameter == K::SNAPSHOT_ATTRIBUTES) {
                const interaction::ItemVisibilityFlags& flags = settings_.getSnapshotAttributes();
                for (std::size_t i = 0; i < SNAPSHOT_SWITCH_KEYWORDS.size(); ++i) {
                    if (flags.get(static_cast<int>(i))) continue;
                    out_.newLine();
                    keyword(SNAPSHOT_SWITCH_KEYWORDS[i]);
                }
            }
            out_.endScope();
        }
    }

    const GuiSettingsWindows& windows_;
    const interaction::BoardController& controller_;
    const interaction::InteractiveSettings& settings_;
    const board::DrawingContext& drawing_;
    geometry::ScopedTextWriter out_;
};

} // namespace
} // namespace guisettings

bool GuiSettingsFile::write(const GuiSettingsWindows& windows, const interaction::BoardController& controller,
                            std::ostream& output) {
    // Must come before the writer is built, because its constructor dereferences the last two of
    // these pointers.
    if (controller.getBoard() == nullptr || controller.getSettings() == nullptr ||
        controller.getDrawingContext() == nullptr) {
        geometry::Diagnostics::line("The interface settings were not written: no board is loaded");
        return false;
    }
    guisettings::GuiSettingsFileWriter writer(windows, controller, output);
    if (writer.writeFile()) return true;
    geometry::Diagnostics::line("The interface settings could not be written in full");
    return false;
}

} // namespace marrowick::ui
