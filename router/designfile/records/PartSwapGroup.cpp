/*
 * Stores the swap entries of a part in pin order and writes them out for the information window.
 * Entries are fixed at construction, which lets pin() hand out pointers into the vector instead of
 * copies. Labels come from the localized library texts, while names and swap codes are printed as
 * stored.
 */
#include "router/designfile/records/PartSwapGroup.h"

#include "router/board/output/InfoOutput.h"
#include "router/designfile/records/LibraryTexts.h"
#include "router/geometry/Diagnostics.h"

namespace marrowick::designfile {

PartSwapGroup::PartSwapGroup(std::string name, int number, std::vector<OrderedIntEntry> pins)
    : name_(std::move(name)), number_(number), pins_(std::move(pins)) {}

const OrderedIntEntry* PartSwapGroup::pin(int i) const {
    if (i < 0 || i >= pinCount()) {
        geometry::Diagnostics::line(board::Messages::join({"Part swap group ", name_, ": pin index ", std::to_string(i),
                                                          " outside its ", std::to_string(pinCount()), " entries"}));
        return nullptr;
    }
    // Points into pins_, so the caller must keep the group alive while using the result.
    return &pins_[static_cast<std::size_t>(i)];
}

void PartSwapGroup::printInfo(board::InfoOutput& output, const board::Locale& locale) const {
    const board::MessageSet& texts = libraryTexts();
    output.appendBold(texts.text(locale, "swap_group"));
    output.append(" ");
    output.append(name_);
    // Each entry starts its own line, with separators between its five fields; a group without
    // entries prints just the heading.
    for (const OrderedIntEntry& entry : pins_) {
        output.newLine();
        output.append(board::Messages::join({"    ", texts.text(locale, "pin"), " ", entry.pinName}));
        output.appendSeparator();
        output.append(board::Messages::join({texts.text(locale, "gate"), " ", entry.gateName}));
        output.appendSeparator();
        output.append(board::Messages::join({texts.text(locale, "gate_swap_code"), " ", std::to_string(entry.gateSwapCode)}));
        output.appendSeparator();
        output.append(board::Messages::join({texts.text(locale, "gate_pin"), " ", entry.gatePinName}));
        output.appendSeparator();
        output.append(
            board::Messages::join({texts.text(locale, "gate_pin_swap_code"), " ", std::to_string(entry.gatePinSwapCode)}));
    }
    // The first call ends the last entry's line, or the heading when there are no entries; the
    // second leaves a blank line after the group.
    output.newLine();
    output.newLine();
}

} // namespace marrowick::designfile
