/*
 * Creates nets with consecutive numbers and finds them by number, or by name and subnet. A number
 * is the position plus one, so getNet indexes straight into the list while name lookups scan it;
 * this relies on nets being appended and never removed or reordered. Both ways of adding fetch the
 * default net class, then lock and call appendLocked, which needs the mutex held. The table owns
 * the nets and hands out plain pointers.
 */
#include "router/board/NetTable.h"

#include "router/board/RuleBook.h"
#include "router/board/output/InfoOutput.h"
#include "router/board/output/Messages.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <string>

namespace marrowick::board {

namespace {
const MessageSet kNetTableTexts("NetTable", {{"count", "{0} nets"}, {"newNet", "net"}},
                        {{"count", "{0} Netze"}, {"newNet", "Netz"}});
} // namespace

Net* NetTable::appendLocked(std::string name, std::int32_t subnetNumber, bool alternateCosts, bool routable,
                           NetClassPtr netClass) {
    // Size and append fall under the caller's lock, so two nets cannot get the same number. With 4
    // nets stored, the new one is number 5 at index 4.
    const auto netNumber = static_cast<std::int32_t>(nets_.size() + 1);
    if (netNumber >= MAX_NET_NUMBER)
        geometry::Diagnostics::line("NetTable.addNet: net number " + std::to_string(netNumber) + " at or beyond " +
                                    std::to_string(MAX_NET_NUMBER));
    auto net = std::make_shared<Net>(std::move(name), subnetNumber, netNumber, std::move(netClass), *this,
                                     alternateCosts);
    net->setRoutable(routable);
    nets_.push_back(net);
    // The list holds pointers to the nets, so this address stays valid when the vector grows and
    // moves its elements.
    return net.get();
}

Net* NetTable::addNet(std::string name, std::int32_t subnetNumber, bool alternateCosts, bool routable) {
    // Fetched before the lock: creating the default class takes the class
    // table's lock.
    NetClassPtr netClass = rules_->defaultNetClass();
    std::lock_guard lock(mutex_);
    return appendLocked(std::move(name), subnetNumber, alternateCosts, routable, std::move(netClass));
}

Net* NetTable::addNewNet(const Locale& locale) {
    const std::string base = kNetTableTexts.text(locale, "newNet");
    NetClassPtr netClass = rules_->defaultNetClass();
    std::lock_guard lock(mutex_);
    std::string name;
    // Starts at the number the net will get, so name and number agree unless the name is taken:
    // with 4 nets, one of them called net5, the new net has number 5 and the name net6.
    for (std::size_t k = nets_.size() + 1;; ++k) {
        name = base + std::to_string(k);
        bool taken = std::any_of(nets_.begin(), nets_.end(), [&](const auto& n) { return n->name() == name; });
        if (!taken) break;
    }
    return appendLocked(std::move(name), 1, false, true, std::move(netClass));
}

Net* NetTable::getNet(std::int32_t netNo) const {
    std::lock_guard lock(mutex_);
    if (netNo < 1 || static_cast<std::size_t>(netNo) > nets_.size()) return nullptr;
    Net* net = nets_[static_cast<std::size_t>(netNo - 1)].get();
    if (net->netNumber() != netNo)
        geometry::Diagnostics::line("NetTable.getNet: net " + std::to_string(netNo) + " holds number " +
                                    std::to_string(net->netNumber()));
    return net;
}

std::vector<Net*> NetTable::netsNamed(std::string_view name) const {
    std::lock_guard lock(mutex_);
    std::vector<Net*> result;
    for (const auto& net : nets_)
        if (net->name() == name) result.push_back(net.get());
    return result;
}

Net* NetTable::netNamed(std::string_view name, std::int32_t subnetNumber) const {
    std::lock_guard lock(mutex_);
    // addNet does not check for an existing pair of name and subnet; of equal pairs, the one with
    // the lowest number is found.
    for (const auto& net : nets_)
        if (net->subnetNumber() == subnetNumber && net->name() == name) return net.get();
    return nullptr;
}

int NetTable::count() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(nets_.size());
}

void NetTable::printInfo(InfoOutput& out, const Locale& locale) const {
    // count() takes the mutex itself, so it must not be held here.
    out.append(kNetTableTexts.format(locale, "count", {std::to_string(count())}));
    out.newLine();
}

} // namespace marrowick::board
