// Reading a whole design: the header and every scope into records, then the
// board from the records.

#include "router/designfile/DesignTextFile.h"

#include "router/board/BoardObserver.h"
#include "router/board/ItemIdCounter.h"
#include "router/board/Net.h"
#include "router/board/RuleBook.h"
#include "router/designfile/BoardSetupScope.h"
#include "router/designfile/ComponentScope.h"
#include "router/designfile/DesignBuildContext.h"
#include "router/designfile/DesignRecords.h"
#include "router/designfile/DesignScanError.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/FootprintLibraryScope.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/NetListScope.h"
#include "router/designfile/PartSwapGroupScope.h"
#include "router/designfile/ReadContext.h"
#include "router/designfile/ReadTarget.h"
#include "router/designfile/RoutedWiresScope.h"
#include "router/designfile/ScopeReaderKeyword.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"

#include <istream>

namespace marrowick::designfile {

DesignReadResult DesignTextFile::read(std::istream& input, std::string sourceName, ReadTarget& target,
                                      std::shared_ptr<board::BoardObserver> observer,
                                      std::shared_ptr<board::ItemIdSource> idSource,
                                      board::DiagnosticsLevel diagnosticsLevel) {
    try {
        DesignScanner scanner(input, std::move(sourceName));
        // The scanner lives only for this call, which is enough because the records are complete
        // before the build starts. The overload called here catches scan errors from the record
        // phase itself, so the handler below is left with those raised outside it, such as in the
        // scanner's construction.
        return read(scanner, target, std::move(observer), std::move(idSource), diagnosticsLevel);
    } catch (const DesignScanError& error) {
        geometry::Diagnostics::line(error.what());
        return DesignReadResult::READ_ERROR;
    }
}

DesignReadResult DesignTextFile::read(TokenSource& tokens, ReadTarget& target,
                                      std::shared_ptr<board::BoardObserver> observer,
                                      std::shared_ptr<board::ItemIdSource> idSource,
                                      board::DiagnosticsLevel diagnosticsLevel) {
    DesignRecords records;
    try {
        // The target is not passed to this phase, so a failure here returns before anything in it
        // has been touched.
        if (!readRecords(tokens, records)) return DesignReadResult::READ_ERROR;
    } catch (const DesignScanError& error) {
        geometry::Diagnostics::line(error.what());
        return DesignReadResult::READ_ERROR;
    }
    return build(records, target, std::move(observer), std::move(idSource), diagnosticsLevel);
}

// Checks the opening bracket, the design keyword and the name by hand, then leaves the rest of the
// file to the keyword's own scope reader. A wrong token here ends the read instead of being
// skipped, since without this header nothing after it can be placed.
bool DesignTextFile::readRecords(TokenSource& tokens, DesignRecords& records) {
    // Kept in the records because the build phase gets no token source to ask.
    records.sourceName = tokens.sourceName();
    const std::string designWord(Keyword::get(KeywordId::DESIGN_KEYWORD).name());
    const Token open = tokens.nextToken();
    if (!open.isOpen()) {
        tokens.report(std::string("'(").append(designWord).append("' expected at the start of a design file, found ") +
                      open.describe());
        return false;
    }
    const Token design = tokens.nextToken();
    if (!design.is(KeywordId::DESIGN_KEYWORD)) {
        tokens.report(std::string("'").append(designWord).append("' expected at the start of a design file, found ") +
                      design.describe());
        return false;
    }
    // Must come before the next token is fetched, so that a design whose name spells a keyword is
    // still read as a name.
    tokens.setLexicalState(LexicalState::NAME_NEXT);
    const Token name = tokens.nextToken();
    if (!name.isName()) {
        tokens.report("design name expected after '" + designWord + "', found " + name.describe());
        return false;
    }
    records.designName = name.nameString();
    ReadContext context(tokens, records);
    // The keyword test above has passed, so the pointer is used without a null check. Bracket,
    // keyword and name are consumed by now.
    return design.keywordOrNull()->readScope(context);
}

DesignReadResult DesignTextFile::build(const DesignRecords& records, ReadTarget& target,
                                       std::shared_ptr<board::BoardObserver> observer,
                                       std::shared_ptr<board::ItemIdSource> idSource,
                                       board::DiagnosticsLevel diagnosticsLevel) {
    if (!observer) observer = std::make_shared<board::BoardObserverStub>();
    if (!idSource) idSource = std::make_shared<board::ItemIdCounter>();
    DesignBuildContext context(records, target, std::move(observer), std::move(idSource), diagnosticsLevel);
    if (records.structures.empty()) {
        context.report(0, "the design has no structure scope: the layers and the outline of the board expected");
        return DesignReadResult::READ_ERROR;
    }
    // Only the first structure record is used here, and the check above ensures there is one. On
    // failure outlineUsable tells a missing or unusable outline from other errors.
    if (!BoardSetupScope::createBoard(records.structures.front(), context)) {
        return context.outlineUsable ? DesignReadResult::READ_ERROR : DesignReadResult::READ_NO_BOARD_OUTLINE;
    }
    // From here on the target has a board, so a failing step has to drop it before returning; the
    // earlier returns have none to drop.
    const auto fail = [&] {
        target.discardBoard();
        return DesignReadResult::READ_ERROR;
    };
    if (!BoardSetupScope::finishBoard(context)) return fail();
    // Each step needs what the ones before made: via types the padstacks,
    // pins the nets and classes, wires the pins they end on.
    if (!FootprintLibraryScope::build(context)) return fail();
    // Nets are created even when the file has no net list; only the rules depend on one. The steps
    // that return nothing cannot stop the build.
    NetListScope::createNets(context);
    if (records.netList.present) NetListScope::installRules(context);
    ComponentScope::placeComponents(context);
    PartSwapGroupScope::installSwapGroups(context);
    if (!RoutedWiresScope::build(context)) return fail();
    // Comes last because it judges layers by the copper areas and trace flags held in the context.
    // The result is dropped, as finding no planes is no error.
    if (!records.routerSettings) detectPowerPlanes(context);
    return DesignReadResult::READ_OK;
}

namespace {

// Adds up the convex pieces, which equals the area as long as they do not overlap: an L cut into 2
// by 4 and 2 by 2 gives 8 + 4 = 12.
double convexArea(const geometry::Area& area) {
    double sum = 0.0;
    for (const geometry::ConvexPolygonShapePtr& piece : area.convexPieces()) sum += piece->area();
    return sum;
}

} // namespace

bool DesignTextFile::detectPowerPlanes(DesignBuildContext& context) {
    const board::LayerStructure& layers = *context.layers;
    const int layerCount = layers.layerCount();
    if (layerCount < 3 || layers.signalLayerCount() != layerCount) return false;
    double outlineArea = 0.0;
    for (const geometry::PolygonalShapePtr& shape : context.outlineShapes) outlineArea += convexArea(*shape);
    // Each copper area must reach half the outline on its own. With an outline of 200 by 100 the
    // threshold is 10000: one area of exactly 10000 counts, two of 6000 on the same layer do not.
    const double threshold = outlineArea / 2.0;

    std::vector<char> planeLayer(static_cast<std::size_t>(layerCount), false);
    bool found = false;
    for (DesignBuildContext::CopperAreaRecord& copper : context.copperAreas) {
        const int layer = copper.layer;
        // With four layers only 1 and 2 pass. The range tests stand first because they also guard
        // the index into layerHasTrace.
        if (layer <= 0 || layer >= layerCount - 1 || context.layerHasTrace[static_cast<std::size_t>(layer)]) continue;
        if (convexArea(*copper.area) < threshold) continue;
        found = true;
        for (std::int32_t netNumber : copper.nets) {
            // A net number the table does not know is passed over.
            if (board::Net* net = context.rules->netTable().getNet(netNumber)) net->setAlternateCosts(true);
        }
        planeLayer[static_cast<std::size_t>(layer)] = true;
        // The lock is only ever raised, so a stronger one stays. Record and board item are changed
        // together to keep them in step.
        if (ordinal(copper.lock) < ordinal(ItemLockLevel::USER_LOCKED)) {
            copper.lock = ItemLockLevel::USER_LOCKED;
            context.target.setLockLevel(copper.handle, copper.lock);
        }
    }
    board::RoutingJobSettings* settings = context.target.routingJobSettings();
    // Net marks and locks set above remain even when there are no settings to change, so false
    // speaks for the settings alone.
    if (!found || !settings) return false;
    // Layer 0 is never a plane, so its present direction can start the alternation. Planes and
    // inactive layers do not use up a turn: with four active layers, layer 1 a plane and layer 0
    // horizontal, layer 2 becomes vertical and layer 3 horizontal.
    bool horizontal = settings->isPreferredHorizontal(0);
    for (int layer = 0; layer < layerCount; ++layer) {
        if (planeLayer[static_cast<std::size_t>(layer)]) {
            settings->setLayerActive(layer, false);
        } else if (settings->isLayerActive(layer)) {
            settings->setPreferredHorizontal(layer, horizontal);
            horizontal = !horizontal;
        }
    }
    return true;
}

} // namespace marrowick::designfile
