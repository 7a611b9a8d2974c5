#pragma once

#include "router/designfile/records/Package.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::designfile {

class Padstacks;

// All packages of a board, numbered 1, 2, 3 ... in insertion order and never
// removed. Each operation is atomic.
class Packages {
public:
    explicit Packages(std::shared_ptr<const Padstacks> padstacks);
    Packages(const Packages&) = delete;
    Packages& operator=(const Packages&) = delete;

    PackagePtr add(std::string name, std::vector<PackagePin> pins,
                   std::optional<std::vector<geometry::ShapePtr>> outline, std::vector<PackageOutline> keepouts,
                   std::vector<PackageOutline> viaKeepouts, std::vector<PackageOutline> placementKeepouts,
                   bool isFront);
    // A front-side package with a generated name (a fixed prefix and the
    // decimal number), no outline and no keepouts.
    PackagePtr add(std::vector<PackagePin> pins);

    int count() const;
    // Null for a number outside 1 .. count.
    PackagePtr get(int number) const;
    // The first package of that name (ignoring case) and side variant.
    PackagePtr find(std::string_view name, bool isFront) const;
    // A copy of the list in number order.
    std::vector<PackagePtr> all() const;

    const std::shared_ptr<const Padstacks>& padstacks() const { return padstacks_; }

    // The prefix of generated package names.
    static constexpr std::string_view NAME_PREFIX = "package_";

private:
    std::shared_ptr<const Padstacks> padstacks_;
    mutable std::mutex mutex_;
    std::vector<PackagePtr> packages_;
    // Positions in the list by folded name, in insertion order: a lookup by
    // name must not walk a library of thousands.
    std::map<std::string, std::vector<std::size_t>> byName_;
};

} // namespace marrowick::designfile
