/*
 * Owns the list of via types and hands out their numbers. Lookups by name and by number are linear
 * searches in insertion order, and removal goes by object identity.
 */
#include "router/board/ViaTypeTable.h"

#include "router/board/output/InfoOutput.h"
#include "router/board/output/Messages.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace marrowick::board {

namespace {
const MessageSet kViaTypeTableTexts("ViaTypeTable", {{"title", "via types"}, {"viaType", "via type"}},
                        {{"title", "Durchkontaktierungstypen"}, {"viaType", "Durchkontaktierungstyp"}});
} // namespace

bool ViaTypeTable::add(ViaTypePtr viaType) {
    // The null test has to come first, as the name is read through the pointer.
    if (!viaType || containsName(viaType->name())) return false;
    // The number is set before the pointer is moved into the list. The counter does not go back on
    // removal: after types 1 to 3, removing 3 still makes the next one 4.
    viaType->number_ = ++lastNumber_;
    types_.push_back(std::move(viaType));
    return true;
}

const ViaTypePtr& ViaTypeTable::get(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("ViaTypeTable::get: no via type " + std::to_string(index));
    return types_[static_cast<std::size_t>(index)];
}

ViaTypePtr ViaTypeTable::findByName(std::string_view name) const {
    for (const ViaTypePtr& t : types_)
        if (t->name() == name) return t;
    return nullptr;
}

// A number is not an index: once type 2 of 1, 2, 3 is removed, type 3 sits at index 1.
ViaTypePtr ViaTypeTable::findByNumber(int number) const {
    for (const ViaTypePtr& t : types_)
        if (t->number() == number) return t;
    return nullptr;
}

void ViaTypeTable::printInfo(InfoOutput& out, const Locale& locale) const {
    out.appendBold(kViaTypeTableTexts.text(locale, "title"));
    for (const ViaTypePtr& t : types_) {
        out.newLine();
        out.appendObjectLink(t->name(), kViaTypeTableTexts.text(locale, "viaType"), t);
    }
    out.newLine();
}

bool ViaTypeTable::remove(const ViaType& viaType) {
    auto it = std::find_if(types_.begin(), types_.end(), [&](const ViaTypePtr& t) { return t.get() == &viaType; });
    if (it == types_.end()) return false;
    // The removed object keeps its number and lives on while others share it.
    types_.erase(it);
    return true;
}

} // namespace marrowick::board
