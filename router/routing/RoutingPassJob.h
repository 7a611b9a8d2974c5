#pragma once

#include "router/routing/JobSettings.h"
#include "router/routing/RoutingPassBatch.h"
#include "router/routing/StopRule.h"
#include "router/board/ConnectionScope.h"
#include "router/board/ItemCollections.h"
#include "router/board/LayerTraceCosts.h"
#include "router/board/PlaneFill.h"
#include "router/board/TightenOptions.h"
#include "router/geometry/RealLine.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace marrowick::board {
class BoardItem;
class CopperArea;
class RouterBoard;
} // namespace marrowick::board

namespace marrowick::routing {

class RouteParameters;
class RoutingHost;

// The batch autorouter: passes over every item whose nets are not yet
// connected, asking the connection router to connect each open (item, net)
// to the rest of its net, until a pass leaves nothing to do, the pass limit
// is reached, the stop rule ends the run or a stop is requested. The rip-up
// cost grows with the pass number and the time per connection doubles with
// every pass.
//
// Threads: runs on the host's worker thread and holds the board's write lock
// for one connection or one tidy-up at a time; currentAirLine may be read
// from any thread.
class RoutingPassJob {
public:
    // What one pass did.
    struct PassCounters {
        int connections = 0; // open (item, net) pairs at the start
        int routed = 0;
        int failed = 0;
        int ripped = 0;
    };

    // What a pass did and how long it took: wall time and the process's
    // processor time (all threads), for the share of the pass run in
    // parallel. Figures only: they never steer the routing.
    struct PassFigures {
        int pass = 0;
        PassCounters counters;
        double wallSeconds = 0.0;
        double cpuSeconds = 0.0;
        // With batches: the pass's trials scheduled on the counters' thread
        // numbers, as on an idle machine (RoutingPassBatch::Counters).
        std::array<double, 5> scheduledOn{};
        // With batches: the processor time of the pass's trials that were
        // deferred, to be routed again.
        double deferredCpuSeconds = 0.0;
        // With batches: the batch's counters as the pass ended (summed over
        // the passes so far).
        RoutingPassBatch::Counters batchAfter;
        // The tidy-up after the pass.
        double tidySeconds = 0.0;
    };

    // What one connection of a pass did (figures only: they never steer the
    // routing).
    struct ConnectionFigures {
        int pass = 0;
        RoutingPassBatch::Result result;
    };
    using ConnectionObserver = std::function<void(const ConnectionFigures&)>;

    // An item whose connected group on the net does not hold the whole net.
    using OpenConnection = RoutingPassBatch::Connection;
    // Which open connections the passes route (all when empty).
    using ConnectionFilter = std::function<bool(const board::BoardItem& item, int net)>;

    // host and settings must outlive the job. useSettingsLayerCosts: the
    // per-direction trace costs of the route settings; otherwise each
    // layer's first trace cost for both directions.
    RoutingPassJob(RoutingHost& host, JobSettings& settings, bool noFanout, bool useSettingsLayerCosts,
                   int startRipupCost);
    ~RoutingPassJob();

    // Passes from the settings' current pass number on; raises it after every
    // completed pass. False when a stop was requested. The planes drop their
    // narrow necks from the start (setPlanesDropNarrowNecks). The board after the
    // passes is the best one a pass left (see BoardScore): a late pass that
    // ripped up more than it routed again is taken back, and the rip-up
    // trial pass starts from the best board when that had fewer open
    // connections than the pass before it left. Every pass but the
    // rip-up trial and the last-chance pass ends with a round over the
    // connections its rip-ups left open, routed without rip-up: one with a
    // way round that takes nothing from others is closed in the same pass,
    // not in the next one, where it would rip up others in turn and keep
    // the passes going round (StickHub at 90 degrees, 10 passes: 24 open to
    // 21); see settlesRippedUp for where.
    bool run();

    // How good a board is after a pass: fewer open connections first, then
    // fewer vias, then shorter traces.
    struct BoardScore {
        int open = 0;
        int vias = 0;
        double traceLength = 0.0;
        auto operator<=>(const BoardScore&) const = default;
    };
    BoardScore boardScore() const;
    // The pass whose board run() returned to (0: the board before the
    // passes), when the passes after it left a worse one: at the end, or
    // before the rip-up trial pass (which may then have bettered it).
    std::optional<int> returnedToPass() const { return returnedToPass_; }

    // In the last RIPUP_TRIAL_PASSES passes of a run with a pass limit (and
    // of the closing plane passes), a connection that rips up others is kept
    // only when the board has fewer open connections afterwards: the
    // connections it ripped up are routed again at once, without rip-up, and
    // all of it is taken back otherwise. No later pass would route them
    // again. With batches each connection's whole trial runs on a replica,
    // decided like any other. Two or three such passes closed no more on
    // interf_u and carte_test than one.
    static constexpr int RIPUP_TRIAL_PASSES = 1;
    // The trial pass of a run goes round again over what is still open, the
    // same pass, while a round leaves fewer open than the one before: a
    // trial kept changes the board under the trials taken back before it
    // (StickHub at 45 degrees, 10 passes: a second round closed one more).
    // At most this many rounds more.
    static constexpr int MORE_TRIAL_ROUNDS = 4;
    // A trial taken back tries again this many times with the nets that
    // found no way spared from its rip-ups.
    static constexpr int SPARING_TRIES = 2;

    // What the optimiser's quiet passes look at: the connections that
    // routeOnly accepts (all when empty), on the nets given (all when none
    // are); the nets of items ripped up on the way join them. The tidy-up
    // after the passes keeps to those nets too. Restricted to the nets that a
    // rip-up changed, the passes no longer list every net of the board for
    // every item the optimiser tries.
    struct QuietScope {
        ConnectionFilter routeOnly;
        std::optional<std::set<int>> nets;
    };

    // Up to maxPasses quiet passes for the optimiser, numbered from 1 without
    // touching the settings' pass number; then a tidy-up. One more than the
    // passes run, unless the last pass found nothing to do (1 for
    // maxPasses <= 0).
    static int runPasses(RoutingHost& host, JobSettings& settings, int maxPasses, int startRipupCost,
                         bool useSettingsLayerCosts, const QuietScope& scope = {});

    // Every incomplete group of a routable net, in the board's item order:
    // one item per connected group, once per open net.
    // nets, when given, limits the groups to those nets.
    static std::vector<OpenConnection> incompleteGroups(const board::RouterBoard& board,
                                                        const std::set<int>* nets = nullptr);
    // The open connections among them that the filter accepts: a net of n
    // groups has n - 1 (its last groups are what the others are routed to).
    static std::vector<OpenConnection> openConnections(const board::RouterBoard& board,
                                                       const ConnectionFilter& filter = {},
                                                       const std::set<int>* nets = nullptr);
    // The same of groups that incompleteGroups gave.
    static std::vector<OpenConnection> openAmong(std::vector<OpenConnection> groups,
                                                 const ConnectionFilter& filter = {});

    // A join of the board as it stands: the net, its group's lowest item id
    // and size, and the net's items apart from the group. Two connections of
    // one join search from and to the same items.
    using Join = std::tuple<int, int, std::size_t, std::size_t>;
    static Join joinOf(const board::BoardItem& item, int net);
    // Takes the queued connections of failed joins out of the queue, in
    // order; the rest keep their order.
    // With anyRest, a join matches whatever the rest of its net holds now
    // (the failed joins' last field is ignored).
    static std::vector<OpenConnection> dropFailedJoins(std::deque<OpenConnection>& queue,
                                                       const std::set<Join>& failed, bool anyRest = false);

    // Whether the board can no longer end with fewer than keepBelow open
    // connections (those the filter accepts) when only the nets in toRoute
    // are routed from here on, without rip-up: such a route closes open
    // connections of its own net alone, so at best those nets end with
    // none open and the others stay as they are.
    static bool cannotEndBelow(const board::RouterBoard& board, const ConnectionFilter& filter,
                               const std::set<int>& toRoute, int keepBelow);

    // One pass; false when nothing was left to do, the stop rule ended the
    // run or a stop was requested.
    bool runPass(int passNumber, int maxPasses, bool reportProgress);

    // Connects the item's group on the net to the rest of the net; true when
    // it is connected afterwards or there was nothing to do. ripped receives
    // the items the router ripped up. A route that leaves pins of another
    // net's plane apart is taken back and tried again with
    // PARTING_RETRY_LAYER_COST (up to three searches for the connection),
    // unless run() found the board too large for the check.
    bool routeItemNet(board::BoardItem& item, int net, board::ItemSet& ripped, int passNumber);
    // routeItemNet on the job's board, under the caller's write lock, with
    // what it ripped up and what its last search met.
    RoutingPassBatch::Result routeConnection(const OpenConnection& open, int passNumber);

    // The route parameters of a connection of the net in the pass: rip-up
    // cost start x pass, or 0 with the pass as rip-up pass in the last-chance
    // pass; the second via cost for nets with alternate costs; the trace
    // costs of layers poured with other nets' planes and none of the net's
    // own times foreignPlaneCost (a layer that also carries the net's plane
    // stays at its cost: on boards poured on every layer the factor would
    // only make vias cheaper).
    RouteParameters connectionParameters(int net, int passNumber,
                                         double foreignPlaneCost = FOREIGN_PLANE_LAYER_COST) const;

    // The air line of the connection being routed: the nearest pair of pin
    // or via centres of the two sides.
    void findNearestTerminalPair(const board::ItemSet& start, const board::ItemSet& destination);
    std::optional<geometry::RealLine> currentAirLine() const;

    // Removes the dangling tails of every net and tightens what changed.
    void tidyUp(board::ConnectionScope scope);

    // The trace cost factor of a layer that holds a plane of another net
    // poured apart (measured on the example boards: 3 keeps most traces off
    // the plane without long detours).
    static constexpr double FOREIGN_PLANE_LAYER_COST = 3.0;
    // The factor instead for a connection whose route left pins of another
    // net's plane apart: the route is taken back and tried again so, and
    // the new way is kept when it leaves them together. Measured on the
    // example and demo boards with KiCad's check: 10 closed more than 30,
    // which crowds the other layers.
    static constexpr double PARTING_RETRY_LAYER_COST = 10.0;
    // Rounds over the plane nets at the end of a pass.
    static constexpr int MAX_PLANE_ROUNDS = 3;

    // What the job's passes did to a net so far: how often its routes ripped
    // up others and how often others ripped it up. A net that did both
    // PING_PONG_RIPS times takes part in a cycle that the rip-up cost
    // growing with the pass does not end (it grows alike on both sides): its
    // own rip-up cost doubles from there on with every further round, so
    // that it goes round the other or gives way rather than rip it again.
    struct NetRipHistory {
        int rippedOthers = 0;
        int rippedByOthers = 0;
    };
    static constexpr int PING_PONG_RIPS = 3;
    // All zero for a net that nothing happened to yet.
    NetRipHistory ripHistory(int net) const;
    // Takes note of what a decided connection ripped up, and of what its
    // refused paths would have: such a path takes part in the rip-up cycle
    // as much as one that went in. Without them the passes took other turns
    // from the first refusal on (StickHub, 10 passes, at 45/90 degrees: 6/16
    // open against 5/14).
    void noteRipUps(const RoutingPassBatch::Result& result);
    // The pass's rip-up cost for the net, raised for a net caught in a
    // rip-up cycle; saturated to the int range.
    int netRipupCost(int net, int passRipupCost) const;

    // Every copper area of the board drops the necks narrower than the
    // host's minimum copper width (flag) or keeps them.
    static void setPlanesDropNarrowNecks(board::RouterBoard& board, bool flag);
    // The same for counting trace ends on the pour only
    // (CopperArea::endsOnPourOnly): off in the routing passes and the
    // optimiser, on in the closing plane passes (closePlanes).
    static void setPlanesEndsOnPourOnly(board::RouterBoard& board, bool flag);
    // After the passes and the optimiser: the planes as the host pours them,
    // necks narrower than its minimum copper width dropped (they stay so, as
    // run() leaves them); the plane pins still apart are routed in passes
    // over the plane nets. The passes run; their figures go to figures
    // when given.
    static int closePlanes(RoutingHost& host, JobSettings& settings, std::vector<PassFigures>* figures = nullptr);

    // 100 s in pass 1, doubling per pass, at most 2^31 - 1 ms.
    static int connectionTimeLimitMs(int passNumber);
    // startRipupCost x pass, saturated to the int range.
    static int ripupCostForPass(int startRipupCost, int passNumber);
    // startRipupCost x pass x pass, saturated: the rip-up cost of the passes
    // of run() on a board that starts with SQUARE_RIPUP_GROWTH_CONNECTIONS
    // open connections or more. There the early passes rip up hundreds of
    // what the pass before routed (video, 1,345 connections: 304 items in
    // pass 2 at cost 200, 215 at 400), and a cost growing with the square
    // leaves fewer connections open after pass 2 (236 against 344) and at
    // the time limit. On the smaller example boards the cost growing with
    // the pass left as few or fewer open.
    static int passRipupCost(int startRipupCost, int passNumber);
    static constexpr int SQUARE_RIPUP_GROWTH_CONNECTIONS = 1000;
    // run() checks routes for parting a plane (routeItemNet) only on a board
    // that starts with at most this many open connections. The check's
    // extra searches close connections on the small boards (complex_hierarchy
    // at 90°: 3 open to 1) but cost more passes than they gain under a time
    // limit on large ones (kit-dev-coldfire-xilinx_5213, 479 connections, at
    // 300 s on 3 and 4 threads: 28 to 34 open without, 42 to 49 with).
    static constexpr int PARTING_CHECK_CONNECTIONS = 300;
    // The passes end with the round over what their rip-ups opened (see
    // run()) only on a board of at most this many connections: it routes
    // in place, one connection at a time, and on
    // kit-dev-coldfire-xilinx_5213 (479 connections, 4 passes on 4
    // threads) the run had not ended after 42 minutes, against 12 without
    // it on the same loaded machine.
    static constexpr int SETTLE_ROUND_CONNECTIONS = 300;
    // The connections of the board's routable nets, routed or not: their
    // pins less one, by net.
    static int boardConnections(const board::RouterBoard& board);
    // Whether the passes end with that round: on boards of at most
    // SETTLE_ROUND_CONNECTIONS connections, under the 90-degree rule and at
    // any angle. At 45 degrees the passes settle without it, and with it
    // StickHub was left with more open (10 passes: 6 to 11; KiCad's check
    // after a whole run: 4 to 9 unconnected). At any angle (10 passes,
    // open and breaches without it, then with it): StickHub 17 and 3, 17
    // and 3; interf_u 8 and 62, 7 and 62; carte_test 3 and 1, 2 and 0. The
    // breaches left are those of the input's pads.
    static bool settlesRippedUp(const board::RouterBoard& board);

    bool stopRequested() const { return stopRequested_; }
    const StopRule& stopRule() const { return stopRule_; }
    const std::vector<board::LayerTraceCosts>& layerTraceCosts() const { return layerTraceCosts_; }
    const PassCounters& lastPassCounters() const { return lastPass_; }
    // Passes that run() and runPass() ran so far.
    int passesRun() const { return passesRun_; }
    // A stop part-way through a pass took the pass's changes back.
    bool passTakenBack() const { return passTakenBack_; }
    // Every pass that run() and runPass() ran so far.
    const std::vector<PassFigures>& passFigures() const { return passFigures_; }
    // Told of every connection that run() and runPass() decide, on the job's
    // thread.
    void observeConnections(ConnectionObserver observer) { observer_ = std::move(observer); }
    // Told on the job's thread whenever run() has the real board settled:
    // before each pass and after the last (true), and between the
    // connections of a pass (false). A caller may read the board there and
    // move its deadline.
    using SettledObserver = std::function<void(bool passBoundary)>;
    void observeSettledBoard(SettledObserver observer) { settledObserver_ = std::move(observer); }
    // How the batches of the last run() reached the board.
    const RoutingPassBatch::Counters& batchCounters() const { return batchCounters_; }

private:
    friend class RoutingPassBatch;

    // What routing one connection reads of the job, for a connection routed
    // on a copy of the board.
    RoutingPassBatch::JobState trialBasis() const;
    // The job as the state describes it, on the host's board (a copy); the
    // state outlives it.
    RoutingPassJob(RoutingHost& host, RoutingPassBatch::JobState& state);

    // The queue's first connection, or a batch of its connections, routed
    // and taken out of the queue; what each did (none after a stop).
    std::vector<RoutingPassBatch::Result> routeNext(std::deque<OpenConnection>& queue, int passNumber);

    bool routePass(int passNumber, int maxPasses, bool reportProgress);
    void setAirLine(std::optional<geometry::RealLine> line);
    // After a stop part-way through a pass: the pass's changes are taken
    // back when they left more connections open than the pass found
    // (openAtStart), kept otherwise.
    void keepBetterOfPass(int openAtStart);
    // Takes note of a stop request of the worker or the calling program.
    bool pollStop();
    // The plane nets as a trial found them: their incomplete groups (by
    // net), and where the board's change record and the pours stood.
    struct PlanesBefore {
        std::map<int, int> groups;
        std::uint64_t changeSerial = 0;
        // By poured-apart area (pouredAreas_).
        std::vector<board::PlaneFill::Poured> pours;
    };
    // groups is that of the plane nets among the groups given, which are
    // those of the board now.
    PlanesBefore planesBefore(const std::vector<OpenConnection>& groups) const;
    // The plane nets that the changes since the planes were so may have
    // parted: those with copper of their own changed, and those whose pour
    // the grown copper of another net's change reaches, as the pour stood.
    std::set<int> planeNetsChangedSince(const PlanesBefore& before) const;
    // The board as a rip-up trial found it: its open connections, every
    // incomplete group (item id, net) and their count by net, and the plane
    // nets.
    struct TrialStart {
        int open = 0;
        std::set<std::pair<int, int>> groups;
        std::map<int, int> groupsByNet;
        PlanesBefore planes;
    };
    // The connection routed without rip-up (and the planes it parted joined
    // again, see rejoinPartedPlanes, the start's groups left out), kept when
    // the board then has fewer open connections than the start; false
    // leaves the board as it was. The caller holds the board's write lock.
    bool routeLeavingOthers(const OpenConnection& open, int passNumber, const TrialStart& start);
    // The open connections of the plane nets that have more groups apart
    // than before, routed again as routeNetsAgain does: a trial's routes
    // that part a pour leave pins of the plane's net apart that no ripped
    // net holds, and the trial would count them against a route that found
    // its way (interf_u at 45 degrees: /PC-A2 parted the GND pour, two more
    // open, taken back). Only the nets that the changes may have parted
    // are counted again: a count walks the whole board and every item of
    // the nets counted. Those in skip stay out as in routeNetsAgain.
    std::vector<OpenConnection> rejoinPartedPlanes(const PlanesBefore& planesBefore,
                                                   const std::set<std::pair<int, int>>* skip, int passNumber,
                                                   double& failedSeconds, std::optional<int> keepBelow);
    // The rip-up trial pass, gone round again while a round leaves fewer
    // open (MORE_TRIAL_ROUNDS): a trial kept changes the board under those
    // taken back before it; the best board is kept after each round. A
    // connection tried before in the rounds (a later round's, or a plane
    // round's) is tried again only when some trial changed the board after
    // its last try (see trialHelps).
    bool runTrialRounds(int pass, int maxPass);
    // Whether the trial rounds try the connection: it had no try in them
    // yet, or a trial changed the board since its last one. A try on an
    // unchanged board fails again.
    bool trialHelps(const OpenConnection& open) const;
    // What one try of a rip-up trial did (routeRippingUp).
    struct RipupTry {
        bool connected = false;
        board::ItemSet ripped;
        // Of the connection's own search.
        std::set<int> refusedNets;
        bool searchBounded = false;
        RoutingPassBatch::Result::SearchFigures search;
        // The connections of the ripped nets and of the parted planes that
        // found no way back.
        std::vector<OpenConnection> stillOpen;
    };
    // One try of a rip-up trial on the board as it stands, the caller
    // judging it: the connection routed with rip-up, none of the spared
    // nets' items ripped; the ripped nets routed again without rip-up, then
    // the planes its routes parted (the start's groups left out). With
    // stopOnceLost the routing again stops once the board can no longer end
    // with fewer open than the start; a route that ripped nothing joins what
    // it parted in full, as it is kept anyway. seconds takes the time of its
    // parts. The caller holds the board's write lock.
    RipupTry routeRippingUp(const OpenConnection& open, int passNumber, const TrialStart& start,
                            const std::set<int>& spared, bool stopOnceLost,
                            RoutingPassBatch::Result::TrialSeconds& seconds);
    // The nets of the try's connections that found no way back whose fate a
    // try sparing them can change: nets it ripped (a plane parted by its
    // copper alone stays parted) and left with more groups apart than the
    // start (a net whose connections open before failed again fails so
    // whatever the try does), the connection's own net aside.
    std::set<int> netsToSpare(const RipupTry& t, const TrialStart& start, int ownNet) const;
    // A rip-up trial taken back, routed again with rip-up but none of the
    // spared nets, growing by netsToSpare of each try; kept only when fewer
    // are open than at the start. result takes what it ripped.
    bool routeSparing(const OpenConnection& open, int passNumber, const TrialStart& start, std::set<int> spared,
                      RoutingPassBatch::Result& result);
    // The open connections of the nets routed again, each by the rules in
    // force (the rip-up trial bars rip-up), those in skip left out; returns
    // those that found no way, and adds the time of their searches to
    // failedSeconds. With keepBelow, it stops as soon as the board can no
    // longer end with fewer open connections than that (the rest then stay
    // out of the result). The caller holds the board's write lock.
    std::vector<OpenConnection> routeNetsAgain(const std::set<int>& nets,
                                               const std::set<std::pair<int, int>>* skip, int passNumber,
                                               double& failedSeconds, std::optional<int> keepBelow = std::nullopt);
    // The open connections of the board that the passes may route (of every
    // net: rip-ups reach beyond the nets a pass routes).
    int openCount() const;
    // The changes from the best board a pass left on are one undo level,
    // taken back at the end when the board is worse then: a pass's rip-ups
    // open connections that only a later pass routes again, so a late pass
    // can leave the board worse than an earlier one.
    void beginKeepingBest();
    void keepIfBest(int pass);
    void returnToBest();
    // Back to the best board a pass left when it had fewer open connections
    // than the board now; whether it went back. The level since the best
    // board stays open. Equal counts stay: going back also to a board of
    // fewer vias left StickHub at 90 degrees with 16 open against 14, and
    // before every pass 13/18/7 against 6/14/7 at 45/90/any degrees.
    bool rewindToBest();
    // The connection routed on the job's board; its rip-ups are kept only
    // when the board then has fewer open connections (see
    // RIPUP_TRIAL_PASSES).
    RoutingPassBatch::Result routeWithRipupTrial(const OpenConnection& open, int passNumber);
    // The tightening after a routed connection and after the tidy-up.
    board::TightenOptions tightenOptions() const;
    // routeItemNet with the given cost factor of foreign plane layers.
    bool routeItemNetOnce(board::BoardItem& item, int net, board::ItemSet& ripped, int passNumber,
                          double foreignPlaneCost);
    // By poured-apart copper area of the board: its pieces, 0 for those of
    // the net.
    std::vector<int> foreignPlanePieces(int net) const;
    // The incomplete groups of each of the nets (0: the net is whole).
    std::map<int, int> groupCounts(const std::set<int>& nets) const;
    // Passes over the plane nets alone while the planes leave some of their
    // pins apart.
    void runClosingPlanePasses(int maxPasses);

    RoutingHost* host_;
    JobSettings* settings_;
    board::RouterBoard* board_;
    std::vector<board::LayerTraceCosts> layerTraceCosts_;
    int startRipupCost_;
    StopRule stopRule_;
    bool stopRequested_ = false;
    bool noFanout_;
    bool keepCells_ = false;
    ConnectionFilter routeOnly_;
    std::optional<std::set<int>> onlyNets_;
    PassCounters lastPass_;
    int passesRun_ = 0;
    bool passTakenBack_ = false;
    // Passes from this number on route with the rip-up trial (0: none).
    int ripupTrialFromPass_ = 0;
    bool ripupTrial_ = false;
    // Connections routed without rip-up (the trial's second half, the
    // settling round of a pass).
    bool noRipup_ = false;
    // The passes of run() and the closing plane passes end with a round
    // over the connections their rip-ups left open (see run()).
    bool settleRipped_ = false;
    // The closing plane passes run.
    bool closingPasses_ = false;
    std::optional<int> returnedToPass_;
    BoardScore best_;
    int bestPass_ = 0;
    bool squareRipupGrowth_ = false;
    bool partingCheck_ = true;
    std::vector<PassFigures> passFigures_;
    // The tidy-ups' time, summed (figures only).
    double tidySeconds_ = 0.0;
    ConnectionObserver observer_;
    SettledObserver settledObserver_;
    // Nets whose path into a plane ended on a piece of the pour apart from
    // the group it was to join: no copper area is a terminal of them since.
    std::set<int> planeMissNets_;
    // By layer: the nets of the copper areas poured apart on it; and all of
    // those nets.
    std::vector<std::set<int>> pouredPlaneNets_;
    std::set<int> planeNets_;
    // Nets the connection routed now may not rip up (the rip-up trial's).
    std::vector<int> sparedNets_;
    // The rounds of the rip-up trial pass: the round (0: the first; -1: no
    // trial rounds under way), how many trials of the pass changed the board
    // so far, and by connection (item id, net) that count at its last try.
    int trialRound_ = -1;
    int trialChanges_ = 0;
    std::map<std::pair<int, int>, int> lastTrial_;
    // The copper areas poured apart, in the board's item order.
    std::vector<std::shared_ptr<board::CopperArea>> pouredAreas_;
    // By net, in the order the connections were decided (the same for any
    // number of threads).
    std::map<int, NetRipHistory> ripHistory_;
    // The nets that the refused paths of the last routeItemNet would have
    // ripped up.
    std::set<int> refusedNets_;
    // Whether the last routeItemNet failed with its search cut short by the
    // step bound: the same search fails so again until the board changes.
    bool searchBounded_ = false;
    // The last search of the last routeItemNet (figures only).
    RoutingPassBatch::Result::SearchFigures lastSearch_;

    // The passes of run() route their connections in batches on worker
    // threads (null: one at a time).
    std::unique_ptr<RoutingPassBatch> batch_;
    RoutingPassBatch::Counters batchCounters_;

    mutable std::mutex airLineMutex_;
    std::optional<geometry::RealLine> currentAirLine_;
};

} // namespace marrowick::routing
