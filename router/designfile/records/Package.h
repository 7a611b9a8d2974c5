#pragma once

#include "router/board/output/InfoPrintable.h"
#include "router/designfile/records/PackageOutline.h"
#include "router/designfile/records/PackagePin.h"
#include "router/geometry/ShapeFwd.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::designfile {

class Padstacks;

// A library package (footprint) in one side variant: its pins, body outline
// and keepouts. The same name normally occurs twice, once per side.
// Immutable; numbered by its Packages collection.
class Package final : public board::InfoPrintable {
public:
    // padstacks: the collection whose numbers the pins use (for the
    // description); it may be null.
    Package(std::string name, int number, std::vector<PackagePin> pins,
            std::optional<std::vector<geometry::ShapePtr>> outline, std::vector<PackageOutline> keepouts,
            std::vector<PackageOutline> viaKeepouts, std::vector<PackageOutline> placementKeepouts, bool isFront,
            std::shared_ptr<const Padstacks> padstacks);

    const std::string& name() const { return name_; }
    int number() const { return number_; }
    const std::vector<PackagePin>& pins() const { return pins_; }
    // Body outline shapes; none when the package has no outline.
    const std::optional<std::vector<geometry::ShapePtr>>& outline() const { return outline_; }
    const std::vector<PackageOutline>& keepouts() const { return keepouts_; }
    const std::vector<PackageOutline>& viaKeepouts() const { return viaKeepouts_; }
    const std::vector<PackageOutline>& placementKeepouts() const { return placementKeepouts_; }
    // True for the front-side variant.
    bool isFront() const { return isFront_; }
    const std::shared_ptr<const Padstacks>& padstacks() const { return padstacks_; }

    // The i-th pin; null with a message outside the array.
    const PackagePin* pin(int i) const;
    // The index of the first pin of that name (exact); -1 when none.
    int pinIndex(std::string_view name) const;
    int pinCount() const { return static_cast<int>(pins_.size()); }

    // The order of the names, ignoring case.
    int compareTo(const Package& other) const;
    const std::string& toString() const { return name_; }

    void printInfo(board::InfoOutput& output, const board::Locale& locale) const override;

private:
    std::string name_;
    int number_;
    std::vector<PackagePin> pins_;
    std::optional<std::vector<geometry::ShapePtr>> outline_;
    std::vector<PackageOutline> keepouts_;
    std::vector<PackageOutline> viaKeepouts_;
    std::vector<PackageOutline> placementKeepouts_;
    bool isFront_;
    std::shared_ptr<const Padstacks> padstacks_;
};

using PackagePtr = std::shared_ptr<const Package>;

} // namespace marrowick::designfile
