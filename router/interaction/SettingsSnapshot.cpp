/*
 * Turns the interactive settings, the routing-job settings and the unit transformation into plain
 * value sequences and back. The values carry no names, so each reader must take them in the order
 * and width its writer used, and a change to one side needs the same change to the other. The
 * routing-job values sit inside the settings sequence, between the manual half widths and the
 * selection filter. A reader fills a fresh object and returns it only at the end, so a failed
 * check leaves no half-read settings behind.
 */
#include "router/interaction/SettingsSnapshot.h"

#include "router/board/BoardContainer.h"
#include "router/board/RoutingJobSettings.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/SnapshotFile.h"

#include <cmath>

namespace marrowick::interaction {

namespace {

// Far more passes than any run makes; a larger start pass is damage.
constexpr int MAX_START_PASS = 100000;

// A finite factor that is not negative: what unit factors and costs must be.
double readFactor(SnapshotInput& in, std::string_view what) {
    // A NaN answers false to the comparison with 0, so only the finiteness test stops it. Zero
    // passes.
    const double value = in.readDouble();
    if (!std::isfinite(value) || value < 0.0) in.fail(std::string(what) + " is no usable number");
    return value;
}

} // namespace

// ---- routing-job settings

void SettingsSnapshot::writeRoutingJob(const board::RoutingJobSettings& s, SnapshotOutput& out) {
    out.writeInt(s.getViaCost());
    out.writeInt(s.getSecondViaCost());
    out.writeInt(s.getStartRipupCost());
    out.writeInt(s.getStartPassNumber());
    out.writeInt(s.getMaxOptimizerPasses());
    out.writeInt(s.getMaxRoutingPasses());
    out.writeInt(s.getMaxFanoutPasses());
    // The angle rule goes out as its position in the enumeration, so reordering the rules would
    // change what stored files mean.
    out.writeInt(board::ordinal(s.getAngleRule()));
    for (const bool flag : {s.isFanoutOn(), s.isRoutingPassesOn(), s.isOptimizerOn(), s.isViasAllowed(),
                            s.isHostMonitored(), s.isIntermediateExport()})
        out.writeBool(flag);
    // The layer count comes ahead of the layers so that the reader can check it first. Each layer
    // then takes 18 bytes: two flags of 1 and two doubles of 8.
    out.writeInt(s.layerCount());
    for (int layer = 0; layer < s.layerCount(); ++layer) {
        out.writeBool(s.isLayerActive(layer));
        out.writeBool(s.isPreferredHorizontal(layer));
        out.writeDouble(s.getPreferredCost(layer));
        out.writeDouble(s.getAgainstCost(layer));
    }
}

board::RoutingJobSettings SettingsSnapshot::readRoutingJob(SnapshotInput& in, int layerCount) {
    board::RoutingJobSettings s;
    s.setViaCost(in.readInt());
    s.setSecondViaCost(in.readInt());
    s.setStartRipupCost(in.readInt());
    // The pass number counts on past its setter's bound during a run.
    const int startPass = in.readInt();
    // The limit also bounds the counting loop below, which a damaged value could otherwise keep
    // running for about two billion steps.
    if (startPass > MAX_START_PASS) in.fail("a start pass beyond any run");
    s.setStartPassNumber(startPass);
    // Makes up what the setter cut off: were it to stop at 99, a stored 120 would take 21
    // increments. Without a cut the loop does nothing.
    for (int pass = s.getStartPassNumber(); pass < startPass; ++pass) s.incrementStartPassNumber();
    s.setMaxOptimizerPasses(in.readInt());
    s.setMaxRoutingPasses(in.readInt());
    s.setMaxFanoutPasses(in.readInt());
    s.setAngleRule(board::angleRuleValues()[static_cast<std::size_t>(in.readOrdinal(3, "angle rule"))]);
    s.setFanoutOn(in.readBool());
    s.setRoutingPassesOn(in.readBool());
    s.setOptimizerOn(in.readBool());
    s.setViasAllowed(in.readBool());
    s.setHostMonitored(in.readBool());
    s.setIntermediateExport(in.readBool());
    // With 18 bytes per layer, 4 layers need 72 bytes left in the section; a count beyond that
    // fails before any layer is read.
    const int layers = in.readCount(18);
    if (layers != layerCount)
        in.fail("routing settings of " + std::to_string(layers) + " layers for a board of " +
                std::to_string(layerCount));
    s.setLayerCount(layers);
    for (int layer = 0; layer < layers; ++layer) {
        s.setLayerActive(layer, in.readBool());
        s.setPreferredHorizontal(layer, in.readBool());
        s.setPreferredCost(layer, readFactor(in, "a trace cost"));
        s.setAgainstCost(layer, readFactor(in, "a trace cost"));
    }
    return s;
}

// ---- interactive settings

void SettingsSnapshot::writeSettings(const InteractiveSettings& s, SnapshotOutput& out) {
    out.writeInt(s.getCurrentLayer());
    out.writeInt(s.getTightenRadius());
    out.writeInt(s.getInsertTuning());
    out.writeInt(s.getComponentGridX());
    out.writeInt(s.getComponentGridY());
    out.writeInt(s.getManualTraceClass());
    out.writeInt(s.getManualViaRuleIndex());
    out.writeInt(s.manualHalfWidthCount());
    for (int layer = 0; layer < s.manualHalfWidthCount(); ++layer) out.writeInt(s.getManualHalfWidth(layer));
    writeRoutingJob(s.routingJob(), out);
    out.writeBool(true); // a selection filter follows
    // One byte per kind without a count, so adding, removing or reordering an item kind shifts
    // what follows in the file.
    for (const board::ItemKind kind : board::itemKindValues()) out.writeBool(s.getSelectionFilter().isSet(kind));
    out.writeBool(true); // the snapshot switches follow
    for (int i = 0; i < ItemVisibilityFlags::COUNT; ++i) out.writeBool(s.getSnapshotAttributes().get(i));
    for (const bool flag : {s.isPushEnabled(), s.isDragComponents(), s.isPickOnAllLayers(), s.isPointRouting(),
                            s.isMoveToPinCentreFirst(), s.isNeckDown(), s.isManualRules(), s.isHighlightObstacle(),
                            s.isWheelZoomInMove()})
        out.writeBool(flag);
}

std::unique_ptr<InteractiveSettings> SettingsSnapshot::readSettings(SnapshotInput& in,
                                                                   const board::BoardContainer& board,
                                                                   ActionLogFile* log) {
    // Without a log while the values are set: reading is no user action.
    auto s = std::make_unique<InteractiveSettings>(board, nullptr);
    const int layerCount = board.layerCount();
    const int currentLayer = in.readInt();
    // On 4 layers 0 to 3 pass. The maximum with 1 lets layer 0 through for a board without layers.
    if (currentLayer < 0 || currentLayer >= std::max(layerCount, 1)) in.fail("the current layer is no board layer");
    s->setCurrentLayer(currentLayer);
    s->setTightenRadius(in.readInt());
    s->setInsertTuning(in.readInt());
    s->setComponentGridX(in.readInt());
    s->setComponentGridY(in.readInt());
    s->setManualTraceClass(in.readInt());
    s->setManualViaRuleIndex(in.readInt());
    const int widths = in.readCount(4);
    if (widths != layerCount)
        in.fail("manual trace widths of " + std::to_string(widths) + " layers for a board of " +
                std::to_string(layerCount));
    std::vector<int> halfWidths;
    for (int layer = 0; layer < widths; ++layer) halfWidths.push_back(in.readInt());
    s->setManualHalfWidths(std::move(halfWidths));
    s->setRoutingJob(readRoutingJob(in, layerCount));
    // A false flag means that no kind bytes follow, so none may be read; the new settings keep the
    // filter they were constructed with.
    if (in.readBool()) {
        board::ItemKindFilter filter;
        for (const board::ItemKind kind : board::itemKindValues()) filter.set(kind, in.readBool());
        s->setSelectionFilter(filter);
    } else {
        geometry::Diagnostics::line(in.name() + ": the settings have no selection filter: the default one is used");
    }
    if (in.readBool()) {
        for (int i = 0; i < ItemVisibilityFlags::COUNT; ++i) s->snapshotAttributes().set(i, in.readBool());
    } else {
        geometry::Diagnostics::line(in.name() + ": the settings have no snapshot switches: all are on");
    }
    s->setPushEnabled(in.readBool());
    s->setDragComponents(in.readBool());
    s->setPickOnAllLayers(in.readBool());
    s->setPointRouting(in.readBool());
    s->setMoveToPinCentreFirst(in.readBool());
    s->setNeckDown(in.readBool());
    s->setManualRules(in.readBool());
    s->setHighlightObstacle(in.readBool());
    s->setWheelZoomInMove(in.readBool());
    s->setBusy(false);
    // Must stay after the setters above, which would otherwise run with the log attached.
    s->setActionLog(log);
    return s;
}

// ---- unit transformation

void SettingsSnapshot::writeUnits(const board::UnitTransformation& units, SnapshotOutput& out) {
    out.writeInt(board::ordinal(units.userUnit()));
    out.writeDouble(units.userUnitFactor());
    out.writeInt(board::ordinal(units.boardUnit()));
    out.writeDouble(units.boardUnitFactor());
}

board::UnitTransformation SettingsSnapshot::readUnits(SnapshotInput& in) {
    const auto units = board::lengthUnitValues();
    const board::LengthUnit userUnit = units[static_cast<std::size_t>(in.readOrdinal(4, "length unit"))];
    const double userFactor = readFactor(in, "the user unit factor");
    const board::LengthUnit boardUnit = units[static_cast<std::size_t>(in.readOrdinal(4, "length unit"))];
    const double boardFactor = readFactor(in, "the board unit factor");
    // readFactor lets 0 through, so the user factor needs this test of its own.
    if (userFactor == 0.0) in.fail("the user unit factor is 0");
    // The constructor takes each factor ahead of its unit, the reverse of the file. The reads
    // stand in statements of their own because C++ leaves the order of argument evaluation open.
    return board::UnitTransformation(userFactor, userUnit, boardFactor, boardUnit);
}

} // namespace marrowick::interaction
