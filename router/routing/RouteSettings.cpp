/*
 * Builds default search settings from a board, with one entry per layer in both arrays; via cost
 * and the other flags keep the struct's initial values.
 */
#include "router/routing/RouteSettings.h"

#include "router/board/BoardContainer.h"

namespace marrowick::routing {

RouteSettings RouteSettings::forBoard(const board::BoardContainer& board) {
    RouteSettings settings;
    const int n = board.layerCount();
    settings.layerActive.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) settings.layerActive.push_back(board.layers().layer(i).isSignal ? 1 : 0);
    settings.layerTraceCosts.assign(static_cast<std::size_t>(n), board::LayerTraceCosts(1.0, 1.0));
    return settings;
}

} // namespace marrowick::routing
