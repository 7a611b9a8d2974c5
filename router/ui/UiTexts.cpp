/*
 * Keeps the window texts as one constant message set, with an English and a German block, and
 * hands lookups on to it. uiText asks for a text as it stands, while uiFormat also passes
 * arguments for numbered places such as {0}. Both only forward, so the choice of language and the
 * treatment of an unknown key rest with MessageSet.
 */
#include "router/ui/UiTexts.h"

#include "router/board/output/Messages.h"

namespace marrowick::ui {

namespace {

// Both blocks carry the same keys, so a key added to one belongs in the other too. The place
// numbers also agree between the languages, though their position in the sentence may not:
// save_failed ends with {0} in English and begins with it in German. Callers should therefore pass
// the name as an argument and not glue it to a text. The German texts hold umlauts and have to
// reach the program as UTF-8, because QString::fromStdString, which StatusBarPanel uses on its
// caption, decodes UTF-8.
const board::MessageSet boardWindowTexts(
    "board_window",
    {
        {"title", "Marrowick board"},
        {"loading", "Loading"},
        {"cannot_open", "Cannot open the design file"},
        {"read_failed", "The design file could not be read"},
        {"no_board_outline", "The design file has no board outline"},
        {"result_written", "Routing result written to {0}"},
        {"result_failed", "Cannot write the routing result {0}"},
        {"progress_failed", "Cannot write the progress file {0}"},
        {"snapshot_saved", "Board snapshot saved to {0}"},
        {"snapshot_failed", "Cannot save the board snapshot {0}"},
        {"snapshot_refused", "{0} is no readable board snapshot: {1}"},
        {"close_question", "Close the board window? Unsaved changes are lost."},
        {"rules_question", "Read the rule set file {0}?"},
        {"rules_failed", "The rule set file {0} could not be read; it is kept"},
        {"rules_write_failed", "Cannot write the rule set file {0}"},
        {"pointer_refused", "the mouse pointer cannot be moved on this platform"},
        {"position", "Position:"},
        {"choose_design", "Open a design file"},
        {"design_files", "Design files"},
        {"save_cancelled", "Nothing saved"},
        {"saved", "Saved as {0}"},
        {"save_failed", "Cannot save {0}"},
        {"wrong_extension", "{0}: only .dsn and .mrb files can be saved"},
        {"script_written", "Command text written to {0}"},
        {"script_failed", "Cannot write the command text {0}"},
        {"rules_write_question", "Write the rule set file {0} too?"},
        {"result_name_expected", "The calling program expects the routing result under the name {0}."},
        {"script_name_expected", "A command text is expected under a name ending with {0}."},
    },
    {
        {"title", "Marrowick-Platine"},
        {"loading", "Lade"},
        {"cannot_open", "Die Entwurfsdatei kann nicht geöffnet werden"},
        {"read_failed", "Die Entwurfsdatei konnte nicht gelesen werden"},
        {"no_board_outline", "Die Entwurfsdatei hat keinen Platinenumriss"},
        {"result_written", "Verlegeergebnis geschrieben nach {0}"},
        {"result_failed", "Das Verlegeergebnis {0} kann nicht geschrieben werden"},
        {"progress_failed", "Die Fortschrittsdatei {0} kann nicht geschrieben werden"},
        {"snapshot_saved", "Platinenabbild gespeichert in {0}"},
        {"snapshot_failed", "Das Platinenabbild {0} kann nicht gespeichert werden"},
        {"snapshot_refused", "{0} ist kein lesbares Platinenabbild: {1}"},
        {"close_question", "Platinenfenster schließen? Ungesicherte Änderungen gehen verloren."},
        {"rules_question", "Die Regeldatei {0} lesen?"},
        {"rules_failed", "Die Regeldatei {0} konnte nicht gelesen werden; sie bleibt erhalten"},
        {"rules_write_failed", "Die Regeldatei {0} kann nicht geschrieben werden"},
        {"pointer_refused", "der Mauszeiger kann auf dieser Plattform nicht bewegt werden"},
        {"position", "Position:"},
        {"choose_design", "Entwurfsdatei öffnen"},
        {"design_files", "Entwurfsdateien"},
        {"save_cancelled", "Nichts gespeichert"},
        {"saved", "Gespeichert als {0}"},
        {"save_failed", "{0} kann nicht gespeichert werden"},
        {"wrong_extension", "{0}: nur .dsn- und .mrb-Dateien können gespeichert werden"},
        {"script_written", "Befehlstext geschrieben nach {0}"},
        {"script_failed", "Der Befehlstext {0} kann nicht geschrieben werden"},
        {"rules_write_question", "Auch die Regeldatei {0} schreiben?"},
        {"result_name_expected", "Das aufrufende Programm erwartet das Verlegeergebnis unter dem Namen {0}."},
        {"script_name_expected", "Ein Befehlstext wird unter einem Namen mit der Endung {0} erwartet."},
    });

} // namespace

// Takes no arguments, so it suits texts without places, such as loading or position; a text with
// {0} belongs to uiFormat.
std::string uiText(const board::Locale& locale, std::string_view key) { return boardWindowTexts.text(locale, key); }

// The arguments count from zero in the order given: for snapshot_refused the file is first and the
// reason second. They are views, so the strings behind them must live until the call returns,
// which temporaries written in the call itself do.
std::string uiFormat(const board::Locale& locale, std::string_view key, std::initializer_list<std::string_view> args) {
    return boardWindowTexts.format(locale, key, args);
}

} // namespace marrowick::ui
