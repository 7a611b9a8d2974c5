#pragma once

#include "router/board/output/InfoPrintable.h"
#include "router/designfile/records/OrderedIntEntry.h"

#include <memory>
#include <string>
#include <vector>

namespace marrowick::designfile {

// The library part record of a component: the swap entry of each package
// pin. Immutable; numbered by its PartSwapGroups collection.
class PartSwapGroup final : public board::InfoPrintable {
public:
    PartSwapGroup(std::string name, int number, std::vector<OrderedIntEntry> pins);

    const std::string& name() const { return name_; }
    int number() const { return number_; }
    const std::vector<OrderedIntEntry>& pins() const { return pins_; }

    // The entry of package pin i; null with a message outside the array.
    const OrderedIntEntry* pin(int i) const;
    int pinCount() const { return static_cast<int>(pins_.size()); }
    const std::string& toString() const { return name_; }

    void printInfo(board::InfoOutput& output, const board::Locale& locale) const override;

private:
    std::string name_;
    int number_;
    std::vector<OrderedIntEntry> pins_;
};

using PartSwapGroupPtr = std::shared_ptr<const PartSwapGroup>;

} // namespace marrowick::designfile
