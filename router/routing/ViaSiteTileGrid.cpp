/*
 * Divides the board's box into rows and columns of via-site tiles and finds the tiles that a shape
 * meets. The constructor fixes the layout and gives each tile its own slice of one shared vector
 * of search states, one state per layer. Lookups turn the shape's bounding box into a range of
 * tile indices and then test each tile in it against the shape itself. Forgetting sites near a
 * shape builds on that lookup, while a reset covers the whole grid.
 */
#include "router/routing/ViaSiteTileGrid.h"

#include "router/board/BoardContainer.h"
#include "router/geometry/Shape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace marrowick::routing {

namespace {

// ceil(a / b) for a >= 0, b > 0.
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

// The index of the tile that holds coordinate v, clamped into the grid.
int tileIndex(std::int64_t v, std::int64_t origin, std::int64_t size, int count) {
    // The tile size is 0 when the box has no extent in this direction; returning here avoids
    // dividing by it.
    if (size <= 0) return 0;
    std::int64_t i = v < origin ? 0 : (v - origin) / size;
    // The board's far edge needs the clamp: with four tiles of 25 from 0, coordinate 100 gives
    // index 4, which becomes 3.
    return static_cast<int>(std::clamp<std::int64_t>(i, 0, count - 1));
}

} // namespace

ViaSiteTileGrid::ViaSiteTileGrid(board::BoardContainer& board, int tileSize) : boardBox_(board.getBoardBox()) {
    // An empty box has no extent; a box without width or height still gets
    // one tile, so that nothing divides by a zero count.
    const std::int64_t size = std::max(tileSize, 1);
    const geometry::IntegerPoint ll = boardBox_.lowerLeft(), ur = boardBox_.upperRight();
    // Widened before subtracting, since the difference of two 32-bit coordinates may not fit in 32
    // bits.
    const std::int64_t width = boardBox_.isEmpty() ? 0 : static_cast<std::int64_t>(ur.x) - ll.x;
    const std::int64_t height = boardBox_.isEmpty() ? 0 : static_cast<std::int64_t>(ur.y) - ll.y;
    columns_ = static_cast<int>(std::max<std::int64_t>(1, ceilDiv(width, size)));
    rows_ = static_cast<int>(std::max<std::int64_t>(1, ceilDiv(height, size)));
    // Spreads the extent evenly, never above the requested size: width 100 with size 30 gives 4
    // columns of 25.
    tileWidth_ = static_cast<int>(ceilDiv(width, columns_));
    tileHeight_ = static_cast<int>(ceilDiv(height, rows_));

    const std::size_t layers = static_cast<std::size_t>(std::max(board.layerCount(), 0));
    // Sized in full before any tile is made, because the tiles hold spans into this vector;
    // resizing it later would leave them dangling.
    states_.resize(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_) * layers);
    const auto statesOf = [&](std::size_t tile) {
        return std::span<SectionSearchState>(states_).subspan(tile * layers, layers);
    };
    for (int i = 0; i < rows_; ++i) {
        for (int j = 0; j < columns_; ++j) {
            // Tiles are appended row by row, so the count so far is the new tile's index. With 4
            // layers, tile 2 gets states 8 to 11.
            const std::size_t index = tiles_.size();
            if (boardBox_.isEmpty()) {
                tiles_.emplace_back(geometry::AxisBox::EMPTY, board, statesOf(index));
                continue;
            }
            const std::int64_t x1 = ll.x + static_cast<std::int64_t>(j) * tileWidth_;
            const std::int64_t y1 = ll.y + static_cast<std::int64_t>(i) * tileHeight_;
            // Rounding up can make the last tile narrower: width 10 with size 4 gives tiles from 0
            // to 4, 4 to 8 and 8 to 10.
            const std::int64_t x2 = j == columns_ - 1 ? ur.x : std::min<std::int64_t>(x1 + tileWidth_, ur.x);
            const std::int64_t y2 = i == rows_ - 1 ? ur.y : std::min<std::int64_t>(y1 + tileHeight_, ur.y);
            tiles_.emplace_back(geometry::AxisBox(static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1),
                                                  static_cast<std::int32_t>(x2), static_cast<std::int32_t>(y2)),
                                board, statesOf(index));
        }
    }
}

// ViaSiteTile::draw has an empty body, so this paints nothing.
void ViaSiteTileGrid::draw(board::Graphics* graphics, const board::DrawingContext& context, double intensity) const {
    for (const ViaSiteTile& tile : tiles_) tile.draw(graphics, context, intensity);
}

void ViaSiteTileGrid::tilesOverlapping(const geometry::Shape& shape, std::vector<ViaSiteTile*>& result) {
    // Cleared before the early returns, so the caller's buffer never keeps tiles from a previous
    // call.
    result.clear();
    if (boardBox_.isEmpty()) return;
    const geometry::AxisBox bounds = shape.boundingBox();
    if (bounds.isEmpty()) return;
    const geometry::IntegerPoint ll = boardBox_.lowerLeft();
    // A shape on the line between two tiles meets both (closed boxes).
    const int j1 = tileIndex(static_cast<std::int64_t>(bounds.lowerLeft().x) - 1, ll.x, tileWidth_, columns_);
    // Only the lower edge is moved by one. With tiles of 25 from 0, a shape starting at 50 begins
    // at index 1 (from 49), while one ending at 50 already reaches index 2.
    const int j2 = tileIndex(bounds.upperRight().x, ll.x, tileWidth_, columns_);
    const int i1 = tileIndex(static_cast<std::int64_t>(bounds.lowerLeft().y) - 1, ll.y, tileHeight_, rows_);
    const int i2 = tileIndex(bounds.upperRight().y, ll.y, tileHeight_, rows_);
    for (int i = i1; i <= i2; ++i) {
        for (int j = j1; j <= j2; ++j) {
            ViaSiteTile& t = tile(i, j);
            // The index range comes from the bounding box, so a slanted shape may miss some of its
            // tiles.
            if (shape.overlapsBox(t.box())) result.push_back(&t);
        }
    }
}

std::vector<ViaSiteTile*> ViaSiteTileGrid::tilesOverlapping(const geometry::Shape& shape) {
    std::vector<ViaSiteTile*> result;
    tilesOverlapping(shape, result);
    return result;
}

// Drops the site lists alone; the tiles' own search states are not reset.
void ViaSiteTileGrid::forgetViaSitesNear(const geometry::Shape& shape) {
    std::vector<ViaSiteTile*> tiles;
    tilesOverlapping(shape, tiles);
    for (ViaSiteTile* t : tiles) t->clearSites();
}

void ViaSiteTileGrid::reset() {
    for (ViaSiteTile& t : tiles_) t.clearSites();
}

} // namespace marrowick::routing
