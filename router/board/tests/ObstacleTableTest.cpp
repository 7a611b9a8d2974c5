#include "router/board/BoardBoundary.h"
#include "router/board/ComponentBodyOutline.h"
#include "router/board/CopperArea.h"
#include "router/board/KeepoutArea.h"
#include "router/board/PlacementKeepoutArea.h"
#include "router/board/ViaKeepoutArea.h"
#include "router/board/tests/FakeBoardItem.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace marrowick::board;
using marrowick::board::testing::FakeBoardItem;
using marrowick::geometry::Vector;

namespace {

// The kinds of the table, in the order of its rows and columns.
enum Kind { T, V, VA, P1, PM, K, VK, PK, CA, CO, BO, CB, KIND_COUNT };
const char* const KIND_NAMES[KIND_COUNT] = {"trace",   "via",         "attach via",  "single-layer pin",
                                            "multi-layer pin", "keepout", "via keepout", "placement keepout",
                                            "copper area",    "passive copper area", "board outline",
                                            "component outline"};

// Items of net `net` (the outline kinds carry no net); placement keepouts
// belong to component `component`.
std::shared_ptr<BoardItem> make(Kind kind, int net, int id, int component) {
    std::vector<int> nets{net};
    switch (kind) {
    case T: return std::make_shared<FakeBoardItem>(ItemType::TRACE, nets, id, 1, 1);
    case V: return std::make_shared<FakeBoardItem>(ItemType::VIA, nets, id, 0, 3);
    case VA: return std::make_shared<FakeBoardItem>(ItemType::VIA, nets, id, 0, 3, true);
    case P1: return std::make_shared<FakeBoardItem>(ItemType::PIN, nets, id, 0, 0, false, 7);
    case PM: return std::make_shared<FakeBoardItem>(ItemType::PIN, nets, id, 0, 3, false, 7);
    case K: return std::make_shared<KeepoutArea>(nullptr, 0, Vector(), 0, false, nets, 1, id, 0, "", LockLevel::NOT_LOCKED, nullptr);
    case VK: return std::make_shared<ViaKeepoutArea>(nullptr, 0, Vector(), 0, false, nets, 1, id, 0, "", LockLevel::NOT_LOCKED, nullptr);
    case PK: return std::make_shared<PlacementKeepoutArea>(nullptr, 0, Vector(), 0, false, nets, 1, id, component, "", LockLevel::NOT_LOCKED, nullptr);
    case CA: return std::make_shared<CopperArea>(nullptr, 0, Vector(), 0, false, nets, 1, id, 0, "", true, LockLevel::NOT_LOCKED, nullptr);
    case CO: return std::make_shared<CopperArea>(nullptr, 0, Vector(), 0, false, nets, 1, id, 0, "", false, LockLevel::NOT_LOCKED, nullptr);
    case BO: return std::make_shared<BoardBoundary>(std::vector<marrowick::geometry::PolygonalShapePtr>{}, 1, id, nullptr);
    case CB: return std::make_shared<ComponentBodyOutline>(nullptr, Vector(), 0, false, 7, id, LockLevel::NOT_LOCKED, nullptr);
    case KIND_COUNT: break;
    }
    return nullptr;
}

// Row a, column b: whether a is an obstacle for b. Columns in Kind order.
const std::array<std::string, KIND_COUNT> FOREIGN_NETS = {
    "111111001011", // trace
    "111111101011", // via
    "111111101011", // attach via
    "111110000011", // single-layer pin
    "111110000011", // multi-layer pin
    "111000000000", // keepout
    "011000000000", // via keepout
    "000000010000", // placement keepout (other component)
    "111000000000", // copper area
    "000000000000", // passive copper area
    "111110000001", // board outline
    "000000000000", // component outline
};
const std::array<std::string, KIND_COUNT> SAME_NET = {
    "000000000011", // trace: only the net-less outlines
    "011111101011", // via
    "011011101011", // attach via: not onto a single-layer pin
    "010110000011", // single-layer pin: not under an attach via
    "011110000011", // multi-layer pin
    "000000000000", // keepout
    "000000000000", // via keepout
    "000000010000", // placement keepout
    "000000000000", // copper area
    "000000000000", // passive copper area
    "111110000001", // board outline
    "000000000000", // component outline
};

TEST(ObstacleTableTest, KindByKindByNet) {
    for (int shares = 0; shares < 2; ++shares) {
        const auto& table = shares ? SAME_NET : FOREIGN_NETS;
        for (int a = 0; a < KIND_COUNT; ++a) {
            for (int b = 0; b < KIND_COUNT; ++b) {
                auto first = make(static_cast<Kind>(a), 1, 10, 1);
                auto second = make(static_cast<Kind>(b), shares ? 1 : 2, 20, 2);
                SCOPED_TRACE(std::string(KIND_NAMES[a]) + " against " + KIND_NAMES[b] +
                             (shares ? ", same net" : ", other net"));
                EXPECT_EQ(first->isObstacleFor(second.get()), table[a][b] == '1');
            }
        }
    }
}

TEST(ObstacleTableTest, SelfNullAndOwnComponent) {
    for (int a = 0; a < KIND_COUNT; ++a) {
        auto item = make(static_cast<Kind>(a), 1, 10, 1);
        SCOPED_TRACE(KIND_NAMES[a]);
        EXPECT_FALSE(item->isObstacleFor(item.get()));
        // Only the board outline blocks what is not given.
        EXPECT_EQ(item->isObstacleFor(nullptr), a == BO);
    }
    // Placement keepouts of one component do not block each other.
    auto first = make(PK, 1, 10, 3);
    auto second = make(PK, 2, 20, 3);
    EXPECT_FALSE(first->isObstacleFor(second.get()));
}

TEST(ObstacleTableTest, NetRulesOfAreas) {
    auto keepout = make(K, 1, 10, 0);
    auto viaKeepout = make(VK, 1, 11, 0);
    auto copper = make(CA, 1, 12, 0);
    auto passive = make(CO, 1, 13, 0);
    EXPECT_TRUE(keepout->isTraceObstacleForNet(2));
    EXPECT_FALSE(keepout->isTraceObstacleForNet(1));
    EXPECT_FALSE(viaKeepout->isTraceObstacleForNet(2));
    EXPECT_TRUE(viaKeepout->isViaObstacleForNet(2));
    EXPECT_TRUE(copper->isTraceObstacleForNet(2));
    EXPECT_FALSE(copper->isTraceObstacleForNet(1));
    EXPECT_FALSE(passive->isTraceObstacleForNet(2));
    // Via sites may lie on copper of their own net, and on copper that blocks
    // nothing; keepouts are never passable.
    EXPECT_TRUE(copper->isPassableForNet(1));
    EXPECT_FALSE(copper->isPassableForNet(2));
    EXPECT_TRUE(passive->isPassableForNet(2));
    EXPECT_FALSE(keepout->isPassableForNet(1));
}

} // namespace
