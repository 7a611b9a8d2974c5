#pragma once

#include "router/designfile/records/Packages.h"
#include "router/designfile/records/Padstacks.h"
#include "router/designfile/records/PartSwapGroups.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

namespace marrowick::designfile {

// The part library of one board: padstacks, packages, part swap groups and
// the ordered list of padstacks allowed for vias. The board owns it; the
// design reader installs the collections, and records are never removed
// except from the via list.
class PartLibrary {
public:
    // No padstacks, no packages, no via list, empty swap groups.
    PartLibrary();
    // No via list, empty swap groups.
    PartLibrary(std::shared_ptr<Padstacks> padstacks, std::shared_ptr<Packages> packages);
    PartLibrary(const PartLibrary&) = delete;
    PartLibrary& operator=(const PartLibrary&) = delete;

    // Null until installed.
    const std::shared_ptr<Padstacks>& padstacks() const { return padstacks_; }
    const std::shared_ptr<Packages>& packages() const { return packages_; }
    const std::shared_ptr<PartSwapGroups>& partSwapGroups() const { return partSwapGroups_; }
    // Installs the collections read from the design's library.
    void setPadstacks(std::shared_ptr<Padstacks> padstacks) { padstacks_ = std::move(padstacks); }
    void setPackages(std::shared_ptr<Packages> packages) { packages_ = std::move(packages); }

    // False when a via padstack of that exact name exists; else appended.
    bool addViaPadstack(PadstackPtr padstack);
    // The padstack to use when a via of this padstack changes sides: itself
    // when it spans every layer, else the first via padstack whose layer span
    // is its span mirrored through the layer stack; null when none.
    PadstackPtr mirroredViaPadstack(const PadstackPtr& padstack) const;
    // Null when the list is absent or i is outside it.
    PadstackPtr viaPadstack(int i) const;
    // The first via padstack of exactly that name (case matters); null when
    // none.
    PadstackPtr findViaPadstack(std::string_view name) const;
    // A copy of the via list; empty when absent.
    std::vector<PadstackPtr> viaPadstackArray() const;
    // True when a drilled item of the board uses the padstack (asked through
    // boardUses, which walks the board's items) or a package pin names its
    // number.
    bool isPadstackUsed(const Padstack& padstack, const std::function<bool(const Padstack&)>& boardUses) const;
    // Removes it from the via list; whether it was there.
    bool removeViaPadstack(const Padstack& padstack);
    // Replaces the via list (creating it) by the padstacks in order.
    void setViaPadstacks(std::vector<PadstackPtr> padstacks);
    // 0 when the list is absent.
    int viaPadstackCount() const;
    bool hasViaPadstackList() const;

private:
    std::shared_ptr<Padstacks> padstacks_;
    std::shared_ptr<Packages> packages_;
    std::shared_ptr<PartSwapGroups> partSwapGroups_;
    mutable std::mutex viaMutex_;
    std::optional<std::vector<PadstackPtr>> viaPadstacks_;
};

} // namespace marrowick::designfile
