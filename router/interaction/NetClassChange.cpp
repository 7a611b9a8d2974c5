/*
 * Puts a batch of nets into one class under the board's write lock, after checks that reject the
 * whole call before a net is touched.
 */
#include "router/interaction/NetClassChange.h"

#include "router/board/Net.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"

namespace marrowick::interaction {

bool assignNetClass(BoardController& controller, std::span<const int> nets, const board::NetClassPtr& netClass) {
    board::RouterBoard* board = controller.getBoard();
    if (controller.isBusy() || board == nullptr || !netClass) return false;
    // Held until return, so others who take the board's lock see the batch as one change.
    const auto lock = board->writeLock();
    board::NetTable& table = board->rules().netTable();
    for (int number : nets)
        if (board::Net* net = table.getNet(number)) net->setNetClass(netClass);
    return true;
}

} // namespace marrowick::interaction
