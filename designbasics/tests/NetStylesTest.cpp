/*
 * Checks how the net style table, the net class's own styles and the design's defaults decide a
 * track style, via style or via protection. The StyledBoard fixture supplies one class, named
 * styles and two overlapping areas; a test then adds table entries, and the order in which it adds
 * them is their rank. Lookups take the design, a class, a layer and often a point, and are
 * expected to follow the table when entries, areas or switches change between calls. With net
 * styles switched off, the same calls fall back to the class's local styles and then to the
 * defaults.
 */
#include "designbasics/rules/NetStyles.h"

#include "RulesFixtures.h"

#include <gtest/gtest.h>

using rules_fixture::RulesBoard;

namespace {

// A board using net styles: class "Fast" with a general entry (default
// W10, alternate W8), the design's defaults (W5, via V0, protection 7) and
// two rule check areas A (0..100) and B (50..150) on every layer.
struct StyledBoard : RulesBoard {
    CNetClass* fast = items.AddNetClass("Fast");
    CTrackStyle* w5 = TrackStyle("W5", 5);
    CTrackStyle* w8 = TrackStyle("W8", 8);
    CTrackStyle* w10 = TrackStyle("W10", 10);
    CTrackStyle* w20 = TrackStyle("W20", 20);
    CTrackStyle* w30 = TrackStyle("W30", 30);
    CPadStyle* v0 = ViaStyle("V0");
    CPadStyle* v1 = ViaStyle("V1");
    CPadStyle* v2 = ViaStyle("V2");
    CArea* areaA = Area("A", 0, 0, 100, 100);
    CArea* areaB = Area("B", 50, 50, 150, 150);

    StyledBoard() {
        Styles().SetUsingNetStyles(true);
        Styles().GetDefaults().trackStyle = w5;
        Styles().GetDefaults().viaStyle = v0;
        Styles().GetDefaults().viaProtection = 7;
    }
    // AddNetStyles takes the alternate track style first and the default second, so W8 before W10
    // makes W10 the default. The empty area name makes the entry a general one, and it lands
    // behind the entries already present.
    CNetStyles* General() {
        return Styles().AddNetStyles(w8, w10, v1, "Fast", -1, CNetStyles::kAnyLayerKey, nullptr, "", "");
    }
    // The alternate is left null, and so is the via style unless a test passes one; AreaChanges
    // relies on that null to show that an entry without a via style is no via change.
    CNetStyles* InArea(const char* area, CTrackStyle* style, CPadStyle* via = nullptr) {
        return Styles().AddNetStyles(nullptr, style, via, "Fast", -1, CNetStyles::kAnyLayerKey, nullptr, "", area);
    }
};

TEST(NetStyles, AreaLookupsByRank) {
    struct Case {
        const char* name;
        // Entries in precedence order: 'G' general, 'A'/'B' area entries
        // (W20 for A, W30 for B).
        const char* order;
        CPoint point;
        int width;
    } const cases[] = {
        {"an area entry after the general one is never looked at", "GA", CPoint(10, 10), 10},
        {"an area entry before the general one holds inside its area", "AG", CPoint(10, 10), 20},
        {"outside every area the general entry holds", "AG", CPoint(500, 500), 10},
        {"two areas hold the point: the smaller rank wins", "BAG", CPoint(75, 75), 30},
        {"two areas, the other order", "ABG", CPoint(75, 75), 20},
        {"an area entry ranked after the general one loses even there", "AGB", CPoint(75, 75), 20},
        {"only the area that holds the point counts", "BAG", CPoint(10, 10), 20},
    };
    for (const Case& c : cases) {
        StyledBoard b;
        // The string is read left to right and each entry lands behind the last, so "BAG" ranks B,
        // then A, then the general one. At (75, 75), inside both areas, the search stops at B and
        // gives 30; at (10, 10) B does not hold the point, so A gives 20.
        for (const char* k = c.order; *k; ++k)
            if (*k == 'G') b.General();
            else b.InArea(*k == 'A' ? "A" : "B", *k == 'A' ? b.w20 : b.w30);
        CPoint point = c.point;
        const CNetStyles* e = GetNetStylesForTrackStyle(&b.design, b.fast, b.top, &point);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->defaultTrackStyle->GetWidth(), c.width) << c.name;
        // Without a point no area is looked at.
        EXPECT_EQ(GetNetStylesForTrackStyle(&b.design, b.fast, b.top, nullptr)->defaultTrackStyle, b.w10) << c.name;
    }
}

TEST(NetStyles, GeneralLookupReportsAreaEntriesFirst) {
    StyledBoard b;
    // The flag starts as true and must come back false, then has to return to true, so both checks
    // prove that the call writes it rather than leaving the old value.
    bool first = true;
    b.General();
    EXPECT_NE(GetGeneralNetStylesForTrackStyle(&b.design, "Fast", 0, 1, "Copper", first), nullptr);
    EXPECT_FALSE(first);
    POSITION pos = nullptr;
    b.Styles().DeleteNetStyles(b.Styles().FirstNetStyles(pos));
    b.InArea("A", b.w20);
    EXPECT_EQ(GetGeneralNetStylesForTrackStyle(&b.design, "Fast", 0, 1, "Copper", first), nullptr);
    EXPECT_TRUE(first) << "no match at all: any area entry counts";
}

// A track moved onto a layer from another with its style, and the style
// it must take.
struct LayerMove {
    const char* name;
    CLayer* layer;
    CLayer* from;
    CTrackStyle* style;
    CTrackStyle* expected;
};

template <std::size_t N>
void ExpectMoves(StyledBoard& b, const LayerMove (&moves)[N]) {
    for (const LayerMove& c : moves)
        EXPECT_EQ(GetRequiredTrackStyle(&b.design, b.fast, c.layer, c.from, c.style, nullptr, nullptr), c.expected)
            << c.name;
}

TEST(NetStyles, RequiredTrackStyleWithTheAlternateSwitch) {
    StyledBoard b;
    b.General();
    b.fast->useAlternateStyle = true;
    // Each row names the layer entered first and the layer left second. A style is swapped only
    // when it is the entry's own default or alternate: W10 going onto the key 2 layer becomes W8,
    // W8 coming off it becomes W10, while W30 matches neither and stays.
    const LayerMove cases[] = {
        {"key 2 to key 0 with the alternate style: the default", b.bottom, b.inner1, b.w8, b.w10},
        {"key 0 to key 2 with the default style: the alternate", b.inner1, b.bottom, b.w10, b.w8},
        {"onto key 2 from nowhere without a style: the alternate", b.inner1, nullptr, nullptr, b.w8},
        {"key 1 to key 0 keeps the default", b.bottom, b.top, b.w10, b.w10},
        {"a style of the user's own is kept", b.inner1, b.bottom, b.w30, b.w30},
        {"no layer: the style itself", nullptr, nullptr, b.w30, b.w30},
        {"no layer, no style: the default", nullptr, nullptr, nullptr, b.w10},
    };
    ExpectMoves(b, cases);
    b.fast->useAlternateStyle = false;
    EXPECT_EQ(GetRequiredTrackStyle(&b.design, b.fast, b.inner1, b.bottom, b.w10, nullptr, nullptr), b.w10)
        << "switch off: the default stays";
    EXPECT_EQ(GetRequiredTrackStyle(&b.design, nullptr, b.top, nullptr, nullptr, nullptr, nullptr), b.w5)
        << "no class, no entry: the design's default";
}

TEST(NetStyles, RequiredTrackStyleWithoutNetStyles) {
    StyledBoard b;
    b.Styles().SetUsingNetStyles(false);
    // SetLocalStyles takes the default before the alternate, the reverse of AddNetStyles. With net
    // styles off, these class styles are what the lookup reads.
    b.fast->SetLocalStyles(b.w10, b.w8, b.v1);
    b.fast->useAlternateStyle = true;
    // The swap depends on crossing between key 2 and another key, not on the target alone: W10
    // moved from inner1 to inner2 stays W10 although the alternate switch is on.
    const LayerMove cases[] = {
        {"onto key 2 the default turns alternate", b.inner1, b.top, b.w10, b.w8},
        {"off key 2 the alternate turns default", b.top, b.inner1, b.w8, b.w10},
        {"onto key 2 from nowhere without a style", b.inner1, nullptr, nullptr, b.w8},
        {"a user's style is kept", b.inner1, b.top, b.w30, b.w30},
        {"between two key-2 layers nothing changes", b.inner2, b.inner1, b.w10, b.w10},
    };
    ExpectMoves(b, cases);
    EXPECT_EQ(GetRequiredTrackStyle(&b.design, nullptr, b.top, nullptr, b.w30, nullptr, nullptr), b.w30);
    EXPECT_EQ(GetRequiredTrackStyle(&b.design, nullptr, b.top, nullptr, nullptr, nullptr, nullptr), b.w5);
}

TEST(NetStyles, RequiredViaStyleAndProtection) {
    StyledBoard b;
    CNetStyles* inA = b.InArea("A", nullptr, b.v2);
    inA->viaProtection = 3;
    b.General()->viaProtection = 1;
    CPoint inside(10, 10), outside(500, 500);
    // V1 is the general entry's own via style, so it counts as assigned by the table and gives way
    // to the area's V2. V0 belongs to neither entry, even though it is the design's default, and
    // is kept as a chosen style.
    struct Case {
        const char* name;
        CPadStyle* style;
        CPoint* point;
        CPadStyle* expected;
    } const cases[] = {
        {"no span, no point, no style: the general via style", nullptr, nullptr, b.v1},
        {"no span, no point: a given style", b.v0, nullptr, b.v0},
        {"in the area without a style: the area's", nullptr, &inside, b.v2},
        {"in the area with the general style: the area's", b.v1, &inside, b.v2},
        {"a style the user chose is kept whatever the area says", b.v0, &inside, b.v0},
        {"outside the areas: the general", nullptr, &outside, b.v1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetRequiredViaStyle(&b.design, b.fast, nullptr, c.style, c.point), c.expected) << c.name;
    EXPECT_EQ(GetRequiredViaProtection(&b.design, b.fast, nullptr, &inside), 3);
    EXPECT_EQ(GetRequiredViaProtection(&b.design, b.fast, nullptr, &outside), 1);
    EXPECT_EQ(GetRequiredViaProtection(&b.design, nullptr, nullptr, nullptr), 7) << "the defaults' protection";

    // With net styles off, the entries stay in the table but are not read: the protection at the
    // inside point is the defaults' 7, not the area entry's 3, and the via style comes from the
    // class.
    b.Styles().SetUsingNetStyles(false);
    b.fast->SetLocalStyles(b.w10, b.w8, b.v2);
    EXPECT_EQ(GetRequiredViaStyle(&b.design, b.fast, nullptr, nullptr, &inside), b.v2);
    EXPECT_EQ(GetRequiredViaStyle(&b.design, nullptr, nullptr, nullptr, nullptr), b.v0);
    EXPECT_EQ(GetRequiredViaProtection(&b.design, b.fast, nullptr, &inside), 7);
}

TEST(NetStyles, LookupsReadTheTableAsItStands) {
    StyledBoard b;
    CNetStyles* inA = b.InArea("A", b.w20);
    b.General();
    CPoint inside(10, 10);
    EXPECT_EQ(GetRequiredTrackStyle(&b.design, b.fast, b.top, nullptr, nullptr, &inside, nullptr), b.w20);
    // The entry is changed through the pointer AddNetStyles returned, with no call to tell the
    // table, so a lookup that kept earlier answers would still give W20.
    inA->defaultTrackStyle = b.w30;
    EXPECT_EQ(GetRequiredTrackStyle(&b.design, b.fast, b.top, nullptr, nullptr, &inside, nullptr), b.w30);
    b.Styles().DeleteNetStyles(inA);
    EXPECT_EQ(GetRequiredTrackStyle(&b.design, b.fast, b.top, nullptr, nullptr, &inside, nullptr), b.w10);
    b.areaA->SetName("Renamed");
    b.InArea("Renamed", b.w20);
    // Entries refer to their area by name, so the new one uses the new name. It was added behind
    // the general entry, where it would lose; inserting it at index 0 puts it ahead, and the point
    // in the renamed area gives W20 again.
    b.Styles().InsertNetStyles(0, *b.Styles().FindNetStylesForTrackStyle("Fast", 0, 1, "Copper", "Renamed"));
    EXPECT_EQ(GetRequiredTrackStyle(&b.design, b.fast, b.top, nullptr, nullptr, &inside, nullptr), b.w20);
}

TEST(NetStyles, NotInUse) {
    StyledBoard b;
    b.General();
    CScmDesign scm;
    // The switch is on here as well, so the false result below comes from the kind of design and
    // not from the setting.
    scm.NetStyles().SetUsingNetStyles(true);
    EXPECT_FALSE(UsingNetStyles(&scm)) << "only boards use net styles";
    EXPECT_FALSE(UsingNetStyles(nullptr));
    EXPECT_TRUE(UsingNetStyles(&b.design));
    b.Styles().SetUsingNetStyles(false);
    CPoint p(10, 10);
    EXPECT_EQ(GetNetStylesForTrackStyle(&b.design, b.fast, b.top, &p), nullptr);
    EXPECT_EQ(GetDirectionalTrackStyle(&b.design, b.fast, b.top, b.w30, CPoint(0, 0), CPoint(10, 0)), b.w30);
    EXPECT_FALSE(HaveDrcAreaTrackStyleChanges(&b.design, b.fast, b.top, &p));
    EXPECT_EQ(GetEditableNetStylesForNetClass(&b.design, b.fast), nullptr);
}

TEST(NetStyles, AreaChanges) {
    StyledBoard b;
    b.General();
    CPoint inA(10, 10), nowhere(500, 500);
    EXPECT_FALSE(HaveDrcAreaTrackStyleChanges(&b.design, b.fast, b.top, &inA)) << "no area entry";
    // This entry ranks behind the general one, where a style lookup would not reach it, yet it
    // still counts as an area change: the check does not weigh rank.
    b.InArea("A", b.w20);
    EXPECT_TRUE(HaveDrcAreaTrackStyleChanges(&b.design, b.fast, nullptr, nullptr));
    EXPECT_TRUE(HaveDrcAreaTrackStyleChanges(&b.design, b.fast, b.top, &inA));
    EXPECT_FALSE(HaveDrcAreaTrackStyleChanges(&b.design, b.fast, b.top, &nowhere));
    b.areaA->SetLayer(b.bottom);
    b.areaB->SetLayer(b.bottom);
    EXPECT_FALSE(HaveDrcAreaTrackStyleChanges(&b.design, b.fast, b.top, nullptr)) << "no area on the layer";
    EXPECT_TRUE(HaveDrcAreaTrackStyleChanges(&b.design, b.fast, b.bottom, nullptr));
    EXPECT_FALSE(HaveDrcAreaViaStyleChanges(&b.design, b.fast, nullptr, nullptr)) << "the area entry has no via style";

    EXPECT_FALSE(IsAreaChangeTrackStyleArea(b.areaA, &b.design, b.fast, b.bottom)) << "flag not set";
    // Two conditions must hold: the flag on the area and an entry naming it. A has an entry but
    // lacked the flag until now; B gets the flag but has no entry.
    b.areaA->SetFlags(CArea::kChangeTrackStyle);
    EXPECT_TRUE(IsAreaChangeTrackStyleArea(b.areaA, &b.design, b.fast, b.bottom));
    b.areaB->SetFlags(CArea::kChangeTrackStyle);
    EXPECT_FALSE(IsAreaChangeTrackStyleArea(b.areaB, &b.design, b.fast, b.bottom)) << "no entry for B";
}

TEST(NetStyles, DirectionalStyle) {
    StyledBoard b;
    b.InArea("A", b.w20);
    b.General();
    // Drawn from inside A (x 50) out of it (x 200): the probe past the end
    // lies outside, where the general entry gives W10/W8; the probe at the
    // start lies in A.
    EXPECT_EQ(GetDirectionalTrackStyle(&b.design, b.fast, b.top, b.w10, CPoint(50, 40), CPoint(200, 40)), b.w20);
    EXPECT_EQ(GetDirectionalTrackStyle(&b.design, b.fast, b.top, b.w30, CPoint(50, 40), CPoint(200, 40)), b.w30)
        << "a style of the user's own";
    EXPECT_EQ(GetDirectionalTrackStyle(&b.design, b.fast, b.top, b.w10, CPoint(300, 40), CPoint(400, 40)), b.w10);
}

TEST(NetStyles, ViasAllowedInAreas) {
    StyledBoard b;
    // The general entry ranks first here, and the area's ban still holds: at (75, 75) vias are
    // refused because of A, although the general entry allows them and B has no entry.
    CNetStyles* general = b.General();
    CNetStyles* inA = b.InArea("A", nullptr, b.v2);
    EXPECT_TRUE(CheckAreaSpecificNoVias(&b.design, "Fast", 0, nullptr, CPoint(10, 10)));
    inA->viasAllowed = false;
    EXPECT_FALSE(CheckAreaSpecificNoVias(&b.design, "Fast", 0, nullptr, CPoint(10, 10)));
    EXPECT_FALSE(CheckAreaSpecificNoVias(&b.design, "Fast", 0, nullptr, CPoint(75, 75))) << "B holds it too";
    EXPECT_TRUE(CheckAreaSpecificNoVias(&b.design, "Fast", 0, nullptr, CPoint(120, 120))) << "B has no entry";
    general->viasAllowed = false;
    EXPECT_FALSE(CheckAreaSpecificNoVias(&b.design, "Fast", 0, nullptr, CPoint(500, 500))) << "the general entry";
    EXPECT_TRUE(CheckAreaSpecificNoVias(&b.design, "Slow", 1, nullptr, CPoint(500, 500))) << "no entry at all";
}

TEST(NetStyles, ConversionsBetweenTheModels) {
    StyledBoard b;
    CNetClass* analog = b.items.AddNetClass("analog");
    b.fast->SetLocalStyles(b.w10, b.w8, b.v1);
    analog->SetLocalStyles(b.w20, nullptr, b.v2);
    CreateNetStylesFromNetClasses(&b.design);
    ASSERT_EQ(b.Styles().CountNetStyles(), 2);
    POSITION pos = nullptr;
    const CNetStyles* first = b.Styles().FirstNetStyles(pos);
    // In plain byte order "Fast" would come before "analog", so finding analog first shows that
    // the sort ignores case.
    EXPECT_EQ(first->netClassName, CString("analog")) << "sorted by name";
    EXPECT_EQ(first->defaultTrackStyle, b.w20);
    EXPECT_EQ(b.Styles().NextNetStyles(pos)->alternateTrackStyle, b.w8);
    EXPECT_EQ(b.fast->GetDefaultStyle(), nullptr) << "local styles cleared";
    EXPECT_EQ(GetEditableNetStylesForNetClass(&b.design, b.fast)->viaStyle, b.v1);

    // Analog went into the table without an alternate, and on the way back its default W20 fills
    // both places, so a round trip does not restore the null.
    CreateNetClassStylesFromNetStyles(&b.design, true);
    EXPECT_EQ(b.Styles().CountNetStyles(), 0);
    EXPECT_EQ(b.fast->GetDefaultStyle(), b.w10);
    EXPECT_EQ(b.fast->GetAlternateStyle(), b.w8);
    EXPECT_EQ(analog->GetAlternateStyle(), b.w20) << "the default stands in for a missing alternate";
    EXPECT_EQ(analog->GetViaStyle(), b.v2);
    ResetNetClassStyles(&b.design);
    EXPECT_EQ(b.fast->GetViaStyle(), nullptr);
}

TEST(NetStyles, TrackStylesOfSegments) {
    StyledBoard b;
    b.General();
    b.fast->useAlternateStyle = true;
    CNet* net = b.Net("N", b.fast);
    // The point at (50, 0) between the pads splits the track in two, so segments 0 and 1 exist and
    // one of them can be given a different style.
    CTrack* t = b.Track(net, b.Pad(net, 0, 0), b.Pad(net, 100, 0), b.top, 10, {CPoint(50, 0)});
    SetTrackAllOneStyle(t, b.w10);
    EXPECT_EQ(IsTrackAllOneStyle(t), b.w10);
    t->SetSegmentStyle(1, b.w30);
    EXPECT_EQ(IsTrackAllOneStyle(t), nullptr);
    // Here the layer left comes before the layer entered, the reverse of GetRequiredTrackStyle.
    // The segments are mixed, W10 and W30, so the track's style is not touched.
    ChangeLayerSetTrackStyle(&b.design, t, b.top, b.inner1, nullptr);
    EXPECT_EQ(t->style, b.w10) << "mixed styles are left alone";
    SetTrackAllOneStyle(t, b.w10);
    ChangeLayerSetTrackStyle(&b.design, t, b.top, b.inner1, nullptr);
    EXPECT_EQ(t->style, b.w8) << "onto key 2: the alternate";
    EXPECT_EQ(t->GetSegmentStyle(0), b.w10) << "segments keep theirs";

    // A free track, on no net, is looked up without a net class (it used
    // to read the net class through a null net).
    CTrack* free = b.Track(nullptr, b.Pad(nullptr, 0, 50), b.Pad(nullptr, 100, 50), b.top);
    SetTrackAllOneStyle(free, b.w10);
    ChangeLayerSetTrackStyle(&b.design, free, b.top, b.inner1, nullptr);
    EXPECT_EQ(free->style, b.w10) << "no class matches no entry: the track's own style is kept";
    SetTrackAllOneStyle(free, b.w5);
    ChangeLayerSetTrackStyle(&b.design, free, b.top, b.inner1, nullptr);
    EXPECT_EQ(free->style, b.w5);
}

TEST(NetStyles, ConnectGuides) {
    CScmDesign scm;
    CNet* net = scm.NewNet("N");
    CNode a, b;
    net->AddNode(&a);
    net->AddNode(&b);
    CConnection* guide = net->AddConnection(ConnectionKind::kUnrouted, &a, &b);
    CConnection* wire = net->AddConnection(ConnectionKind::kWire, &a, &b);
    EXPECT_TRUE(IsConnectGuide(&scm, guide));
    EXPECT_FALSE(IsConnectGuide(&scm, wire));
    CPcbDesign board;
    EXPECT_FALSE(IsConnectGuide(&board, guide));
    // Connections go before the nodes they join, and the nodes leave the net while they still
    // exist: being locals declared after scm, they are destroyed before it.
    net->DeleteConnection(guide);
    net->DeleteConnection(wire);
    net->DeleteNode(&a);
    net->DeleteNode(&b);
}

} // namespace
