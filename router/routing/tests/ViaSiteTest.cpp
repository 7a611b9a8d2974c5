/*
 * Checks how a board's box is cut into tiles, and how a tile makes, keeps and gives up via sites
 * for the router's current net. The grid tests build boards without an outline, so that the tiles
 * depend on the given box alone. The fixture tests share a board with one tile and a keepout in
 * its middle: they ask the tile for sites through a CellBook, then change the net, the board or
 * the occupied marks and ask again. A site points at one cell per layer, so the order of setNet,
 * viaSites and resetCells matters throughout. The last test takes its site from a via already on
 * the board.
 */
#include "router/routing/ViaSiteTileGrid.h"

#include "router/routing/GrowingCell.h"
#include "router/routing/ItemRouteData.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/ViaSite.h"
#include "router/routing/CellBook.h"
#include "router/board/tests/BoardBuilder.h"

#include <gtest/gtest.h>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using board::testing::BoardBuilder;
using board::testing::TestBoard;
using geometry::AxisBox;


// A board box, the wished tile size and the grid expected from it. The tile width and height are
// those of a full tile; the last column or row may be smaller.
struct GridCase {
    const char* name;
    AxisBox box;
    int tileSize;
    int columns;
    int rows;
    int tileWidth;
    int tileHeight;
};

TEST(ViaSiteTileGrid, TilesCoverTheBoardBoxWithAtLeastOneTile) {
    // The count is the side divided by the tile size, rounded up, but at least 1; the side is then
    // shared out and rounded up again. A width of 25000 gives 3 columns, and 25000 / 3 rounds up
    // to 8334. A side of length 0 still gets one column or row, of size 0.
    const GridCase cases[] = {
        {"25000 wide in tiles of 10000", AxisBox(0, 0, 25000, 10000), 10000, 3, 1, 8334, 10000},
        {"exact multiple", AxisBox(-20000, -20000, 20000, 20000), 10000, 4, 4, 10000, 10000},
        {"no width", AxisBox(500, 0, 500, 30000), 10000, 1, 3, 0, 10000},
        {"a point", AxisBox(7, 7, 7, 7), 10000, 1, 1, 0, 0},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b = BoardBuilder().box(c.box).withoutOutline().build();
        ViaSiteTileGrid grid(b.board(), c.tileSize);
        EXPECT_EQ(grid.columns(), c.columns);
        EXPECT_EQ(grid.rows(), c.rows);
        EXPECT_EQ(grid.tileWidth(), c.tileWidth);
        EXPECT_EQ(grid.tileHeight(), c.tileHeight);
        ASSERT_EQ(grid.tileCount(), c.columns * c.rows);
        // The last column and row end at the box's upper corner.
        EXPECT_EQ(grid.tile(c.rows - 1, c.columns - 1).box().upperRight(), c.box.upperRight());
        EXPECT_EQ(grid.tile(0, 0).box().lowerLeft(), c.box.lowerLeft());
    }
}

// Rounding the width up makes the last tile take the difference: two tiles of 8334 reach 16668,
// which leaves 8332 for the third.
TEST(ViaSiteTileGrid, ThirdColumnOf25000EndsAtTheBoxEdge) {
    TestBoard b = BoardBuilder().box(AxisBox(0, 0, 25000, 10000)).withoutOutline().build();
    ViaSiteTileGrid grid(b.board(), 10000);
    EXPECT_EQ(grid.tile(0, 0).box(), AxisBox(0, 0, 8334, 10000));
    EXPECT_EQ(grid.tile(0, 1).box(), AxisBox(8334, 0, 16668, 10000));
    EXPECT_EQ(grid.tile(0, 2).box(), AxisBox(16668, 0, 25000, 10000));
}

// An empty box still gives a tile, so tile(0, 0) can be asked for, but no shape meets it.
TEST(ViaSiteTileGrid, EmptyBoardBoxGivesOneEmptyTile) {
    TestBoard b = BoardBuilder().box(AxisBox::EMPTY).withoutOutline().build();
    ViaSiteTileGrid grid(b.board(), 10000);
    EXPECT_EQ(grid.tileCount(), 1);
    EXPECT_TRUE(grid.tile(0, 0).box().isEmpty());
    EXPECT_TRUE(grid.tilesOverlapping(AxisBox(0, 0, 10, 10)).empty());
}

TEST(ViaSiteTileGrid, ShapeOnTheLineBetweenTilesMeetsBoth) {
    TestBoard b = BoardBuilder().box(AxisBox(0, 0, 30000, 30000)).withoutOutline().build();
    ViaSiteTileGrid grid(b.board(), 10000);
    // The shape has no width and lies at x = 10000, where column 0 ends and column 1 begins. Tiles
    // include their borders, so both are found, the lower column first.
    const auto tiles = grid.tilesOverlapping(AxisBox(10000, 500, 10000, 600));
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_EQ(tiles[0], &grid.tile(0, 0));
    EXPECT_EQ(tiles[1], &grid.tile(0, 1));
    // From 15000 to 25000 the box meets columns 1 and 2 and rows 1 and 2, which makes 4 tiles. The
    // next box reaches beyond the board on each side and is limited to the 3 by 3 tiles there are.
    EXPECT_EQ(grid.tilesOverlapping(AxisBox(15000, 15000, 25000, 25000)).size(), 4u);
    EXPECT_EQ(grid.tilesOverlapping(AxisBox(-5000, -5000, 50000, 50000)).size(), 9u);
}

class ViaSitesOfATile : public ::testing::Test {
protected:
    ViaSitesOfATile()
        : b(BoardBuilder()
                .angleRule(AngleRule::ORTHOGONAL_90)
                .layers(2)
                .nets(2)
                .box(AxisBox(0, 0, 10000, 10000))
                .build()),
          host(b.board(), 1), grid(b.board(), 10000) {
        host.setNet(1);
        // The keepout is on layer 0 alone, so the free space of the two layers differs. It leaves
        // a border 2000 wide around it within the tile.
        b.keepout(AxisBox(2000, 2000, 8000, 8000), 0);
    }

    // The board must stay declared first: host and grid are built from it, and members are
    // initialised in the order of their declaration.
    TestBoard b;
    CellBook host;
    ViaSiteTileGrid grid;
};

TEST_F(ViaSitesOfATile, SitesAvoidBlockedAreasAndHaveACellOnEveryLayer) {
    ViaSiteTile& tile = grid.tile(0, 0);
    const auto sites = tile.viaSites(host, false);
    ASSERT_FALSE(sites.empty());
    for (ViaSite* site : sites) {
        // A dimension below 2 lets a site touch the blocked area in a point or along an edge, but
        // not share any area with it.
        EXPECT_LT(site->shape()->intersection(AxisBox(2000, 2000, 8000, 8000))->dimension(), 2);
        EXPECT_EQ(site->firstLayer(), 0);
        EXPECT_EQ(site->lastLayer(), 1);
        EXPECT_EQ(site->sectionCount(), 2);
        for (int layer = 0; layer <= 1; ++layer) {
            RouteCell* cell = site->cell(layer);
            ASSERT_NE(cell, nullptr);
            EXPECT_TRUE(cell->isMaximal());
            EXPECT_EQ(cell->layer(), layer);
            EXPECT_TRUE(cell->shape()->contains(geometry::Point(site->location())));
        }
    }
}

TEST_F(ViaSitesOfATile, SitesAreKeptForTheNetUntilTheArenaIsReset) {
    ViaSiteTile& tile = grid.tile(0, 0);
    const auto first = tile.viaSites(host, false);
    // Copies the pointers, so that the second call is compared by the identity of the sites and
    // not just by their number.
    const std::vector<ViaSite*> kept(first.begin(), first.end());
    const auto again = tile.viaSites(host, false);
    EXPECT_EQ(std::vector<ViaSite*>(again.begin(), again.end()), kept);
    // Leaves a mark on the old site. A fresh site without it shows that the sites were made anew
    // after the reset and not handed out again.
    kept.front()->sectionState(0).occupied = true;
    // From here on the pointers in kept are no longer followed; just their number is used.
    host.resetCells();
    EXPECT_EQ(host.arena().livePortals(), 0u);
    const auto fresh = tile.viaSites(host, false);
    EXPECT_EQ(fresh.size(), kept.size());
    EXPECT_FALSE(fresh.front()->sectionState(0).occupied);
    // The small box lies inside the tile, which is enough for the tile to drop its sites.
    grid.forgetViaSitesNear(AxisBox(100, 100, 200, 200));
    EXPECT_FALSE(tile.hasSites());
}

// The tile's free pieces are kept between connections by the values of its
// holes: a changed board must give the sites of the changed board, and the
// old board again the old sites.
TEST_F(ViaSitesOfATile, SitesFollowAChangeOfTheBoardAndItsUndoing) {
    ViaSiteTile& tile = grid.tile(0, 0);
    // Copies the corners out before resetting the cells, since sites last only until then. The
    // reset also makes the next call compute its sites again instead of returning the kept ones.
    const auto cornersOfSites = [&] {
        std::vector<std::vector<geometry::Point>> corners;
        for (ViaSite* site : tile.viaSites(host, false)) corners.push_back(site->shape()->corners());
        host.resetCells();
        return corners;
    };
    const auto before = cornersOfSites();
    // This area is blocked on layer 1, while the fixture's keepout is on layer 0. A site spans
    // both layers, so it has to avoid the two together.
    const AxisBox added(8500, 500, 9500, 9500);
    auto keepout = b.keepout(added, 1);
    const auto changed = cornersOfSites();
    EXPECT_NE(changed, before);
    for (ViaSite* site : tile.viaSites(host, false))
        EXPECT_LT(site->shape()->intersection(added)->dimension(), 2);
    host.resetCells();
    b.board().removeItem(keepout);
    // The comparison is exact: the same sites with the same corners, in the same order as before
    // the change.
    EXPECT_EQ(cornersOfSites(), before);
}

TEST_F(ViaSitesOfATile, AtAnAttachablePinTheSiteSitsOnThePin) {
    auto pin = b.pin({1000, 1000}, 200, {1});
    ViaSiteTile& tile = grid.tile(0, 0);
    bool onPin = false;
    for (ViaSite* site : tile.viaSites(host, true)) onPin = onPin || site->location() == pin->getCentre();
    EXPECT_TRUE(onPin);
    tile.clearSites();
    host.setNet(2); // another net: sites are made again, and the pin is a hole
    for (ViaSite* site : tile.viaSites(host, false)) EXPECT_NE(site->location(), pin->getCentre());
}

TEST_F(ViaSitesOfATile, OffersASiteInACellUntilItsSitesThereAreTaken) {
    ViaSiteTile& tile = grid.tile(0, 0);
    const auto sites = tile.viaSites(host, false);
    ASSERT_FALSE(sites.empty());
    // The keepout leaves several rooms round it on layer 0.
    RouteCell& cell = *sites.front()->cell(0);
    std::vector<ViaSite*> inCell;
    for (ViaSite* site : sites)
        if (site->cell(0) == &cell) inCell.push_back(site);
    // Some sites must lie outside the cell. Otherwise the refusal below would not show that free
    // sites in other rooms are left out of account.
    ASSERT_LT(inCell.size(), sites.size());
    // Takes all sites of the cell but the last. The list holds at least sites.front(), so back()
    // is valid below, and with a single site the loop takes none.
    for (std::size_t k = 0; k + 1 < inCell.size(); ++k) inCell[k]->sectionState(0).occupied = true;
    EXPECT_TRUE(tile.mayOfferSite(host, cell, 0));
    // The sites in the other rooms, and on the other layer, are still free.
    inCell.back()->sectionState(0).occupied = true;
    EXPECT_FALSE(tile.mayOfferSite(host, cell, 0));
    // Occupied marks are kept per layer: those set on layer 0 do not take the same sites on layer
    // 1.
    EXPECT_TRUE(tile.mayOfferSite(host, *sites.front()->cell(1), 1));
    // Sites not known for the router's net may be free.
    host.setNet(2);
    EXPECT_TRUE(tile.mayOfferSite(host, cell, 0));
    host.setNet(1);
    // Going back to net 1 finds its marks unchanged, so changing the net alone does not discard
    // the sites.
    EXPECT_FALSE(tile.mayOfferSite(host, cell, 0));
    tile.clearSites();
    EXPECT_TRUE(tile.mayOfferSite(host, cell, 0));
}

// The via belongs to net 2 while the router works for net 1. Its site spans the three layers and
// has an obstacle cell on each of them.
TEST(ViaSite, SiteOfAViaUsesItsObstacleCells) {
    TestBoard b = BoardBuilder().angleRule(AngleRule::ORTHOGONAL_90).layers(3).nets(2).build();
    auto via = b.via({500, 500}, 100, {2});
    CellBook host(b.board(), 1);
    host.setNet(1);
    ViaSite* site = ItemRouteData::of(*via).viaSite(host);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->location(), geometry::IntegerPoint(500, 500));
    EXPECT_EQ(site->sectionCount(), 3);
    for (int layer = 0; layer < 3; ++layer) {
        ASSERT_NE(site->cell(layer), nullptr);
        EXPECT_TRUE(site->cell(layer)->isObstacle());
        EXPECT_EQ(site->cell(layer)->layer(), layer);
    }
    // A second request gives the same site object, not a new one.
    EXPECT_EQ(ItemRouteData::of(*via).viaSite(host), site);
    // A trace has no via site, and the answer is null rather than an error.
    auto trace = b.trace({{0, 0}, {100, 0}}, 0, 10, {2});
    EXPECT_EQ(ItemRouteData::of(*trace).viaSite(host), nullptr);
}

} // namespace
} // namespace marrowick::routing
