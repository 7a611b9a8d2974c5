// Signals of the PCB design file: *NET* pin lists and *ROUTE* walks, each
// case a tiny net with its expected lines; a mesh net and a long chain.

#include "padstranslator/tests/PcbBoardFixture.h"
#include "padstranslator/tests/PcbFileCheck.h"

#include <set>

namespace {

// Parts of one pad at the points, named U1, U2, ...
struct RouteBoard {
    BoardBuilder b;
    CPadStyle* pin = nullptr;
    CSymbol* footprint = nullptr;
    std::vector<CSymbolInstance*> parts;

    explicit RouteBoard(int layers = 2) {
        b.CopperLayers(layers);
        pin = b.Style("PIN");
        footprint = b.Footprint("ONE", {1}, pin);
    }
    CPad* Part(CPoint at) {
        // The name is taken from the size before the part is added: with two parts present the
        // next one is U3. Expected texts rely on this, so the order of calls decides the names.
        const std::string name = "U" + std::to_string(parts.size() + 1);
        parts.push_back(b.Part(name.c_str(), footprint, at));
        return b.Pin(parts.back(), "1");
    }
    // Two new parts, in this order, joined by a track on the top layer.
    void Link(CNet* net, CPoint a, CPoint b) {
        // Two statements and not two arguments of one call: C++ leaves the order of argument
        // evaluation open, and the names U1 and U2 could change places.
        CPad* first = Part(a);
        CPad* second = Part(b);
        // The parameter b hides the builder of the same name, hence this->.
        this->b.Track(net, first, second);
    }
    // A half-circle track from one node to the other.
    void ArcLink(CNet* net, CConnectPoint* from, CConnectPoint* to, int sweep) {
        CTrack* t = b.Track(net, from, to);
        // The track made by the builder already has a shape. It has to be emptied first, so that
        // the path consists of the arc alone.
        t->shape.DeleteAll();
        t->shape.Start(from->GetPosition());
        t->shape.ArcTo(to->GetPosition(), sweep);
    }
    std::string Signals() { return JoinLines(SectionLines(WriteBoard(b.Design()), "*ROUTE*")); }
};

TEST(PcbSignals, ADesignWithoutTracksWritesPinListsPerNet) {
    RouteBoard r;
    CNet* a = r.b.Net("A");
    CNet* bl = r.b.Net("B L");
    a->AddNode(r.Part(CPoint(0, 0)));
    a->AddNode(r.Part(CPoint(Mil(100), 0)));
    bl->AddNode(r.Part(CPoint(Mil(200), 0)));
    // A net without nodes gets no *SIG* block, so the expected text ends after "B L".
    r.b.Net("EMPTY");
    EXPECT_EQ(JoinLines(SectionLines(WriteBoard(r.b.Design()), "*NET*")),
              "\n*SIG* A\nU1.1 U2.1\n\n*SIG* \"B L\"\nU3.1\n\n\n");
}

TEST(PcbSignals, TiniestRoutedNets) {
    struct Case {
        const char* name;
        void (*build)(RouteBoard&);
        const char* expected;
    };
    // A path starts with its two ends and a kind: R routed, U unrouted, P partly routed. Corner
    // lines follow with x, y, layer and width. The layer is that of the run leaving the corner: 1
    // and up for copper, 0 for an unrouted run, 31 at the closing pin. Mil(1000) appears as
    // 2540000.
    const Case cases[] = {
        {"two pins joined by one track",
         [](RouteBoard& r) {
             CNet* n = r.b.Net("N");
             r.Link(n, CPoint(0, 0), CPoint(Mil(1000), 0));
         },
         "\n*SIG* N\nU1.1 U2.1 R 0 0\n0 0 1 25400 0\n2540000 0 31 25400 0\n\n\n"},
        {"a pin without connection is a self-connection",
         [](RouteBoard& r) {
             CNet* n = r.b.Net("N");
             r.Link(n, CPoint(0, 0), CPoint(Mil(1000), 0));
             // This pin is put on the net without a track. Its path has U3.1 at both ends and two
             // corners at the same point, with layers 0 and 31 and no width.
             n->AddNode(r.Part(CPoint(0, Mil(1000))));
         },
         "\n*SIG* N\nU1.1 U2.1 R 0 0\n0 0 1 25400 0\n2540000 0 31 25400 0\n"
         "U3.1 U3.1 U 0 0\n0 2540000 0 0 0\n0 2540000 31 0 0\n\n\n"},
        {"two groups are joined by an unrouted line",
         [](RouteBoard& r) {
             CNet* n = r.b.Net("N");
             CPad* a = r.Part(CPoint(0, 0));
             CPad* b = r.Part(CPoint(Mil(1000), 0));
             CPad* c = r.Part(CPoint(0, Mil(500)));
             CPad* d = r.Part(CPoint(Mil(1000), Mil(500)));
             r.b.Track(n, a, b);
             // The 1 is the index of the copper layer and is written as layer 2. U1 to U3 and U2
             // to U4 are equally far apart, Mil(500); the expected join is the pair that comes
             // first.
             r.b.Track(n, c, d, 1);
         },
         "\n*SIG* N\nU1.1 U2.1 R 0 0\n0 0 1 25400 0\n2540000 0 31 25400 0\n"
         "U1.1 U3.1 U 0 0\n0 0 0 0\n0 1270000 31 0\n"
         "U3.1 U4.1 R 0 0\n0 1270000 2 25400 0\n2540000 1270000 31 25400 0\n\n\n"},
        {"a via is named where the path leaves it and listed after the paths",
         [](RouteBoard& r) {
             CNet* n = r.b.Net("N");
             // The two tracks meet here on different layers. The corner at 2540000 carries layer
             // 2, that of the track going on, and the style name in quotes because of its blank.
             CVia* via = r.b.Via(n, CPoint(Mil(1000), 0), r.b.Style("V 20", Mil(20), Mil(10)));
             r.b.Track(n, r.Part(CPoint(0, 0)), via);
             r.b.Track(n, via, r.Part(CPoint(Mil(2000), 0)), 1);
         },
         "\n*SIG* N\nU1.1 U2.1 R 0 0\n0 0 1 25400 0\n2540000 0 2 25400 0 \"V 20\"\n5080000 0 31 25400 0\n"
         "ZEZOZU_VIA \"V 20\" 2540000 0\n\n\n"},
        {"an arc turning anticlockwise from the first pin",
         [](RouteBoard& r) {
             CNet* n = r.b.Net("N");
             CPad* a = r.Part(CPoint(0, 0));
             CPad* z = r.Part(CPoint(Mil(1000), 0));
             // The middle corner is the centre of the arc: for a half-circle from 0 to 2540000
             // that is 1270000 0. The positive sweep is written as CCW.
             r.ArcLink(n, a, z, CAngle::kHalfTurn);
         },
         "\n*SIG* N\nU1.1 U2.1 R 0 0\n0 0 1 25400 0\n1270000 0 1 25400 0 CCW\n2540000 0 31 25400 0\n\n\n"},
        {"the same arc drawn from the far pin is walked back clockwise",
         [](RouteBoard& r) {
             CNet* n = r.b.Net("N");
             CPad* a = r.Part(CPoint(0, 0));
             CPad* z = r.Part(CPoint(Mil(1000), 0));
             // Puts U1 on the net before the track does, so the path starts there although the
             // track is drawn from U2.
             n->AddNode(a);
             // A clockwise half-circle from z to a is the same curve as the anticlockwise one from
             // a to z. Walked from U1 its sense is reversed, so the expected text equals that of
             // the case before.
             r.ArcLink(n, z, a, -CAngle::kHalfTurn);
         },
         "\n*SIG* N\nU1.1 U2.1 R 0 0\n0 0 1 25400 0\n1270000 0 1 25400 0 CCW\n2540000 0 31 25400 0\n\n\n"},
        {"loose copper leaving a via names the via without blanks",
         [](RouteBoard& r) {
             CNet* n = r.b.Net("N");
             CPad* a = r.Part(CPoint(0, 0));
             CPad* z = r.Part(CPoint(Mil(2000), Mil(500)));
             n->AddNode(a);
             n->AddNode(z);
             CVia* via = r.b.Via(n, CPoint(Mil(500), Mil(500)), r.b.Style("V 20", Mil(20), Mil(10)));
             // This copper touches no pin. The path runs unrouted from U1 to the via, on layer 1
             // to the junction at 1524000, and unrouted to U2. The via is V20 in the path but "V
             // 20" in the list behind it.
             r.b.Track(n, via, r.b.Junction(n, CPoint(Mil(600), Mil(500))));
         },
         "\n*SIG* N\nU1.1 U2.1 P 0 0\n0 0 0 0 0\n1270000 1270000 1 25400 0 V20\n1524000 1270000 0 25400 0\n"
         "5080000 1270000 31 0 0\nZEZOZU_VIA \"V 20\" 1270000 1270000\n\n\n"},
        {"a track through a junction is one routed connection",
         [](RouteBoard& r) {
             CNet* n = r.b.Net("N");
             CJunction* j = r.b.Junction(n, CPoint(Mil(500), Mil(500)));
             r.b.Track(n, r.Part(CPoint(0, 0)), j);
             // Both tracks are drawn towards the junction, so the second is walked against its
             // direction. Its place shows as the corner 1270000 1270000.
             r.b.Track(n, r.Part(CPoint(Mil(1000), 0)), j);
         },
         "\n*SIG* N\nU1.1 U2.1 R 0 0\n0 0 1 25400 0\n1270000 1270000 1 25400 0\n2540000 0 31 25400 0\n\n\n"},
        {"copper from a junction to nowhere joins the nearest pins",
         [](RouteBoard& r) {
             CNet* n = r.b.Net("N");
             CPad* a = r.Part(CPoint(0, 0));
             r.b.Track(n, a, r.Part(CPoint(Mil(1000), 0)));
             CJunction* j = r.b.Junction(n, CPoint(Mil(100), Mil(300)));
             CJunction* k = r.b.Junction(n, CPoint(Mil(900), Mil(300)));
             // U1 and U2 already have a routed path, so the loose copper gives a second path
             // between the same pins. The runs to j and from k have layer 0 and width 0; the run
             // between them keeps its own width.
             r.b.Track(n, j, k);
         },
         "\n*SIG* N\nU1.1 U2.1 R 0 0\n0 0 1 25400 0\n2540000 0 31 25400 0\n"
         "U1.1 U2.1 P 0 0\n0 0 0 0 0\n254000 762000 1 25400 0\n2286000 762000 0 25400 0\n2540000 0 31 0 0\n\n\n"},
    };
    for (const Case& c : cases) {
        RouteBoard r;
        c.build(r);
        EXPECT_EQ(r.Signals(), c.expected) << c.name;
    }
}

TEST(PcbSignals, ANetNameWithABlankIsQuoted) {
    RouteBoard r;
    CNet* n = r.b.Net("MY NET");
    r.Link(n, CPoint(0, 0), CPoint(Mil(1000), 0));
    EXPECT_NE(r.Signals().find("*SIG* \"MY NET\"\n"), std::string::npos);
}

using Segment = std::pair<std::pair<long long, long long>, std::pair<long long, long long>>;

// The smaller end comes first, so a run drawn either way is the same set element: from 5 0 to 0 0
// and from 0 0 to 5 0 both give 0 0, 5 0.
Segment MakeSegment(long long ax, long long ay, long long bx, long long by) {
    std::pair<long long, long long> a{ax, ay}, b{bx, by};
    return a < b ? Segment{a, b} : Segment{b, a};
}

// The copper runs a signal's corner chains draw: from each corner on a
// copper layer to the next corner.
std::set<Segment> WrittenSegments(const CheckedSignal& s) {
    std::set<Segment> out;
    for (const CheckedConnection& c : s.connections) {
        std::vector<CheckedCorner> corners;
        // An arc's corner holds its centre, which is not a point the copper passes. Left in, it
        // would produce two runs that do not exist.
        for (const CheckedCorner& k : c.corners)
            if (!k.arc) corners.push_back(k);
        // Writing i + 1 on the left avoids the wrap of size() - 1 when the chain is empty. Layers
        // 0 and 31 are no copper, so unrouted runs are passed over.
        for (std::size_t i = 0; i + 1 < corners.size(); ++i)
            if (corners[i].layer >= 1 && corners[i].layer <= 30)
                out.insert(MakeSegment(corners[i].x, corners[i].y, corners[i + 1].x, corners[i + 1].y));
    }
    return out;
}

TEST(PcbSignals, AMeshNetIsWalkedWithEveryTrackDrawn) {
    // A 40 by 40 grid of junctions joined by tracks on the top layer, with
    // pins at two corners: a net of many loops.
    RouteBoard r;
    CNet* n = r.b.Net("GRID");
    constexpr int kSide = 40;
    std::vector<CConnectPoint*> grid;
    // Filled row by row, so the node at x, y is grid[y * kSide + x], which the joins below depend
    // on.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const CPoint at(Mil(100) * x, Mil(100) * y);
            // The two pins are not added to the net here; they reach it through the tracks that
            // join them.
            if ((x == 0 && y == 0) || (x == kSide - 1 && y == kSide - 1)) grid.push_back(r.Part(at));
            else grid.push_back(r.b.Junction(n, at));
        }
    std::set<Segment> tracks;
    auto join = [&](CConnectPoint* a, CConnectPoint* b) {
        r.b.Track(n, a, b);
        tracks.insert(MakeSegment(a->GetPosition().x, a->GetPosition().y, b->GetPosition().x, b->GetPosition().y));
    };
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Joining to the right and to the next row makes each track once: 2 * 40 * 39 = 3120
            // in all.
            if (x + 1 < kSide) join(grid[y * kSide + x], grid[y * kSide + x + 1]);
            if (y + 1 < kSide) join(grid[y * kSide + x], grid[(y + 1) * kSide + x]);
        }
    const std::string text = WriteBoard(r.b.Design());
    const PcbFileCheck check(text);
    const CheckedSignal* s = check.Signal("GRID");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(PcbFileCheck::Pins(*s), (std::set<std::string>{"U1.1", "U2.1"}));
    // Every track is drawn, by a path from a pin or as loose copper.
    EXPECT_EQ(WrittenSegments(*s), tracks);
    ASSERT_FALSE(s->connections.empty());
    EXPECT_EQ(s->connections.front().kind, 'R');
    EXPECT_EQ(s->connections.front().corners.back().layer, 31);
}

TEST(PcbSignals, AChainOfAHundredThousandConnectionsIsOnePath) {
    RouteBoard r;
    CNet* n = r.b.Net("LONG");
    // A walk that called itself once per connection would be a hundred thousand calls deep here.
    constexpr int kLinks = 100000;
    CConnectPoint* previous = r.Part(CPoint(0, 0));
    for (int i = 1; i < kLinks; ++i) {
        // The y value alternates between 0 and 100, so no three neighbouring nodes lie on a line
        // and each junction is a real corner.
        CJunction* j = r.b.Junction(n, CPoint(i * 100, (i % 2) * 100));
        r.b.Track(n, previous, j);
        previous = j;
    }
    // The loop makes kLinks - 1 tracks and this is the last one.
    r.b.Track(n, previous, r.Part(CPoint(kLinks * 100, 0)));
    const PcbFileCheck check(WriteBoard(r.b.Design()));
    const CheckedSignal* s = check.Signal("LONG");
    ASSERT_NE(s, nullptr);
    // front() below needs an element, so the test stops here if there is none.
    ASSERT_EQ(s->connections.size(), 1u);
    const CheckedConnection& c = s->connections.front();
    EXPECT_EQ(c.ends, (std::vector<std::string>{"U1.1", "U2.1"}));
    EXPECT_EQ(c.kind, 'R');
    // A path of n tracks has n + 1 corners, here 100001, both pins included.
    ASSERT_EQ(c.corners.size(), static_cast<std::size_t>(kLinks) + 1);
    EXPECT_EQ(c.corners.front().x, 0);
    EXPECT_EQ(c.corners.back().x, kLinks * 100);
    EXPECT_EQ(c.corners.back().layer, 31);
}

} // namespace
