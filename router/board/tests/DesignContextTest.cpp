/*
 * Checks the counter that hands out item ids and the context that holds a design's unit,
 * resolution, coordinate map, source information, id counter and observer. Contexts are built
 * directly or by initDefault() and then queried. restoreAfterLoad() replaces the observer and
 * leaves the rest, including the running id counter.
 */
#include "router/board/DesignContext.h"
#include "router/board/ItemIdCounter.h"

#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

using namespace marrowick::board;
using marrowick::designfile::FileCoordinateMap;
using marrowick::geometry::DiagnosticsCapture;

namespace {

TEST(ItemIdCounterTest, CountsFromOneAndWarnsPastTheLimit) {
    ItemIdCounter counter;
    EXPECT_EQ(counter.lastId(), 0);
    EXPECT_EQ(counter.nextId(), 1);
    EXPECT_EQ(counter.nextId(), 2);

    // The constructor takes the last id used, so the first id here is 1073741823, the highest one
    // given without a warning. Past it each call warns once but still counts on.
    ItemIdCounter high(1073741822);
    DiagnosticsCapture capture;
    EXPECT_EQ(high.nextId(), 1073741823);
    EXPECT_EQ(capture.count(), 0u);
    EXPECT_EQ(high.nextId(), 1073741824);
    EXPECT_EQ(capture.count(), 1u);
    EXPECT_EQ(high.nextId(), 1073741825);
    EXPECT_EQ(capture.count(), 2u);
    EXPECT_EQ(high.lastId(), 1073741825);
}

TEST(DesignContextTest, TheDefaultContext) {
    DesignContext context = DesignContext::initDefault();
    EXPECT_EQ(context.unit(), LengthUnit::MIL);
    EXPECT_EQ(context.resolution(), 1);
    EXPECT_EQ(context.coordinateMap(), FileCoordinateMap(1.0, 0.0, 0.0));
    // The source information exists but has no name, so hasSourceName() is false below; having the
    // information is not enough.
    ASSERT_TRUE(context.sourceInfo().has_value());
    EXPECT_EQ(context.sourceInfo()->sourceText, "\"");
    EXPECT_FALSE(context.sourceInfo()->sourceFlag);
    EXPECT_FALSE(context.hasSourceName());
    EXPECT_FALSE(context.isFromKnownSource());
    EXPECT_EQ(context.idSource().nextId(), 1);
    EXPECT_FALSE(context.observer().isActive());
}

TEST(DesignContextTest, ResolutionInOtherUnits) {
    const DesignContext context(nullptr, nullptr, FileCoordinateMap(), std::nullopt, 10000, LengthUnit::MILLIMETER);
    EXPECT_DOUBLE_EQ(context.resolutionIn(LengthUnit::MILLIMETER), 10000);
    // 10000 per millimetre times 25.4 gives 254000 per inch; a thousandth of that is 254 per mil,
    // and a thousandth of 10000 is 10 per micrometre.
    EXPECT_DOUBLE_EQ(context.resolutionIn(LengthUnit::INCH), 254000);
    EXPECT_DOUBLE_EQ(context.resolutionIn(LengthUnit::MIL), 254);
    EXPECT_DOUBLE_EQ(context.resolutionIn(LengthUnit::MICROMETER), 10);
}

TEST(DesignContextTest, KnownSourceByExactName) {
    struct Case {
        const char* name;
        std::optional<DesignSourceInfo> info;
        bool hasName;
        bool known;
    };
    DesignSourceInfo known;
    known.sourceName = std::string(DesignContext::KNOWN_SOURCE_NAME);
    DesignSourceInfo otherCase;
    // The comparison is case-sensitive: this counts as a name but not as the known source.
    otherCase.sourceName = "CORLOW";
    DesignSourceInfo other;
    other.sourceName = "Another program";
    const Case cases[] = {
        {"no source information", std::nullopt, false, false},
        {"no name", DesignSourceInfo{}, false, false},
        {"the known name", known, true, true},
        {"the known name in other case", otherCase, true, false},
        {"another name", other, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DesignContext context(nullptr, nullptr, FileCoordinateMap(), c.info, 1, LengthUnit::MIL);
        EXPECT_EQ(context.hasSourceName(), c.hasName);
        EXPECT_EQ(context.isFromKnownSource(), c.known);
    }
}

TEST(DesignContextTest, ARestoredContextHasAFreshInactiveObserver) {
    auto observer = std::make_shared<BoardObserverStub>();
    observer->activate();
    DesignContext context(observer, std::make_shared<ItemIdCounter>(41), FileCoordinateMap(2.0, 1.0, -1.0),
                          DesignSourceInfo{}, 100, LengthUnit::INCH);
    EXPECT_TRUE(context.observer().isActive());
    context.restoreAfterLoad();
    // The context lets go of the active observer and holds a new, inactive one. The counter goes
    // on from 41, so ids already used do not come again.
    EXPECT_NE(context.observerPtr(), observer);
    EXPECT_FALSE(context.observer().isActive());
    // Everything else stays.
    EXPECT_EQ(context.idSource().nextId(), 42);
    EXPECT_EQ(context.coordinateMap(), FileCoordinateMap(2.0, 1.0, -1.0));
    EXPECT_EQ(context.unit(), LengthUnit::INCH);
}

} // namespace
