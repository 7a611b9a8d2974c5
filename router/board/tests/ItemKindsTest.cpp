/*
 * Checks what is decided about items from their type, nets, layers and lock level alone: names and
 * ordinals of the enums, locking, filtering by kind, net comparison, common layers and sort order.
 * The items are FakeBoardItem objects, so no board has to be built. The filter tests also depend
 * on the descending id order of item sets, which the last test checks directly.
 */
#include "router/board/ConnectionScope.h"
#include "router/board/ItemKindFilter.h"
#include "router/board/LockLevel.h"
#include "router/board/tests/FakeBoardItem.h"

#include <gtest/gtest.h>

using namespace marrowick::board;
using marrowick::board::testing::FakeBoardItem;

namespace {

TEST(ItemKindsTest, NamesRoundTripInOrdinalOrder) {
    int i = 0;
    for (LockLevel level : lockLevelValues()) {
        // Counting along with the loop pins the ordinals to 0, 1, 2 and so on in the listed order,
        // so inserting or reordering a value fails here.
        EXPECT_EQ(ordinal(level), i++);
        EXPECT_EQ(lockLevelFromName(name(level)), level);
        EXPECT_EQ(lockLevelFromOrdinal(ordinal(level)), level);
    }
    EXPECT_EQ(name(LockLevel::USER_LOCKED), "USER_LOCKED");
    // Names are matched with their case. The lock levels have ordinals 0 to 3, so 4 is the first
    // one past the end and gives no value.
    EXPECT_FALSE(lockLevelFromName("user_locked"));
    EXPECT_FALSE(lockLevelFromOrdinal(4));
    i = 0;
    for (ItemKind kind : itemKindValues()) {
        EXPECT_EQ(ordinal(kind), i++);
        EXPECT_EQ(itemKindFromName(name(kind)), kind);
    }
    EXPECT_EQ(ordinal(ItemKind::LOCKED), 8);
    EXPECT_EQ(name(ItemKind::PLACEMENT_KEEPOUTS), "PLACEMENT_KEEPOUTS");
    for (ConnectionScope scope : connectionScopeValues()) EXPECT_EQ(connectionScopeFromName(name(scope)), scope);
    EXPECT_FALSE(connectionScopeFromName("ALL"));
}

// Each lock includes the weaker ones, so a user lock also counts as a push lock.
TEST(ItemKindsTest, LockLevelsCompareByOrdinal) {
    FakeBoardItem item(ItemType::TRACE, {1}, 5);
    const struct {
        LockLevel level;
        bool pushLocked, userLocked;
    } cases[] = {
        {LockLevel::NOT_LOCKED, false, false},
        {LockLevel::PUSH_LOCKED, true, false},
        {LockLevel::USER_LOCKED, true, true},
        {LockLevel::SYSTEM_LOCKED, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(name(c.level)));
        item.setLockLevel(c.level);
        EXPECT_EQ(item.isPushLocked(), c.pushLocked);
        EXPECT_EQ(item.isUserLocked(), c.userLocked);
        // Releasing resets the push and user locks but leaves a system lock in place. The next
        // round sets its own level, so the shared item carries nothing over.
        item.releaseLock();
        EXPECT_EQ(item.getLockLevel(), c.level == LockLevel::SYSTEM_LOCKED ? c.level : LockLevel::NOT_LOCKED);
    }
}

// LOCKED and UNLOCKED are both set by default, because an item has to pass the lock state as well
// as the kind; with neither set nothing would be picked.
TEST(ItemKindsTest, DefaultFilterTakesConductorsOnly) {
    const ItemKindFilter filter;
    for (ItemKind kind : itemKindValues()) {
        const bool expected = kind == ItemKind::TRACES || kind == ItemKind::VIAS || kind == ItemKind::PINS ||
                              kind == ItemKind::LOCKED || kind == ItemKind::UNLOCKED;
        EXPECT_EQ(filter.isSet(kind), expected) << name(kind);
    }
}

TEST(ItemKindsTest, FilterNeedsKindAndLockState) {
    auto via = std::make_shared<FakeBoardItem>(ItemType::VIA, std::vector<int>{1}, 3, 0, 1);
    auto lockedVia = std::make_shared<FakeBoardItem>(ItemType::VIA, std::vector<int>{1}, 4, 0, 1, false, 0,
                                                     LockLevel::USER_LOCKED);
    auto trace = std::make_shared<FakeBoardItem>(ItemType::TRACE, std::vector<int>{1}, 5);
    auto outline = std::make_shared<FakeBoardItem>(ItemType::COMPONENT_OUTLINE, std::vector<int>{}, 6);
    const ItemList items{trace, via, lockedVia, outline};

    ItemKindFilter vias = ItemKindFilter::vias();
    EXPECT_EQ(vias.filterItems(items), (ItemSet{via, lockedVia}));
    // The unlocked via remains: the kind VIAS still matches both, but the lock state now rules out
    // the locked one.
    vias.set(ItemKind::LOCKED, false);
    EXPECT_EQ(vias.filterItems(items), (ItemSet{via}));

    ItemKindFilter all;
    all.setAll();
    const ItemSet picked = all.filterItems(items);
    EXPECT_EQ(picked.size(), 3u) << "a component outline is never selected";
    // Highest id first.
    EXPECT_EQ((*picked.begin())->getId(), 5);
    all.clearAll();
    EXPECT_TRUE(all.filterItems(items).empty());

    const ItemKindFilter areas = ItemKindFilter::keepoutsAndCopperAreas();
    EXPECT_TRUE(areas.isSet(ItemKind::KEEPOUTS) && areas.isSet(ItemKind::VIA_KEEPOUTS) &&
                areas.isSet(ItemKind::COPPER_AREAS));
    EXPECT_FALSE(areas.isSet(ItemKind::PLACEMENT_KEEPOUTS) || areas.isSet(ItemKind::TRACES));
}

TEST(ItemKindsTest, NetsAndLayersOfItems) {
    FakeBoardItem a(ItemType::PIN, {4, 7, 4}, 17, 2, 2);
    EXPECT_EQ(a.getId(), 17);
    EXPECT_TRUE(a.containsNet(7));
    EXPECT_FALSE(a.containsNet(0));
    // The argument is an index into the three entries, so 3 is the first one out of range.
    EXPECT_THROW(a.getNet(3), std::out_of_range);
    // The later of two equal entries goes.
    EXPECT_TRUE(a.removeNet(4));
    // Had the first 4 been removed, the list would read 7, 4.
    EXPECT_EQ(std::vector<int>(a.nets().begin(), a.nets().end()), (std::vector<int>{4, 7}));
    EXPECT_FALSE(a.removeNet(9));

    // Net number 0 stands for no net: the entry is stored but is neither found nor counted as
    // valid.
    FakeBoardItem zeroNet(ItemType::TRACE, {0}, 18);
    EXPECT_FALSE(zeroNet.containsNet(0));
    EXPECT_FALSE(zeroNet.hasValidNets());
    FakeBoardItem noNets(ItemType::TRACE, {}, 19);
    FakeBoardItem noNets2(ItemType::VIA, {}, 20);
    // Two empty lists are equal, but they have no net in common, so same nets does not imply a
    // shared net.
    EXPECT_TRUE(noNets.hasSameNets(noNets2));
    EXPECT_FALSE(noNets.isConnectable());
    EXPECT_FALSE(noNets.sharesNetWith(noNets2));
    FakeBoardItem other(ItemType::TRACE, {7, 4}, 21);
    // The order of the entries does not matter: 4, 7 equals 7, 4.
    EXPECT_TRUE(a.hasSameNets(other));

    // A trace on layer 2 against vias spanning 0..3 and 3..5.
    FakeBoardItem trace(ItemType::TRACE, {1}, 30, 2, 2);
    FakeBoardItem via03(ItemType::VIA, {1}, 31, 0, 3);
    FakeBoardItem via35(ItemType::VIA, {1}, 32, 3, 5);
    EXPECT_EQ(trace.firstCommonLayer(via03), 2);
    EXPECT_EQ(trace.lastCommonLayer(via03), 2);
    // Layer 2 ends before 3..5 begins, so there is no common layer and the answer is -1. The
    // ranges 0..3 and 3..5 meet in layer 3 alone.
    EXPECT_EQ(trace.firstCommonLayer(via35), -1);
    EXPECT_EQ(via03.lastCommonLayer(via35), 3);
    EXPECT_FALSE(trace.sharesLayer(via35));

    // Sets run from the highest id down; clones compare equal to their item.
    auto clone = via03.clone();
    EXPECT_EQ(clone->getId(), 31);
    EXPECT_EQ(via03.compareTo(*clone), 0);
    // The higher id sorts first: 32 comes before 31, hence the negative result.
    EXPECT_LT(via35.compareTo(via03), 0);
}

} // namespace
