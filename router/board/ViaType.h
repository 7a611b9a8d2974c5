#pragma once

#include "router/board/output/InfoPrintable.h"

#include <cstdint>
#include <memory>
#include <string>

#include "router/designfile/records/Padstack.h"

namespace marrowick::board {

class ClearanceTable;

// A padstack that may be placed as a via, with the clearance class its vias
// get. Shared by the via type table and the via policies that list it.
class ViaType final : public InfoPrintable {
public:
    using PadstackPtr = designfile::PadstackPtr;

    ViaType(std::string name, PadstackPtr padstack, std::int32_t clearanceClass, bool attachAllowed,
            std::shared_ptr<const ClearanceTable> clearanceTable);

    bool attachAllowed() const { return attachAllowed_; }
    // By name, in byte order: negative, zero or positive.
    int compareTo(const ViaType& other) const { return name_.compare(other.name_); }
    std::int32_t clearanceClass() const { return clearanceClass_; }
    const std::string& name() const { return name_; }
    const PadstackPtr& getPadstack() const { return padstack_; }
    // The stable number the via type table gave it (1, 2, ...; never reused),
    // 0 before it was added to a table. References are written as this number.
    int number() const { return number_; }

    // Name, padstack link, clearance class with its row, attach permission.
    void printInfo(InfoOutput& out, const Locale& locale) const override;

    void setAttachAllowed(bool allowed) { attachAllowed_ = allowed; }
    void setClearanceClass(std::int32_t cls) { clearanceClass_ = cls; }
    void setName(std::string name) { name_ = std::move(name); }
    void setPadstack(PadstackPtr padstack) { padstack_ = std::move(padstack); }
    const std::string& toString() const { return name_; }

private:
    friend class ViaTypeTable;
    friend class BoardSerializer;

    std::string name_;
    PadstackPtr padstack_;
    std::int32_t clearanceClass_;
    std::shared_ptr<const ClearanceTable> clearanceTable_;
    bool attachAllowed_;
    int number_ = 0;
};

using ViaTypePtr = std::shared_ptr<ViaType>;

} // namespace marrowick::board
