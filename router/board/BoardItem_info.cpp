/*
 * Writes an item's description as localized text with links. The single print methods each put a
 * separator before their own text and write nothing when there is nothing to tell, so
 * printCommonInfo and printAreaInfo can chain them without stray separators. Contacts and breaches
 * are worked out anew at each call and shown as a count that links to the objects.
 */
#include "router/board/BoardItem.h"

#include "router/board/BoardContainer.h"
#include "router/board/ClearanceBreach.h"
#include "router/board/ItemTexts.h"
#include "router/board/output/InfoOutput.h"

#include <string>

namespace marrowick::board {

namespace {

std::string word(const Locale& locale, std::string_view key) { return itemTexts().text(locale, key); }

// A separator, then "<count> <label>" as a link that lists the objects.
template <class Objects>
void appendCountLink(InfoOutput& out, const Locale& locale, const Objects& objects, std::string_view singular,
                     std::string_view plural) {
    // The count picks the word: one object uses the singular key, three give "3 " and the plural
    // word. The word alone is also passed as the link's second text.
    const std::string label = word(locale, objects.size() == 1 ? singular : plural);
    out.appendSeparator();
    out.appendObjectsLink(Messages::join({std::to_string(objects.size()), " ", label}), label,
                          InfoOutput::objectList(objects));
}

} // namespace

// Falls back to the bare number when the item is on no board or the layer is out of range, so the
// board's layer list is never indexed outside its bounds.
std::string BoardItem::layerName(int layer) const {
    if (board_ && layer >= 0 && layer < board_->layerCount()) return board_->layers().layer(layer).name;
    return std::to_string(layer);
}

// Classes of 0 or less print nothing. Off the board there is no table, and a null one is passed
// on.
void BoardItem::printClearanceClass(InfoOutput& out, const Locale& locale) const {
    if (clearanceClass_ <= 0) return;
    out.appendSeparator();
    appendLabelledClass(out, board_ ? &board_->rules().clearanceTable() : nullptr, clearanceClass_,
                        word(locale, "clearance_class"));
}

void BoardItem::printViolations(InfoOutput& out, const Locale& locale) const {
    const ClearanceBreachList breaches = clearanceViolations();
    if (breaches.empty()) return;
    appendCountLink(out, locale, breaches, "violation", "violations");
}

void BoardItem::printContacts(InfoOutput& out, const Locale& locale) const {
    const ItemSet contacts = normalContacts();
    if (contacts.empty()) return;
    appendCountLink(out, locale, contacts, "contact", "contacts");
}

void BoardItem::printLockLevel(InfoOutput& out, const Locale& locale) const {
    if (lockLevel_ == LockLevel::NOT_LOCKED) return;
    out.appendSeparator();
    // The name of the lock level serves as the text key.
    out.append(word(locale, name(lockLevel_)));
}

void BoardItem::printNets(InfoOutput& out, const Locale& locale) const {
    if (nets_.empty()) return;
    out.appendSeparator();
    out.append(word(locale, nets_.size() == 1 ? "net" : "nets") + " ");
    bool first = true;
    for (int netNo : nets_) {
        if (!first) out.append(", ");
        first = false;
        const Net* net = board_ ? board_->rules().netTable().getNet(netNo) : nullptr;
        // A net missing from the table, or an item without a board, shows the plain number instead
        // of a link: nets 4 and 7 with only 4 known print as its name, then "7".
        if (net)
            out.appendObjectLink(net->name(), word(locale, "net"), net->shared_from_this());
        else
            out.append(std::to_string(netNo));
    }
}

void BoardItem::printCommonInfo(InfoOutput& out, const Locale& locale) const {
    printClearanceClass(out, locale);
    printLockLevel(out, locale);
    printNets(out, locale);
    printContacts(out, locale);
    printViolations(out, locale);
}

// Unlike printCommonInfo, leaves out nets and contacts.
void BoardItem::printAreaInfo(InfoOutput& out, const Locale& locale) const {
    printClearanceClass(out, locale);
    printLockLevel(out, locale);
    printViolations(out, locale);
}

} // namespace marrowick::board
