/*
 * Checks how nets are cleaned up once the records are in: stacked vias merge, tracks without a net
 * join what they touch or become copper, pads split tracks, nodes under a template are marked and
 * templates are poured. The helpers build record lines in mils, Read turns them into a design, and
 * the tests then look at the nets, nodes and templates that result. One test adds vias by hand and
 * calls TidyNet itself. Options are read from the settings during a read, so a test has to set
 * them before it calls Read; TearDown deletes them again.
 */
#include "protelimport/pcbascii/tests/PcbReadFixture.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/wistram/CRegistry.h"

#include <string>
#include <vector>

namespace {

// The span text is appended as it stands, so it must begin with a bar. Left empty, the record
// names no start or end layer.
std::string ViaAt(int net, int x, int diameter, const char* span = "") {
    return "|RECORD=Via|NET=" + std::to_string(net) + "|X=" + std::to_string(x) + "mil|Y=0mil|DIAMETER=" +
           std::to_string(diameter) + "mil|HOLESIZE=10mil" + span;
}

// A negative net leaves the NET field out altogether, which is how the tests make a track that
// belongs to no net.
std::string TrackFrom(int net, int x1, int y1, int x2, int y2, const char* layer = "TOP") {
    std::string t = "|RECORD=Track|LAYER=" + std::string(layer);
    if (net >= 0) t += "|NET=" + std::to_string(net);
    return t + "|X1=" + std::to_string(x1) + "mil|Y1=" + std::to_string(y1) + "mil|X2=" + std::to_string(x2) +
           "mil|Y2=" + std::to_string(y2) + "mil|WIDTH=10mil";
}

// A 1000mil square pour of the net on the top layer from (0,0).
std::string SquarePolygon(int net) {
    return "|RECORD=Polygon|ID=1|NET=" + std::to_string(net) + "|LAYER=TOPLAYER|TRACKWIDTH=10mil"
           "|VX0=0mil|VY0=0mil|R0=0|VX1=1000mil|VY1=0mil|R1=0|VX2=1000mil|VY2=1000mil|R2=0|VX3=0mil|VY3=1000mil|R3=0";
}

class Tidy : public PcbRead {
protected:
    // The import options the create-design dialog reads.
    void SetOption(const char* name, int value) {
        // The value goes under the "Protel" section of the settings, outside the fixture, so it
        // lasts until it is deleted.
        CAppRegistry("Protel").SetValue(name, value);
        // The pointer is kept, not the text: name must live until TearDown, as a string literal
        // does.
        m_set.push_back(name);
    }
    // A value left in the settings would change the defaults that later tests of this program rely
    // on.
    void TearDown() override {
        for (const char* name : m_set) CAppRegistry("Protel").DeleteValue(name);
        PcbRead::TearDown();
    }
    std::vector<CTrack*> TracksOf(const CNet* net) { return NetTracks(*net); }
    // A group of tracks that touches no named net is kept as a net with an empty name, so this
    // counts such groups.
    int NamelessNets() {
        int n = 0;
        for (const auto& net : Items().Nets()) n += net->GetName().IsEmpty();
        return n;
    }

    std::vector<const char*> m_set;
};

// Five vias stand at (0,0) with three left at the end: the second 40mil and the 30mil one go into
// the first, while the 80mil one and the one from TOP to TOP stay.
TEST_F(Tidy, StackedViasMerge) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=0|NAME=GND", ViaAt(0, 0, 40), ViaAt(0, 0, 40), ViaAt(0, 0, 30),
                    // A wider via over the others is not covered by them.
                    ViaAt(0, 0, 80),
                    // Another span at the same place stays.
                    ViaAt(0, 0, 40, "|STARTLAYER=TOP|ENDLAYER=TOP"), TrackFrom(0, 0, 0, 100, 0),
                    TrackFrom(0, 0, 0, 0, 100)}),
              MerrowbyComplete);
    const auto vias = Vias();
    ASSERT_EQ(vias.size(), 3u);
    EXPECT_EQ(vias[0]->GetStyle()->GetSize(), 40 * kMil);
    // Both tracks start at (0,0), where several vias stood, and both must end up on the first
    // survivor.
    EXPECT_EQ(NodeTracks(*vias[0]).size(), 2u);
    EXPECT_EQ(vias[1]->GetStyle()->GetSize(), 80 * kMil);
    EXPECT_NE(vias[2]->span, vias[0]->span);
}

TEST_F(Tidy, ViaWithFewerTracksHandsThemOver) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=0|NAME=GND", ViaAt(0, 0, 40), ViaAt(0, 0, 40), ViaAt(0, 0, 40)}),
              MerrowbyComplete);
    // The file cannot give stacked vias tracks of their own: the test does.
    CNet* gnd = Net("GND");
    auto vias = Vias();
    ASSERT_EQ(vias.size(), 1u);
    CVia* extra[2];
    for (CVia*& v : extra) {
        // The new vias get the style and span of the one read but no position. The merge needs one
        // common place, so the test relies on a new node starting at (0,0), where the via read
        // stands.
        v = Items().AddNode<CVia>();
        v->SetStyle(vias[0]->GetStyle());
        v->span = vias[0]->span;
        gnd->AddNode(v);
    }
    // The junctions only give the tracks a far end. Their x values are plain design units, not
    // mils, and differ so that the junctions do not coincide.
    auto junction = [&](int x) {
        CJunction* j = Items().AddNode<CJunction>();
        j->SetPosition(CPoint(x, 0));
        gnd->AddNode(j);
        return j;
    };
    // extra[0] has one track, extra[1] two, vias[0] none.
    Items().AddTrack(gnd, extra[0], junction(100), 10);
    Items().AddTrack(gnd, extra[1], junction(200), 10);
    // This track ends at the via while the others start there, so the survivor holds tracks by
    // both of their ends.
    Items().AddTrack(gnd, junction(300), extra[1], 10);
    m_reader->TidyNet(gnd);
    vias = Vias();
    ASSERT_EQ(vias.size(), 1u);
    // The via with the most tracks survives, even though it was added last. It has 2 of its own
    // and takes 1 from extra[0] and 0 from vias[0], which makes 3.
    EXPECT_EQ(vias[0], extra[1]);
    EXPECT_EQ(NodeTracks(*extra[1]).size(), 3u);
}

// Joining spreads along the tracks. The first starts on the pad of GND at (0,0), the second
// touches only the first one's end at (500mil,0), and both become GND.
TEST_F(Tidy, NoNetTracksJoinTheNetTheyTouch) {
    SetOption("ImportNoNetAsCopper", 0);
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=0|NAME=GND",
                    "|RECORD=Pad|LAYER=TOP|X=0mil|Y=0mil|NAME=P|NET=0|XSIZE=60mil|YSIZE=60mil",
                    TrackFrom(-1, 0, 0, 500, 0), TrackFrom(-1, 500, 0, 500, 500),
                    // A piece that touches nothing stays a net of its own.
                    TrackFrom(-1, 2000, 0, 2500, 0)}),
              MerrowbyComplete);
    CNet* gnd = Net("GND");
    ASSERT_NE(gnd, nullptr);
    const auto tracks = TracksOf(gnd);
    ASSERT_EQ(tracks.size(), 2u);
    // Joining also ties the track to the node: its start is the pad itself, not a junction at the
    // same point.
    EXPECT_EQ(tracks[0]->start, Pads()[0]);
    EXPECT_EQ(NamelessNets(), 1);
    // A net whose tracks have moved to GND must be removed, not left behind empty.
    for (const auto& net : Items().Nets()) EXPECT_FALSE(IsEmptyNet(*net)) << net->GetName().str();
}

// No option is set, so this is the default: a track without a net joins nothing, even though it
// starts on a pad of GND, and makes no nameless net either.
TEST_F(Tidy, NoNetTracksAsCopperStayCopper) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=0|NAME=GND",
                    "|RECORD=Pad|LAYER=TOP|X=0mil|Y=0mil|NAME=P|NET=0|XSIZE=60mil|YSIZE=60mil",
                    TrackFrom(-1, 0, 0, 500, 0)}),
              MerrowbyComplete);
    EXPECT_TRUE(TracksOf(Net("GND")).empty());
    EXPECT_EQ(NamelessNets(), 0);
}

// The pad record has no NET. Its centre (1000mil,0) lies inside the track from 800mil to 1200mil,
// so the pad takes the track's net and the track becomes two, 800 to 1000 and 1000 to 1200.
TEST_F(Tidy, FreePadSplitsTheTrackThroughIt) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=5|NAME=N5",
                    "|RECORD=Component|ID=0|LAYER=TOP|X=1000mil|Y=0mil|PATTERN=R|SOURCEDESIGNATOR=R1",
                    "|RECORD=Pad|COMPONENT=0|LAYER=MULTILAYER|NAME=1|X=1000mil|Y=0mil|XSIZE=60mil|YSIZE=60mil"
                    "|HOLESIZE=30mil",
                    TrackFrom(5, 800, 0, 1200, 0)}),
              MerrowbyComplete);
    CNet* n5 = Net("N5");
    ASSERT_NE(n5, nullptr);
    POSITION pos = nullptr;
    CComponent* component = m_design->FirstComponent(pos);
    ASSERT_NE(component, nullptr);
    CPad* pad = component->FirstSymbolInstance()->Pads()[0];
    EXPECT_EQ(pad->GetNet(), n5);
    const auto tracks = TracksOf(n5);
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0]->end, pad);
    EXPECT_EQ(tracks[1]->start, pad);
    // Besides the node links, the shapes must be cut: the first ends and the second starts at the
    // pad's centre.
    EXPECT_EQ(tracks[0]->shape.GetSegment(tracks[0]->shape.LastPosn()).End(), CPoint(1000 * kMil, 0));
    EXPECT_EQ(tracks[1]->shape.StartPoint(), CPoint(1000 * kMil, 0));
    EXPECT_EQ(tracks[1]->shape.GetSegment(tracks[1]->shape.LastPosn()).End(), CPoint(1200 * kMil, 0));
}

// All four nodes lie inside the square of N3. Pad A and the via share its net and get attribute
// 26; pad B is on N4 and gets none.
TEST_F(Tidy, NodesUnderATemplateOfTheirNetAreMarked) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=3|NAME=N3", "|RECORD=Net|ID=4|NAME=N4",
                    "|RECORD=Pad|LAYER=TOP|X=100mil|Y=100mil|NAME=A|NET=3|XSIZE=60mil|YSIZE=60mil",
                    "|RECORD=Pad|LAYER=TOP|X=300mil|Y=100mil|NAME=B|NET=4|XSIZE=60mil|YSIZE=60mil",
                    "|RECORD=Pad|LAYER=BOTTOM|X=500mil|Y=100mil|NAME=C|NET=3|XSIZE=60mil|YSIZE=60mil",
                    "|RECORD=Via|NET=3|X=200mil|Y=200mil|DIAMETER=40mil|HOLESIZE=20mil", SquarePolygon(3)}),
              MerrowbyComplete);
    const auto pads = Pads();
    ASSERT_EQ(pads.size(), 3u);
    ASSERT_NE(pads[0]->FindAttribute(26), nullptr);
    EXPECT_EQ(pads[0]->FindAttribute(26)->value, "1");
    EXPECT_EQ(pads[1]->FindAttribute(26), nullptr);
    // A pad on another layer than the template's is not under it.
    EXPECT_EQ(pads[2]->FindAttribute(26), nullptr);
    ASSERT_EQ(Vias().size(), 1u);
    ASSERT_NE(Vias()[0]->FindAttribute(26), nullptr);
    // A via is marked as well, but with "0" where the pad has "1", so the value has to be checked
    // and not just the attribute's presence.
    EXPECT_EQ(Vias()[0]->FindAttribute(26)->value, "0");
}

// The same board is read twice, first with the default, which pours, and then with RepourTemplates
// set to 0.
TEST_F(Tidy, TemplatesAreRepouredUnlessTurnedOff) {
    const std::vector<std::string> board = {TwoLayerBoard(), "|RECORD=Net|ID=3|NAME=N3", "|RECORD=Net|ID=4|NAME=N4",
                                            "|RECORD=Pad|LAYER=TOP|X=300mil|Y=300mil|NAME=B|NET=4|XSIZE=60mil"
                                            "|YSIZE=60mil",
                                            SquarePolygon(3)};
    ASSERT_EQ(Read(board), MerrowbyComplete);
    ASSERT_EQ(Items().Templates().size(), 1u);
    const CTemplate& poured = *Items().Templates()[0];
    ASSERT_EQ(poured.coppers.size(), 1u);
    EXPECT_EQ(poured.coppers[0]->GetNet(), Net("N3"));
    // The pad at (300mil,300mil) belongs to N4 and stands inside the pour of N3, so the copper
    // must leave one hole round it.
    ASSERT_EQ(poured.coppers[0]->Cutouts().size(), 1u);
    EXPECT_TRUE(poured.coppers[0]->Cutouts()[0].Contains(CPoint(300 * kMil, 300 * kMil), false));

    SetOption("RepourTemplates", 0);
    ASSERT_EQ(Read(board), MerrowbyComplete);
    EXPECT_TRUE(Items().Templates()[0]->coppers.empty());
}

// RepourTemplates keeps its default here, so the missing copper is due to the layer alone.
TEST_F(Tidy, PlanesAreNotRepoured) {
    std::string polygon = SquarePolygon(3);
    // Replaces the eight characters of TOPLAYER. The board chains its layers 1, 39 and 32, and the
    // polygon's PLANE1 is expected to land on layer 39, named P1.
    polygon.replace(polygon.find("TOPLAYER"), 8, "PLANE1");
    ASSERT_EQ(Read({"|RECORD=Board|PLANE1NETNAME=N3|LAYER1NAME=Top|LAYER1NEXT=39|LAYER39NAME=P1|LAYER39PREV=1"
                    "|LAYER39NEXT=32|LAYER32NAME=Bot|LAYER32PREV=39",
                    "|RECORD=Net|ID=3|NAME=N3", polygon}),
              MerrowbyComplete);
    ASSERT_EQ(Items().Templates().size(), 1u);
    EXPECT_EQ(Items().Templates()[0]->layer, Layer("P1"));
    EXPECT_TRUE(Items().Templates()[0]->coppers.empty());
}

} // namespace
