#pragma once

#include "router/board/Net.h"
#include "router/board/NetItemQueries.h"
#include "router/board/output/InfoPrintable.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::board {

class RuleBook;

// The nets of a board; position i holds net number i + 1. Each single
// operation is atomic; nets are never removed, so a Net pointer stays valid
// as long as the table.
class NetTable final : public InfoPrintable {
public:
    static constexpr std::int32_t MAX_NET_NUMBER = 9999999;

    // rules gives new nets their default class; it owns the table.
    explicit NetTable(RuleBook& rules) : rules_(&rules) {}
    NetTable(const NetTable&) = delete;
    NetTable& operator=(const NetTable&) = delete;

    // Appends a net numbered count + 1 in the default net class; a number of
    // MAX_NET_NUMBER or more prints a warning and is used all the same.
    Net* addNet(std::string name, std::int32_t subnetNumber, bool alternateCosts, bool routable);
    // Appends a net named by the locale's base word and its number (a higher
    // number when a net of that name exists), subnet 1.
    Net* addNewNet(const Locale& locale);
    // Null outside 1..count; a net stored under another number prints a
    // warning and is returned.
    Net* getNet(std::int32_t netNo) const;
    // Every net of that name, all subnets.
    std::vector<Net*> netsNamed(std::string_view name) const;
    Net* netNamed(std::string_view name, std::int32_t subnetNumber) const;
    const NetItemQueries* board() const { return board_; }
    int count() const;
    // One line with the net count.
    void printInfo(InfoOutput& out, const Locale& locale) const override;
    // The board whose items the nets report; set once the board exists.
    void setBoard(const NetItemQueries* board) { board_ = board; }

    static constexpr bool isValidNetNumber(std::int32_t n) { return n >= 1 && n <= MAX_NET_NUMBER; }

private:
    friend class BoardSerializer;
    Net* appendLocked(std::string name, std::int32_t subnetNumber, bool alternateCosts, bool routable,
                      NetClassPtr netClass);

    RuleBook* rules_;
    const NetItemQueries* board_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Net>> nets_;
};

} // namespace marrowick::board
