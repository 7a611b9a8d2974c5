/*
 * Keeps two maps in step: net to pins, and the reverse from pin to nets. addNet only creates a net
 * without pins; setPins fills both maps and so must follow it. netsOfPin answers from the reverse
 * map without walking the nets.
 */
#include "router/designfile/NetPinTable.h"

#include <algorithm>

namespace marrowick::designfile {

namespace {

const std::vector<NetKey>& noNets() {
    static const std::vector<NetKey> none;
    return none;
}

} // namespace

bool NetPinTable::addNet(const NetKey& key) { return nets_.try_emplace(key).second; }

const std::set<PinRef>* NetPinTable::pins(const NetKey& key) const {
    const auto it = nets_.find(key);
    return it == nets_.end() ? nullptr : &it->second;
}

bool NetPinTable::setPins(const NetKey& key, std::set<PinRef> pins) {
    const auto it = nets_.find(key);
    if (it == nets_.end()) return false;
    // The net first leaves the lists of its former pins, so a pin kept in the new set does not
    // hold the key twice. A list left empty is removed.
    for (const PinRef& old : it->second) {
        const auto entry = netsOfPin_.find(old);
        if (entry == netsOfPin_.end()) continue;
        std::vector<NetKey>& keys = entry->second;
        keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
        if (keys.empty()) netsOfPin_.erase(entry);
    }
    for (const PinRef& pin : pins) {
        std::vector<NetKey>& keys = netsOfPin_[pin];
        keys.insert(std::lower_bound(keys.begin(), keys.end(), key), key);
    }
    it->second = std::move(pins);
    return true;
}

const std::vector<NetKey>& NetPinTable::netsOfPin(std::string_view componentName, std::string_view pinName) const {
    const auto it = netsOfPin_.find(PinRef{std::string(componentName), std::string(pinName)});
    return it == netsOfPin_.end() ? noNets() : it->second;
}

} // namespace marrowick::designfile
