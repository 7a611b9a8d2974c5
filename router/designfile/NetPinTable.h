#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::designfile {

// A net by name and subnet; several nets may share a name.
struct NetKey {
    std::string name;
    std::int32_t subnet = 1;

    friend auto operator<=>(const NetKey&, const NetKey&) = default;
    friend bool operator==(const NetKey&, const NetKey&) = default;
};

// A component pin by component name and pin name.
struct PinRef {
    std::string componentName;
    std::string pinName;

    friend auto operator<=>(const PinRef&, const PinRef&) = default;
    friend bool operator==(const PinRef&, const PinRef&) = default;
};

// The pins of each net of a design, as its net list names them. The pins
// themselves are made when the components are placed, which asks here for
// the nets of each pin.
class NetPinTable {
public:
    // False when the key is present already.
    bool addNet(const NetKey& key);
    bool contains(const NetKey& key) const { return nets_.count(key) != 0; }
    // Null when absent.
    const std::set<PinRef>* pins(const NetKey& key) const;
    // Replaces the pins of a net that was added; false when it was not.
    bool setPins(const NetKey& key, std::set<PinRef> pins);

    // The nets whose pins hold the pin, in key order; empty when none.
    const std::vector<NetKey>& netsOfPin(std::string_view componentName, std::string_view pinName) const;

    std::size_t netCount() const { return nets_.size(); }
    const std::map<NetKey, std::set<PinRef>>& nets() const { return nets_; }

private:
    std::map<NetKey, std::set<PinRef>> nets_;
    // Pin to nets, each list in key order: placement asks once per pin.
    std::map<PinRef, std::vector<NetKey>> netsOfPin_;
};

} // namespace marrowick::designfile
