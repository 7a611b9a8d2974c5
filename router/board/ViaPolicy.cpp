/*
 * Keeps an ordered list of shared via types and answers lookups by identity, padstack and layer
 * span. Removal, exchange and membership all go through indexOf, which compares addresses, so
 * another object with the same name and padstack is not a member.
 */
#include "router/board/ViaPolicy.h"

#include "router/board/output/InfoOutput.h"
#include "router/board/output/Messages.h"

#include <stdexcept>
#include <utility>

namespace marrowick::board {

namespace {
const MessageSet kViaPolicyTexts("ViaPolicy", {{"title", "via rule"}}, {{"title", "Durchkontaktierungsregel"}});
} // namespace

// The policy is built through a non-const pointer because its number must be set before it becomes
// const. The local static is initialised once, even with concurrent first calls, and each call
// returns that same object.
const std::shared_ptr<const ViaPolicy>& ViaPolicy::empty() {
    static const std::shared_ptr<const ViaPolicy> policy = [] {
        auto p = std::make_shared<ViaPolicy>("empty");
        p->number_ = EMPTY_POLICY_NUMBER;
        return std::shared_ptr<const ViaPolicy>(std::move(p));
    }();
    return policy;
}

int ViaPolicy::indexOf(const ViaType& viaType) const {
    for (std::size_t i = 0; i < types_.size(); ++i)
        if (types_[i].get() == &viaType) return static_cast<int>(i);
    return -1;
}

bool ViaPolicy::contains(const ViaType& viaType) const { return indexOf(viaType) >= 0; }

bool ViaPolicy::containsPadstack(const designfile::Padstack& padstack) const {
    for (const ViaTypePtr& t : types_)
        if (t->getPadstack().get() == &padstack) return true;
    return false;
}

ViaTypePtr ViaPolicy::findByLayerSpan(int firstLayer, int lastLayer) const {
    for (const ViaTypePtr& t : types_) {
        const auto& padstack = t->getPadstack();
        // A member without a padstack is passed over. Since the list is in order of preference,
        // the first match is also the preferred one.
        if (padstack && padstack->firstLayer() == firstLayer && padstack->lastLayer() == lastLayer) return t;
    }
    return nullptr;
}

const ViaTypePtr& ViaPolicy::get(int index) const {
    if (index < 0 || index >= count())
        throw std::out_of_range("ViaPolicy::get: no member " + std::to_string(index));
    return types_[static_cast<std::size_t>(index)];
}

void ViaPolicy::printInfo(InfoOutput& out, const Locale& locale) const {
    out.appendBold(kViaPolicyTexts.text(locale, "title") + " ");
    out.append(name_);
    for (std::size_t i = 0; i < types_.size(); ++i) {
        // This also holds for i = 0, so the policy name stands alone on its line; 7 members then
        // fill lines of 5 and 2.
        if (i % 5 == 0)
            out.newLine();
        else
            out.appendSeparator();
        out.append(types_[i]->name());
    }
    out.newLine();
}

bool ViaPolicy::remove(const ViaType& viaType) {
    int i = indexOf(viaType);
    if (i < 0) return false;
    // The later members move up by one and keep their relative order.
    types_.erase(types_.begin() + i);
    return true;
}

bool ViaPolicy::swap(const ViaType& a, const ViaType& b) {
    int i = indexOf(a);
    int j = indexOf(b);
    if (i < 0 || j < 0) return false;
    std::swap(types_[static_cast<std::size_t>(i)], types_[static_cast<std::size_t>(j)]);
    return true;
}

} // namespace marrowick::board
