/*
 * Keeps one package's data as given at construction and answers pin lookups, name ordering and a
 * printed description from it. Pins refer to padstacks by number, and the description resolves
 * those numbers through the shared padstack collection. A bad index is reported as a message,
 * while an unknown pin name shows only in the return value.
 */
#include "router/designfile/records/Package.h"

#include "router/board/output/InfoOutput.h"
#include "router/designfile/records/CaseInsensitive.h"
#include "router/designfile/records/LibraryTexts.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/RealPoint.h"

namespace marrowick::designfile {

Package::Package(std::string name, int number, std::vector<PackagePin> pins,
                 std::optional<std::vector<geometry::ShapePtr>> outline, std::vector<PackageOutline> keepouts,
                 std::vector<PackageOutline> viaKeepouts, std::vector<PackageOutline> placementKeepouts, bool isFront,
                 std::shared_ptr<const Padstacks> padstacks)
    : name_(std::move(name)), number_(number), pins_(std::move(pins)), outline_(std::move(outline)),
      keepouts_(std::move(keepouts)), viaKeepouts_(std::move(viaKeepouts)),
      placementKeepouts_(std::move(placementKeepouts)), isFront_(isFront), padstacks_(std::move(padstacks)) {}

// With 8 pins, 0 to 7 are valid, while -1 or 8 gives the message and null, so an unchecked "not
// found" from pinIndex() ends there too. The pointer refers into pins_ and must not outlive the
// package.
const PackagePin* Package::pin(int i) const {
    if (i < 0 || i >= pinCount()) {
        geometry::Diagnostics::line(board::Messages::join(
            {"Package ", name_, ": pin index ", std::to_string(i), " outside its ", std::to_string(pinCount()), " pins"}));
        return nullptr;
    }
    return &pins_[static_cast<std::size_t>(i)];
}

// A linear scan in which case counts, although compareTo() ignores it.
int Package::pinIndex(std::string_view name) const {
    for (std::size_t i = 0; i < pins_.size(); ++i)
        if (pins_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Side and number play no part, so the front and back variants of one name compare as 0.
int Package::compareTo(const Package& other) const { return CaseInsensitive::compare(name_, other.name_); }

void Package::printInfo(board::InfoOutput& output, const board::Locale& locale) const {
    const board::MessageSet& texts = libraryTexts();
    const std::string padstackLabel = texts.text(locale, "padstack");
    output.appendBold(texts.text(locale, "package"));
    output.append(" ");
    output.append(name_);
    for (const PackagePin& pin : pins_) {
        output.newLine();
        output.append(board::Messages::join({"    ", texts.text(locale, "pin"), " ", pin.name}));
        output.appendSeparator();
        output.append(board::Messages::join({padstackLabel, " "}));
        PadstackPtr padstack = padstacks_ ? padstacks_->get(pin.padstackNumber) : nullptr;
        // Without a collection, or when the lookup gives null, the bare number stands in for the
        // link.
        if (padstack)
            output.appendObjectLink(padstack->name(), padstackLabel, padstack);
        else
            output.append(std::to_string(pin.padstackNumber));
        output.appendSeparator();
        output.append(board::Messages::join({texts.text(locale, "position"), " "}));
        output.appendPoint(geometry::RealPoint(pin.relativePosition.x, pin.relativePosition.y));
        output.appendSeparator();
        output.append(board::Messages::join({texts.text(locale, "rotation"), " "}));
        output.appendNumber(pin.rotation);
    }
    output.newLine();
}

} // namespace marrowick::designfile
