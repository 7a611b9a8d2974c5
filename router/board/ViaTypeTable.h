#pragma once

#include "router/board/ViaType.h"
#include "router/board/output/InfoPrintable.h"

#include <string_view>
#include <vector>

namespace marrowick::board {

// All via types of a board, in insertion order, with unique names.
class ViaTypeTable final : public InfoPrintable {
public:
    // Appends the via type and numbers it; false (nothing added) when a type of
    // that name exists.
    bool add(ViaTypePtr viaType);
    int count() const { return static_cast<int>(types_.size()); }
    // std::out_of_range outside 0..count-1.
    const ViaTypePtr& get(int index) const;
    // Exact name; null when none.
    ViaTypePtr findByName(std::string_view name) const;
    bool containsName(std::string_view name) const { return findByName(name) != nullptr; }
    // The type numbered so by add; null when none is.
    ViaTypePtr findByNumber(int number) const;
    // A header line, then every via type as a link.
    void printInfo(InfoOutput& out, const Locale& locale) const override;
    // False when the type is not in the table. Policies keep listing it.
    bool remove(const ViaType& viaType);

    const std::vector<ViaTypePtr>& types() const { return types_; }

private:
    friend class BoardSerializer;
    std::vector<ViaTypePtr> types_;
    int lastNumber_ = 0;
};

} // namespace marrowick::board
