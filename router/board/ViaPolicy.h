#pragma once

#include "router/board/ViaType.h"
#include "router/board/output/InfoPrintable.h"

#include <memory>
#include <string>
#include <vector>

namespace marrowick::board {

// The via types the router may use for the nets of a net class, in order of
// preference. Shared by the net classes that use it.
class ViaPolicy final : public InfoPrintable {
public:
    // number() of the process-wide empty policy.
    static constexpr int EMPTY_POLICY_NUMBER = -1;

    explicit ViaPolicy(std::string name) : name_(std::move(name)) {}

    // The one empty policy of the program, compared by identity: routing with
    // it inserts no via.
    static const std::shared_ptr<const ViaPolicy>& empty();

    void append(ViaTypePtr viaType) { types_.push_back(std::move(viaType)); }
    // The very via type object is a member.
    bool contains(const ViaType& viaType) const;
    // Some member uses the padstack.
    bool containsPadstack(const designfile::Padstack& padstack) const;
    // The first member whose padstack spans exactly these layers; null when none.
    ViaTypePtr findByLayerSpan(int firstLayer, int lastLayer) const;
    // std::out_of_range outside 0..count-1.
    const ViaTypePtr& get(int index) const;
    // Name, then the member names, five per line.
    void printInfo(InfoOutput& out, const Locale& locale) const override;
    // False when not a member.
    bool remove(const ViaType& viaType);
    // Exchanges the positions of two members; false when one is not a member,
    // true and no change when they are the same.
    bool swap(const ViaType& a, const ViaType& b);
    int count() const { return static_cast<int>(types_.size()); }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& toString() const { return name_; }
    const std::vector<ViaTypePtr>& types() const { return types_; }

    // The stable number the rule book gave the policy when it was appended
    // (1, 2, ...; never reused); 0 before, EMPTY_POLICY_NUMBER for empty().
    // References are written as this number.
    int number() const { return number_; }

private:
    friend class RuleBook;
    friend class BoardSerializer;

    int indexOf(const ViaType& viaType) const;

    std::string name_;
    std::vector<ViaTypePtr> types_;
    int number_ = 0;
};

using ViaPolicyPtr = std::shared_ptr<ViaPolicy>;

} // namespace marrowick::board
