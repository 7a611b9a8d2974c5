/*
 * Checks where tracks, arcs and fills of a file end up: as routed tracks of a net, copper shapes,
 * drawings, board outlines or keep-out areas. The layer and the net of a record decide between
 * these, and pieces that touch are joined into closed outlines where the layer calls for it. Each
 * test reads a two-layer board followed by a few records and then compares the items of the
 * design. The last test covers values that stop the read.
 */
#include "protelimport/pcbascii/tests/PcbReadFixture.h"

#include <string>
#include <vector>

namespace {

using LineWork = PcbRead;

// The extra fields go in front and must bring their own leading "|". Coordinates are whole mils
// and the width is fixed at 10mil.
std::string Track(const char* extra, int x1, int y1, int x2, int y2) {
    return "|RECORD=Track" + std::string(extra) + "|X1=" + std::to_string(x1) + "mil|Y1=" + std::to_string(y1) +
           "mil|X2=" + std::to_string(x2) + "mil|Y2=" + std::to_string(y2) + "mil|WIDTH=10mil";
}

TEST_F(LineWork, RoutedTracksBetweenJunctionsAndNodes) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=3|NAME=SIG",
                    "|RECORD=Via|NET=3|X=100mil|Y=0|DIAMETER=40mil|STARTLAYER=TOP|ENDLAYER=BOTTOM",
                    Track("|NET=3|LAYER=TOP", 0, 0, 100, 0), Track("|NET=3|LAYER=TOP", 0, 0, 0, 50),
                    Track("|NET=3|LAYER=TOP", 7, 7, 7, 7)}),
              MerrowbyComplete);
    CNet* net = Net("SIG");
    ASSERT_TRUE(net);
    const std::vector<CTrack*> tracks = NetTracks(*net);
    ASSERT_EQ(tracks.size(), 2u);
    const CTrack& first = *tracks[0];
    EXPECT_TRUE(dynamic_cast<CJunction*>(first.start));
    // The track ends at (100mil, 0), where the via sits, so it connects to the via itself and no
    // junction is made there.
    EXPECT_TRUE(dynamic_cast<CVia*>(first.end));
    EXPECT_EQ(first.width, 10 * kMil);
    EXPECT_EQ(first.layer, Layer("TopLayer"));
    // The second track starts at the junction the first made.
    EXPECT_EQ(tracks[1]->start, first.start);
    // A track whose ends meet one node adds nothing; its junction stays.
    EXPECT_EQ(net->Nodes().size(), 4u);
    EXPECT_EQ(m_reader->m_ImportFlags[0] & 1, 1);
}

TEST_F(LineWork, ShapesByLayerAndNet) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=2|NAME=N2",
                    // No net on copper: a copper shape (no create-design dialog was made).
                    Track("|LAYER=TOP", 0, 0, 10, 0),
                    // A net ID without a Net record: a shape as well.
                    Track("|NET=9|LAYER=TOP", 0, 10, 10, 10),
                    // A pour's outline track is the Polygon record's: nothing.
                    Track("|POLYGON=1|POLYGONOUTLINE=TRUE|LAYER=TOP", 0, 20, 10, 20),
                    Track("|LAYER=TOPOVERLAY", 0, 30, 10, 30),
                    "|RECORD=Fill|LAYER=TOPOVERLAY|X1=0|Y1=0|X2=10mil|Y2=20mil",
                    "|RECORD=Fill|LAYER=TOP|NET=2|X1=0|Y1=0|X2=10mil|Y2=20mil",
                    // Fills of components are not imported.
                    "|RECORD=Fill|COMPONENT=1|LAYER=TOP|X1=0|Y1=0|X2=10mil|Y2=20mil"}),
              MerrowbyComplete);
    auto& coppers = Items().Coppers();
    // In file order: the track without a net, the track with the unknown net ID 9, and the fill of
    // N2.
    ASSERT_EQ(coppers.size(), 3u);
    EXPECT_FALSE(coppers[0]->GetNet());
    EXPECT_EQ(coppers[0]->GetWidth(), 10 * kMil);
    // Checked first, because the comparison after it would also hold if the shape's net and
    // Net("N2") were both null.
    EXPECT_FALSE(coppers[2]->GetNet() == nullptr);
    EXPECT_EQ(coppers[2]->GetNet(), Net("N2"));
    EXPECT_TRUE(coppers[2]->filled);
    EXPECT_TRUE(coppers[2]->IsClosed());
    EXPECT_EQ(coppers[2]->Box(), CBox(0, 0, 10 * kMil, 20 * kMil));
    // The track and the fill on the overlay; the fill comes second.
    ASSERT_EQ(Items().DocShapes().size(), 2u);
    EXPECT_TRUE(Items().DocShapes()[1]->filled);
    EXPECT_EQ(Items().DocShapes()[1]->layer, Layer("Top Silkscreen"));
    // The no-net net stayed empty and is gone.
    EXPECT_FALSE(Net(""));
}

TEST_F(LineWork, OutlinePiecesJoinIntoOneClosedOutline) {
    // The pieces come out of order and in mixed directions: the second does not touch the first
    // until the third links them, and the fourth runs against the others.
    ASSERT_EQ(Read({TwoLayerBoard(), Track("|LAYER=MULTILAYER", 0, 0, 1000, 0),
                    Track("|LAYER=MULTILAYER", 1000, 1000, 0, 1000), Track("|LAYER=MULTILAYER", 1000, 0, 1000, 1000),
                    Track("|LAYER=MULTILAYER", 0, 0, 0, 1000)}),
              MerrowbyComplete);
    ASSERT_EQ(Items().Boards().size(), 1u);
    const CBoardOutline& board = *Items().Boards()[0];
    EXPECT_TRUE(board.IsClosed());
    // Four pieces give four segments, so joining adds no extra closing piece.
    EXPECT_EQ(board.CountSegments(), 4);
    EXPECT_EQ(board.Box(), CBox(0, 0, 1000 * kMil, 1000 * kMil));
}

TEST_F(LineWork, ArcsFullCirclesAndRoutedArcs) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=1|NAME=A",
                    "|RECORD=Arc|LAYER=TOPOVERLAY|LOCATION.X=100mil|LOCATION.Y=100mil|RADIUS=50mil"
                    "|STARTANGLE=0|ENDANGLE=360|WIDTH=5mil",
                    "|RECORD=Arc|LAYER=TOP|NET=1|LOCATION.X=0|LOCATION.Y=0|RADIUS=100mil|STARTANGLE=0|ENDANGLE=90"}),
              MerrowbyComplete);
    ASSERT_EQ(Items().DocShapes().size(), 1u);
    const CDocShape& circle = *Items().DocShapes()[0];
    EXPECT_TRUE(circle.IsClosed());
    // A full circle has no separate end points, so it is made of two arcs.
    EXPECT_EQ(circle.CountSegments(), 2);
    // The circle starts at its leftmost point, 100mil less the radius of 50mil, and not at angle
    // 0. Its box ignores the 5mil line width.
    EXPECT_EQ(circle.StartPoint(), CPoint(50 * kMil, 100 * kMil));
    EXPECT_EQ(circle.Box(), CBox(50 * kMil, 50 * kMil, 150 * kMil, 150 * kMil));

    CNet* net = Net("A");
    ASSERT_EQ(NetTracks(*net).size(), 1u);
    const CTrack& arc = *NetTracks(*net)[0];
    // Around the origin with radius 100mil, angle 0 is (100mil, 0) and angle 90 is (0, 100mil).
    EXPECT_EQ(arc.start->GetPosition(), CPoint(100 * kMil, 0));
    EXPECT_EQ(arc.end->GetPosition(), CPoint(0, 100 * kMil));
    // 90 degrees at 100000 steps each; positive means counter-clockwise.
    EXPECT_EQ(arc.shape.GetSegment(arc.shape.FirstPosn()).Sweep(), 9000000);
    // The record has no WIDTH field.
    EXPECT_EQ(arc.width, 0);
}

TEST_F(LineWork, KeepoutOutlinesBecomeAreas) {
    // Four tracks run head to tail round a square of 1000mil and close it, which makes one area;
    // the fill makes another with a type of its own.
    ASSERT_EQ(Read({TwoLayerBoard(), Track("|LAYER=KEEPOUT", 0, 0, 1000, 0), Track("|LAYER=KEEPOUT", 1000, 0, 1000, 1000),
                    Track("|LAYER=KEEPOUT", 1000, 1000, 0, 1000), Track("|LAYER=KEEPOUT", 0, 1000, 0, 0),
                    "|RECORD=Fill|LAYER=KEEPOUT|X1=100mil|Y1=100mil|X2=200mil|Y2=200mil",
                    // An open keep-out line stays a drawing.
                    Track("|LAYER=KEEPOUT", 2000, 0, 3000, 0)}),
              MerrowbyComplete);
    auto& areas = Items().Areas();
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0]->type, 17);
    EXPECT_EQ(areas[0]->Box(), CBox(0, 0, 1000 * kMil, 1000 * kMil));
    EXPECT_EQ(areas[1]->type, 52010);
    // The area made from the fill is on a layer that stands for all layers.
    EXPECT_TRUE(areas[1]->layer->allLayers);
    ASSERT_EQ(Items().DocShapes().size(), 1u);
    EXPECT_FALSE(Items().DocShapes()[0]->IsClosed());
}

TEST_F(LineWork, IllegalTrackAndArcDataStopTheRead) {
    struct Case {
        const char* record;
        UINT id;
    };
    // In "1m", "3cm" and "5um" the text from the first "m" on is just "m", which is no known unit.
    // POLYGONOUTLINE=1 fails because a flag must be TRUE or FALSE. Fills share the message number
    // of tracks, while arcs have their own.
    for (const Case& c : {Case{"|RECORD=Track|X1=1m", 21609}, Case{"|RECORD=Arc|RADIUS=3cm", 21608},
                          Case{"|RECORD=Fill|X1=0|Y2=5um", 21609}, Case{"|RECORD=Track|POLYGONOUTLINE=1", 21609}}) {
        // The bad record comes third, after the board and the net, which gives the line number 3
        // expected below.
        ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=1|NAME=A", c.record, Track("|LAYER=TOP", 0, 0, 1, 1)}),
                  MerrowbyNone)
            << c.record;
        ASSERT_EQ(Messages().size(), 1u) << c.record;
        EXPECT_EQ(Messages()[0].id, c.id) << c.record;
        EXPECT_EQ(Messages()[0].line, 3) << c.record;
        // Phase 2 stopped there: the track after it was not read.
        EXPECT_TRUE(Items().Coppers().empty()) << c.record;
    }
}

} // namespace
