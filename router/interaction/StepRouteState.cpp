/*
 * Runs the router in small portions, driven by keys, so that its cells and its path can be
 * watched. create calls prepare, which either sets up a search from a picked item or grows a first
 * cell at a free spot; keyTyped then advances whichever applies, and draw shows the result. The
 * router belongs to the board and may be replaced between two keys, so after prepare it is reached
 * through liveRouter. prepare, keyTyped and cancel take the board's write lock, and the private
 * steps below them rely on it being held.
 */
#include "router/interaction/StepRouteState.h"

#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/geometry/AxisBox.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/EditingTexts.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/routing/BoardJobSettings.h"
#include "router/routing/BoardRouting.h"
#include "router/routing/CellPathSearch.h"
#include "router/routing/ConnectionRouter.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/PathInserter.h"
#include "router/routing/PathTracer.h"
#include "router/routing/RouteParameters.h"

namespace marrowick::interaction {

StepRouteState::StepRouteState(StatePtr returnState, BoardController& controller)
    : InteractionState(std::move(returnState), controller, nullptr) {}

// Defined here because the unique_ptr members need the complete routing types to delete them, and
// the header only declares those types.
StepRouteState::~StepRouteState() = default;

std::shared_ptr<StepRouteState> StepRouteState::create(const geometry::RealPoint& point,
                                                       BoardController& controller, StatePtr returnState) {
    // prepare dereferences both without a test, so a state is made only when both exist; callers
    // must expect null.
    if (controller.getBoard() == nullptr || controller.getSettings() == nullptr) return nullptr;
    std::shared_ptr<StepRouteState> state(new StepRouteState(std::move(returnState), controller));
    // A separate step after construction. The constructor is private, which is why the state is
    // made with new and not with make_shared.
    state->prepare(point);
    return state;
}

routing::ConnectionRouter* StepRouteState::liveRouter() const {
    // Compares router_ with the board's current router and does not dereference it, since a
    // replaced router may be gone. Callers ask again for each operation instead of keeping the
    // answer.
    const board::RouterBoard* board = controller().getBoard();
    if (board == nullptr || router_ == nullptr || routing::BoardRouting::currentRouter(*board) != router_)
        return nullptr;
    return router_;
}

std::size_t StepRouteState::pendingCellCount() const {
    const routing::ConnectionRouter* router = liveRouter();
    return router ? router->pendingCells().size() : 0;
}

std::size_t StepRouteState::completedCellCount() const {
    const routing::ConnectionRouter* router = liveRouter();
    return router ? router->completedCells().size() : 0;
}

void StepRouteState::prepare(const geometry::RealPoint& point) {
    BoardController& c = controller();
    board::RouterBoard& board = *c.getBoard();
    InteractiveSettings& settings = *c.getSettings();
    const auto lock = board.writeLock();
    const int layer = settings.getCurrentLayer();
    board::BoardItemPtr item;
    // Stays 0 over a free spot; the parameters and the router are then set up for net 0.
    int net = 0;
    for (const board::BoardItemPtr& candidate : board.pickItems(point.round(), layer, nullptr)) {
        // Takes the first candidate with exactly one net of positive number. Items on several nets
        // are passed over, because the search needs one definite net.
        if (candidate->isConnectable() && candidate->netCount() == 1 && candidate->getNet(0) > 0) {
            item = candidate;
            net = candidate->getNet(0);
            break;
        }
    }
    const routing::RouteSettings route = routing::BoardJobSettings::routeSettings(settings.routingJob(), board);
    routeParameters_ = std::make_unique<routing::RouteParameters>(board, net, route);
    const int pass = settings.routingJob().getStartPassNumber();
    routeParameters_->setRipupPass(pass);
    // The cost grows with the pass: a start cost of 100 gives 100 in pass 1 and 300 in pass 3.
    routeParameters_->setRipupCost(settings.routingJob().getStartRipupCost() * pass);
    routeParameters_->setViasAllowed(false);
    // The parameters have to exist by now, as the clearance class is taken from them. They stay a
    // member because finishConnection needs them again for tracing and inserting.
    router_ = &routing::BoardRouting::getRouter(board, net, routeParameters_->clearanceClass(), nullptr,
                                                std::nullopt, false);
    if (item) {
        const board::ItemSet connected = item->connectedItems(net);
        const board::ItemSet unconnected = item->unconnectedNetItems(net);
        if (!connected.empty()) {
            c.statusBar().setMessage(editingTexts().text(c.getLocale(), "step_search"));
            search_ = routing::CellPathSearch::create(unconnected, connected, *router_, *routeParameters_);
            // Stays false when no search could be created or the connected set was empty. Keys
            // then go to cell growing, although no first cell was created on this path.
            searchActive_ = search_ != nullptr;
        }
        return;
    }
    const geometry::IntegerPoint p = point.round();
    const auto region = std::make_shared<const geometry::AxisBox>(board.getBoardBox());
    // A box with both corners at p, so the first cell starts from the single picked point while
    // the region spans the whole board box.
    const auto start = std::make_shared<const geometry::AxisBox>(p, p);
    c.statusBar().setMessage(editingTexts().text(c.getLocale(), "step_cells"));
    growCellAt(router_->createGrowingCell(region, layer, start));
}

bool StepRouteState::growCellAt(routing::GrowingCell& cell) {
    routing::ConnectionRouter* router = liveRouter();
    if (router == nullptr) return false;
    const std::vector<routing::MaximalCell*> made = router->completeGrowingCell(cell);
    for (routing::MaximalCell* maximal : made) router->completeNeighbours(*maximal);
    // False also when the cell yielded no maximal cell; growNextCell then goes on to the next one.
    return !made.empty();
}

bool StepRouteState::growNextCell() {
    // Passes over cells that yield nothing, so that one call brings one visible growth. It ends
    // only if completing a cell takes it off the pending list, since firstPendingCell would
    // otherwise return the same cell again.
    for (;;) {
        routing::ConnectionRouter* router = liveRouter();
        if (router == nullptr) return false;
        routing::GrowingCell* next = router->firstPendingCell();
        if (next == nullptr) return false;
        if (growCellAt(*next)) return true;
    }
}

bool StepRouteState::searchStep() {
    if (liveRouter() == nullptr) return false;
    // The step that finds the search ended is counted too; a call without a live router is not.
    ++steps_;
    if (search_->step()) return true;
    finishConnection();
    finishedMessage();
    return false;
}

void StepRouteState::finishedMessage() {
    controller().statusBar().setMessage(editingTexts().text(controller().getLocale(), "step_finished"));
}

void StepRouteState::finishConnection() {
    routing::ConnectionRouter* router = liveRouter();
    if (router == nullptr || !search_) return;
    board::RouterBoard& board = *controller().getBoard();
    // Carries the search on to its end, so this may be called midway, as the key 'a' does. Without
    // a hit the board stays as it is.
    const std::optional<routing::SearchHit> hit = search_->run();
    if (!hit) return;
    board::ItemSet ripped;
    tracedPath_ = routing::PathTracer::trace(&*hit, *routeParameters_, router->tree(), board.rules().angleRule(),
                                             ripped, board.getTestLevel());
    // Comes before the removal and the insertion, so that one snapshot precedes both changes.
    board.newSnapshot();
    board::ItemSet removed;
    for (const board::BoardItemPtr& item : ripped) {
        // A ripped item takes its connected set with it, up to the vias. Collecting into one set
        // first means that items shared by two ripped ones are removed once.
        const board::ItemSet set = item->connectedSet(board::ConnectionScope::STOP_AT_VIAS);
        removed.insert(set.begin(), set.end());
    }
    board.removeItems(removed, false);
    if (tracedPath_) routing::PathInserter::insert(tracedPath_.get(), board, *routeParameters_);
}

// 'n' makes one step, 'a' runs to the end and a digit d makes up to 10^d steps. Any other key
// discards the router's cells and is handled by the base class.
StatePtr StepRouteState::keyTyped(char32_t key) {
    BoardController& c = controller();
    board::RouterBoard& board = *c.getBoard();
    StatePtr next = self();
    {
        const auto lock = board.writeLock();
        if (key == U'n') {
            if (searchActive_) {
                searchStep();
            } else if (!growNextCell()) {
                finishedMessage();
            }
        } else if (key == U'a') {
            if (searchActive_) {
                finishConnection();
            } else {
                while (growNextCell()) {
                }
            }
        } else if (key >= U'0' && key <= U'9') {
            long count = 1;
            // Key '0' leaves count at 1 and '3' makes it 1000; '9' gives 1000000000, which still
            // fits a 32-bit long.
            for (char32_t d = U'0'; d < key; ++d) count *= 10;
            for (long i = 0; i < count; ++i) {
                // Stops at the first step that reports an end, so a large count costs nothing once
                // the work is done.
                if (searchActive_ ? !searchStep() : !growNextCell()) break;
            }
        } else {
            if (routing::ConnectionRouter* router = liveRouter()) router->resetCells();
            next = nullptr;
        }
    }
    // Runs after the lock's block has closed, so neither the base class nor the repaint is called
    // with this lock held.
    if (!next) next = InteractionState::keyTyped(key);
    c.repaint();
    return next;
}

// Clears only the router's cells; a path already inserted stays on the board. Completing the state
// and clicking the mouse end here too.
StatePtr StepRouteState::cancel() {
    {
        const auto lock = controller().getBoard()->writeLock();
        if (routing::ConnectionRouter* router = liveRouter()) router->resetCells();
    }
    return returnState();
}

void StepRouteState::draw(board::Graphics* graphics) {
    const board::DrawingContext* context = controller().getDrawingContext();
    if (context == nullptr) return;
    if (const routing::ConnectionRouter* router = liveRouter()) router->draw(graphics, *context, 0.1);
    // Does not depend on the router, so a traced path stays visible after the router has been
    // replaced.
    if (tracedPath_) tracedPath_->draw(graphics, *context);
}

} // namespace marrowick::interaction
