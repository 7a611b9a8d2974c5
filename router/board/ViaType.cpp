/*
 * Holds the settings of one via type and prints them as two lines of localised text. The padstack
 * and the clearance table are shared with other owners, so the type keeps both alive for as long
 * as it exists.
 */
#include "router/board/ViaType.h"

#include "router/board/ClearanceTable.h"
#include "router/board/output/InfoOutput.h"
#include "router/board/output/Messages.h"

namespace marrowick::board {

namespace {
// printInfo looks its texts up by these keys, so both language lists have to carry the same set.
const MessageSet kViaTypeTexts("ViaType",
                        {{"title", "via type"},
                         {"padstack", "padstack"},
                         {"clearanceClass", "clearance class"},
                         {"attachAllowed", "attach allowed"},
                         {"attachForbidden", "attach not allowed"}},
                        {{"title", "Durchkontaktierungstyp"},
                         {"padstack", "Padstack"},
                         {"clearanceClass", "Abstandsklasse"},
                         {"attachAllowed", "Anschluss erlaubt"},
                         {"attachForbidden", "Anschluss nicht erlaubt"}});
} // namespace

// Nothing is checked here: a null padstack is accepted, and code that reads it has to allow for
// that, as printInfo does. The number stays 0 until a table assigns one.
ViaType::ViaType(std::string name, PadstackPtr padstack, std::int32_t clearanceClass, bool attachAllowed,
                 std::shared_ptr<const ClearanceTable> clearanceTable)
    : name_(std::move(name)), padstack_(std::move(padstack)), clearanceClass_(clearanceClass),
      clearanceTable_(std::move(clearanceTable)), attachAllowed_(attachAllowed) {}

void ViaType::printInfo(InfoOutput& out, const Locale& locale) const {
    out.appendBold(kViaTypeTexts.text(locale, "title") + " ");
    out.append(name_);
    // Without a padstack the first line ends after the name.
    if (padstack_) {
        out.appendSeparator();
        out.append(kViaTypeTexts.text(locale, "padstack") + " ");
        out.appendObjectLink(padstack_->name(), kViaTypeTexts.text(locale, "padstack"), padstack_);
    }
    out.newLine();
    appendLabelledClass(out, clearanceTable_.get(), clearanceClass_, kViaTypeTexts.text(locale, "clearanceClass"));
    out.appendSeparator();
    // The flag selects the key and not a finished text, so the permission follows the locale like
    // the other labels.
    out.append(kViaTypeTexts.text(locale, attachAllowed_ ? "attachAllowed" : "attachForbidden"));
    out.newLine();
}

} // namespace marrowick::board
