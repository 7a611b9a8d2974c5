// Parts made from footprints, variant parts, component names and the
// placing, turning and mirroring of components.
#include "PcbReadFixture.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbolInstance.h"

#include <string>

namespace {

// Component id stands at X = id * 1000 mil, which keeps the components apart. The extra fields
// must bring their own leading "|".
std::string Component(int id, const char* pattern, const char* extra = "") {
    return std::string("|RECORD=Component|ID=") + std::to_string(id) + "|LAYER=TOP|X=" + std::to_string(id * 1000) +
           "mil|Y=0mil|PATTERN=" + pattern + extra;
}

// The x given is the offset from the component, while the record holds board coordinates:
// component 1 with x = 50 gives 1050 mil.
std::string Pad(int component, const char* name, int x) {
    return std::string("|RECORD=Pad|COMPONENT=") + std::to_string(component) + "|LAYER=MULTILAYER|NAME=" + name +
           "|X=" + std::to_string(component * 1000 + x) + "mil|Y=0mil|XSIZE=60mil|YSIZE=60mil|HOLESIZE=30mil";
}

// The component gets its name from this text record, not from its own record, so a test that looks
// a component up by name needs one.
std::string RaisedDesignator(int component, const char* name) {
    return std::string("|RECORD=Text|COMPONENT=") + std::to_string(component) +
           "|LAYER=TOPOVERLAY|X=0mil|Y=100mil|TEXT=" + name + "|HEIGHT=60mil|WIDTH=6mil|DESIGNATOR=TRUE";
}

// Pairs of pin number and pin name in the order of the part's body. The tests compare the whole
// list, so a changed order fails too.
std::vector<std::pair<std::string, std::string>> Pins(const CPart* part) {
    std::vector<std::pair<std::string, std::string>> pins;
    for (const auto& p : part->GetBody()->Pins()) pins.emplace_back(p->GetPcbPin().str(), p->GetName().str());
    return pins;
}

using Placement = PcbRead;

// The Component record has no SOURCELIBREFERENCE, so the part takes the name of the pattern and
// gets one pin for each of its two pads.
TEST_F(Placement, APartIsMadeFromTheFootprintWhenTheFileNamesNone) {
    ASSERT_EQ(Read({TwoLayerBoard(), Component(0, "SO8"), Pad(0, "1", 0), Pad(0, "2", 50), RaisedDesignator(0, "U1")}),
              MerrowbyComplete);
    const CPart* part = m_design->FindPart("SO8");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetPinCount(), 2);
    EXPECT_TRUE(part->FindFootprint("SO8"));
    EXPECT_EQ(Pins(part), (std::vector<std::pair<std::string, std::string>>{{"1", "1"}, {"2", "2"}}));
    EXPECT_EQ(m_design->FindComponent("U1")->GetPart(), part);
}

// U1 makes part P with pins 1 and 2. U2 asks for P too, but its footprint has pads A and B, so a
// variant P__1 is made; U3 has the same footprint as U2 and must find that variant instead of
// making P__2.
TEST_F(Placement, AVariantPartIsMadeOnceAndReused) {
    ASSERT_EQ(Read({TwoLayerBoard(), Component(0, "F1", "|SOURCELIBREFERENCE=P"), Pad(0, "1", 0), Pad(0, "2", 50),
                    RaisedDesignator(0, "U1"), Component(1, "F2", "|SOURCELIBREFERENCE=P"), Pad(1, "A", 0), Pad(1, "B", 50),
                    RaisedDesignator(1, "U2"), Component(2, "F2", "|SOURCELIBREFERENCE=P"), Pad(2, "A", 0),
                    Pad(2, "B", 50), RaisedDesignator(2, "U3")}),
              MerrowbyComplete);
    const CPart* variant = m_design->FindPart("P__1");
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(m_design->FindPart("P__2"), nullptr);
    EXPECT_EQ(m_design->FindComponent("U2")->GetPart(), variant);
    EXPECT_EQ(m_design->FindComponent("U3")->GetPart(), variant);
    // The pads have no numeric names, so the pins are numbered from 1 and the pad names become pin
    // names.
    EXPECT_EQ(Pins(variant), (std::vector<std::pair<std::string, std::string>>{{"1", "A"}, {"2", "B"}}));
    const auto warnings = MessagesOf(21658);
    // One warning each for U2 and U3: reusing the variant is reported just as making it is.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0]->text, "Component \"U2\" now uses renamed part \"P__1\"");
}

// Components 0 and 1 end up without a name and are counted as Unnamed1 and Unnamed2. Components 2
// and 3 both claim R1; one keeps it and the other becomes DuplicateName1.
TEST_F(Placement, ComponentsWithoutOrWithTakenNamesAreNamedAnew) {
    // Component 1's designator comes as a code list without TEXT: no name.
    ASSERT_EQ(Read({TwoLayerBoard(), Component(0, "A"), Component(1, "A"),
                    "|RECORD=Text|COMPONENT=1|LAYER=TOPOVERLAY|X=0|Y=0|WIDESTRING=82,49|HEIGHT=60mil|DESIGNATOR=TRUE",
                    Component(2, "A"), RaisedDesignator(2, "R1"), Component(3, "A"), RaisedDesignator(3, "R1")}),
              MerrowbyComplete);
    EXPECT_NE(m_design->FindComponent("Unnamed1"), nullptr);
    EXPECT_NE(m_design->FindComponent("Unnamed2"), nullptr);
    EXPECT_NE(m_design->FindComponent("R1"), nullptr);
    EXPECT_NE(m_design->FindComponent("DuplicateName1"), nullptr);
    const auto warnings = MessagesOf(21613);
    // Only the taken name raises this warning; the two components without a name do not.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0]->text, "Component \"R1\" already exists in design. Renamed as \"DuplicateName1\".");
}

// Numeric pads keep their numbers and the two pads called A go on from the largest, 2, as pins 3
// and 4. Pin names must differ within a part, so the second A is lengthened to AA.
TEST_F(Placement, APinNameThatClashesIsSteppedOn) {
    ASSERT_EQ(Read({TwoLayerBoard(), Component(0, "J"), Pad(0, "1", 0), Pad(0, "2", 50), Pad(0, "A", 100),
                    Pad(0, "A", 150), RaisedDesignator(0, "J1")}),
              MerrowbyComplete);
    const CPart* part = m_design->FindPart("J");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(Pins(part),
              (std::vector<std::pair<std::string, std::string>>{{"1", "1"}, {"2", "2"}, {"3", "A"}, {"4", "AA"}}));
}

// The two pads lie at offsets of (100, 40) and (-50, -100) mil from the component. Neither offset
// mirrors or turns into the other, so a wrong angle or a missing mirroring would move them
// visibly.
TEST_F(Placement, BottomSideComponentsAreTurnedTwiceAndMirroredOntoTheirPads) {
    ASSERT_EQ(Read({TwoLayerBoard(),
                    "|RECORD=Component|ID=0|LAYER=BOTTOM|X=1000mil|Y=1000mil|PATTERN=Q|ROTATION=30",
                    "|RECORD=Pad|COMPONENT=0|LAYER=BOTTOMLAYER|NAME=1|X=1100mil|Y=1040mil|XSIZE=20mil|YSIZE=40mil",
                    "|RECORD=Pad|COMPONENT=0|LAYER=BOTTOMLAYER|NAME=2|X=950mil|Y=900mil|XSIZE=20mil|YSIZE=40mil",
                    RaisedDesignator(0, "Q1")}),
              MerrowbyComplete);
    const CSymbolInstance* instance = m_design->FindComponent("Q1")->FirstSymbolInstance();
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(instance->IsPlaced());
    EXPECT_TRUE(instance->IsMirrored());
    EXPECT_EQ(instance->GetPosition(), CPoint(1000 * kMil, 1000 * kMil));
    // 30, then 180 more, then turned over: -210 is 150 degrees.
    EXPECT_EQ(instance->GetRotation(), 15000000);
    const std::vector<CPad*> pads = instance->Pads();
    ASSERT_EQ(pads.size(), 2u);
    // Turning by 30 degrees gives coordinates that are not whole units, so each axis may be off by
    // up to 2 units, less than a thousandth of a mil.
    auto near = [](const CPoint& a, const CPoint& b) { return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2; };
    // The instance's pads hold positions within the footprint; ToBoard applies the placement and
    // must lead back to the coordinates in the file.
    EXPECT_TRUE(near(instance->ToBoard(pads[0]->GetPosition()), CPoint(1100 * kMil, 1040 * kMil)));
    EXPECT_TRUE(near(instance->ToBoard(pads[1]->GetPosition()), CPoint(950 * kMil, 900 * kMil)));
}

// NAMEON=FALSE only hides the name label: its position is still there, with displayed off. The
// name is looked up by number, the comment by its attribute name.
TEST_F(Placement, NameAndCommentLabelsFollowTheVisibleFlags) {
    ASSERT_EQ(Read({TwoLayerBoard(), Component(0, "C0805", "|NAMEON=FALSE|COMMENTON=TRUE|SOURCELIBREFERENCE=CAP"),
                    Pad(0, "1", 0), RaisedDesignator(0, "C1"),
                    "|RECORD=Text|COMPONENT=0|LAYER=TOPOVERLAY|X=0mil|Y=-100mil|TEXT=100nF|HEIGHT=60mil|WIDTH=6mil"
                    "|COMMENT=TRUE"}),
              MerrowbyComplete);
    CSymbolInstance* instance = m_design->FindComponent("C1")->FirstSymbolInstance();
    ASSERT_NE(instance, nullptr);
    const CValuePosition* name = instance->ValuePositions().FindValuePosition(1);
    const CValuePosition* comment = instance->ValuePositions().FindValuePosition(CString("Comment"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(comment, nullptr);
    EXPECT_FALSE(name->displayed);
    EXPECT_TRUE(comment->displayed);
    CString value;
    // The comment's text is stored on the part CAP, not on the component, while its label belongs
    // to the placed instance.
    EXPECT_TRUE(m_design->FindPart("CAP")->GetAttributeValue("Comment", value));
    EXPECT_EQ(value, "100nF");
}

// Net ID 0 is an ordinary ID here and must not be taken for "no net".
TEST_F(Placement, PadsOfPlacedComponentsJoinTheirNetsInPhaseTwo) {
    // Phase 1 reads the pad into the footprint, Phase 2 the same record's net.
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=0|NAME=GND", Component(0, "T"), Pad(0, "A", 0) + "|NET=0",
                    RaisedDesignator(0, "T1")}),
              MerrowbyComplete);
    const CSymbolInstance* instance = m_design->FindComponent("T1")->FirstSymbolInstance();
    ASSERT_EQ(instance->Pads().size(), 1u);
    // Asserted before the name is read, since a pad whose net was not joined has a null net.
    ASSERT_NE(instance->Pads()[0]->GetNet(), nullptr);
    EXPECT_EQ(instance->Pads()[0]->GetNet()->GetName(), "GND");
}

// The record has neither PATTERN nor SOURCELIBREFERENCE, so no part can be found or made. The
// message gives the name X1, so the designator must have been read by then.
TEST_F(Placement, AComponentWithoutPartOrFootprintStopsThePhase) {
    EXPECT_NE(Read({TwoLayerBoard(), "|RECORD=Component|ID=0|LAYER=TOP|X=0|Y=0", RaisedDesignator(0, "X1")}),
              MerrowbyComplete);
    const auto errors = MessagesOf(21607);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->text, "Component X1 has no part information.");
}

} // namespace
