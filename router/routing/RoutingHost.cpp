/*
 * Joins a host's two stop sources into one answer and sets up the windowless host, which keeps
 * progress reports in call order.
 */
#include "router/routing/RoutingHost.h"

#include "router/board/RouterBoard.h"
#include "router/board/output/BoardStatusBar.h"

namespace marrowick::routing {

bool RoutingHost::isStopRequested() const {
    const board::StopHandle* handle = stopHandle();
    return (handle != nullptr && handle->isStopRequested()) || isStopRequestedByHost();
}

HeadlessRoutingHost::HeadlessRoutingHost(board::RouterBoard& board, board::BoardStatusBar* statusBar)
    : board_(&board), statusBar_(statusBar), settings_(RouteSettings::forBoard(board)) {
    // statusBar() dereferences the pointer unchecked, so a null one is replaced by a bar the host
    // owns; a caller's bar must outlive the host.
    if (!statusBar_) {
        ownStatusBar_ = std::make_unique<board::NullStatusBar>();
        statusBar_ = ownStatusBar_.get();
    }
}

HeadlessRoutingHost::~HeadlessRoutingHost() = default;

void HeadlessRoutingHost::reportRoutingProgress(int kind, int pass, int maxPass, int routed, int total, int ripped,
                                                int failed) {
    progress_.push_back(ProgressRecord{kind, pass, maxPass, routed, total, ripped, failed});
}

} // namespace marrowick::routing
