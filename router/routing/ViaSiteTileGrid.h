#pragma once

#include "router/routing/ViaSiteTile.h"
#include "router/geometry/AxisBox.h"

#include <deque>
#include <vector>

namespace marrowick::geometry {
class Shape;
} // namespace marrowick::geometry

namespace marrowick::routing {

// The via sites of the board in a grid of tiles over the board box. A board
// box without width or height, or an empty one, still gets one column and
// one row.
class ViaSiteTileGrid {
public:
    ViaSiteTileGrid(board::BoardContainer& board, int tileSize);
    ViaSiteTileGrid(const ViaSiteTileGrid&) = delete;
    ViaSiteTileGrid& operator=(const ViaSiteTileGrid&) = delete;

    const geometry::AxisBox& boardBox() const { return boardBox_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    int tileWidth() const { return tileWidth_; }
    int tileHeight() const { return tileHeight_; }
    int tileCount() const { return static_cast<int>(tiles_.size()); }
    // Row by row from the bottom.
    ViaSiteTile& tile(int row, int column) { return tiles_[static_cast<std::size_t>(row * columns_ + column)]; }

    void draw(board::Graphics* graphics, const board::DrawingContext& context, double intensity) const;
    // The tiles over the shape forget their sites.
    void forgetViaSitesNear(const geometry::Shape& shape);
    // The tiles whose box meets the shape, row by row from the bottom.
    void tilesOverlapping(const geometry::Shape& shape, std::vector<ViaSiteTile*>& result);
    std::vector<ViaSiteTile*> tilesOverlapping(const geometry::Shape& shape);
    // Every tile forgets its sites.
    void reset();

private:
    geometry::AxisBox boardBox_;
    int columns_;
    int rows_;
    int tileWidth_;
    int tileHeight_;
    // The tiles' search states, a layer's after another per tile: one
    // allocation for the grid, not one per tile (a grid is made per
    // connection).
    std::vector<SectionSearchState> states_;
    // A deque keeps the tiles in place.
    std::deque<ViaSiteTile> tiles_;
};

} // namespace marrowick::routing
