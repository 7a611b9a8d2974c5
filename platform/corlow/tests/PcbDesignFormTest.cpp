/*
 * Reads PCB designs from JSON text into a CDesign and checks the items made, the way tracks are
 * joined to pads and vias, and the text written back. Text goes through CHostJsonDocument, which
 * keeps the lines for error messages, and then through PcbDesignForm::Read, which fills the
 * design. The main test reads a small board, looks at its items, writes it to a temporary file and
 * reads that into a second design for comparison. The other test feeds short broken texts and
 * compares the whole error message with its file name and line.
 */
#include "platform/corlow/PcbDesignForm.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// A small two-layer board: a through-hole pad and a surface pad joined by a
// track with an arc, a via, a zone and a pair.
const char* const kBoard = R"({
  "layers": [{"name": "Top"}, {"name": "Inner"}, {"name": "Bottom"}],
  "classes": {"Power": {"clearance": 30, "track": 50}, "Diff": {"clearance": 10, "pair_gap": 12, "pair_width": 20}},
  "nets": [{"name": "GND", "class": "Power"}, {"name": "D+", "class": "Diff"}, {"name": "D-", "class": "Diff"}],
  "pads": [
    {"component": "J1", "name": "1", "at": [0, 0], "kind": 1, "size": [1000, 1000], "drill": 500, "net": "GND"},
    {"component": "U1", "name": "2", "at": [10000, 0], "kind": 3, "size": [600, 1200], "rotation": 9000000,
     "offset": [100, 0], "layers": ["Top"], "net": "GND"},
    {"component": "U1", "name": "3", "at": [20000, 0], "kind": 0, "size": [400, 400], "layers": ["Bottom"],
     "outline": {"points": [[-200, -200], [200, -200], [0, 300]]}}
  ],
  "vias": [{"at": [5000, 5000], "size": 600, "drill": 300, "layers": ["Top", "Inner"], "net": "GND"}],
  "tracks": [
    {"points": [[0, 0], [5000, 0], [5000, 5000]], "sweeps": [0, 9000000], "width": 250, "layer": "Top", "net": "GND"},
    {"points": [[5000, 5000], [10000, 300]], "width": 250, "layer": "Top", "net": "GND"},
    {"points": [[0, -5000], [8000, -5000]], "width": 100, "layer": "Bottom", "net": "D+"}
  ],
  "zones": [{"layer": "Bottom", "net": "GND", "thermal_gap": 200, "spoke_width": 150, "clearance": 250,
             "outline": {"points": [[-3000, -3000], [3000, -3000], [3000, 3000], [-3000, 3000]]},
             "filled": [{"points": [[-2900, -2900], [2900, -2900], [2900, 2900], [-2900, 2900]],
                         "cutouts": [{"points": [[-700, -700], [-700, 700], [700, 700], [700, -700]]}]}]}],
  "pairs": [{"nets": ["D+", "D-"], "gap": 12}]
})";

// The expected value is built by position, so the order of the fields is part of the test: {3, 2,
// 3, 3, 1, 2, 3, 1, 1} means three layers, two classes, three nets and so on. A new field belongs
// at the end, or that list must change with it.
struct Counts {
    std::size_t layers = 0, classes = 0, nets = 0, pads = 0, vias = 0, junctions = 0, tracks = 0, zones = 0, pairs = 0;
    // The defaulted comparison covers each field, so one added later is compared without further
    // work.
    bool operator==(const Counts&) const = default;
};

Counts CountOf(CDesign& design) {
    CPcbItems& items = design.PcbItems();
    Counts c;
    c.layers = items.Layers().size();
    c.classes = items.NetClasses().size();
    c.nets = items.Nets().size();
    // Pads, vias and junctions share one list of nodes, so the dynamic type tells them apart. Each
    // comparison adds 1 or 0 to its count.
    for (const auto& n : items.Nodes()) {
        c.pads += dynamic_cast<CPad*>(n.get()) != nullptr;
        c.vias += dynamic_cast<CVia*>(n.get()) != nullptr;
        c.junctions += dynamic_cast<CJunction*>(n.get()) != nullptr;
    }
    c.tracks = items.Tracks().size();
    // A zone of the file becomes a template in the design, so templates are what is counted here.
    c.zones = items.Templates().size();
    c.pairs = items.DifferentialPairs().size();
    return c;
}

// The && stops at a failed parse, so error then holds the parser's message and the design is not
// touched. The name "board.json" is just the label that messages begin with; no such file is
// opened.
bool ReadText(const std::string& text, CDesign& design, std::string& error) {
    CHostJsonDocument document;
    return document.Parse(text, "board.json", error) && PcbDesignForm::Read(document, design, error);
}

TEST(PcbDesignForm, ReadsJoinsAndWritesBackWithItsCounts) {
    CDesign design;
    std::string error;
    ASSERT_TRUE(ReadText(kBoard, design, error)) << error;
    const Counts read = CountOf(design);
    // The track ends at the pads' centres, at the via and inside the second
    // pad (300 above its centre, within its turned outline); the D+
    // track's two free ends get junctions.
    EXPECT_EQ(read, (Counts{3, 2, 3, 3, 1, 2, 3, 1, 1}));

    CPcbItems& items = design.PcbItems();
    const CTrack& first = *items.Tracks()[0];
    const CTrack& second = *items.Tracks()[1];
    EXPECT_TRUE(dynamic_cast<CPad*>(first.start));
    EXPECT_TRUE(dynamic_cast<CVia*>(first.end));
    // Both tracks must hold the same via object. Two nodes at the same place would look joined but
    // would not connect the tracks.
    EXPECT_EQ(second.start, first.end);
    // The track ends at (10000, 300) while the pad stands at (10000, 0), so the join has to test
    // the pad's outline and not only its centre.
    EXPECT_TRUE(dynamic_cast<CPad*>(second.end));
    // Three points make two segments. The sweeps are given per segment: 0 is the straight one and
    // 9000000 bends the second.
    EXPECT_EQ(first.shape.CountSegments(), 2);
    EXPECT_EQ(first.net->GetName(), CString("GND"));
    // Pad styles: one per geometry; the turned rectangle's outline is placed
    // with its offset turned too.
    const CPad* turned = dynamic_cast<CPad*>(second.end);
    // The turn carries the offset (100, 0) to (0, 100), so the outline is centred on (10000, 100).
    // The box then runs from 9700 to 10300 in x and from -500 to 700 in y.
    EXPECT_EQ(turned->GetShape(nullptr, false)->Box(), CBox(10000 - 300, 100 - 600, 10000 + 300, 100 + 600));
    EXPECT_EQ(turned->GetLayer()->GetName(), CString("Top"));
    // Classes keep the order of the file: Power comes first, although Diff would lead if they were
    // sorted by name.
    EXPECT_EQ(items.NetClasses()[0]->track, 50);
    // The pad's side has no class here, so the result is the clearance of 30 that the file gives
    // for Power. Reading a class must therefore also fill the spacing rules.
    EXPECT_EQ(items.SpacingRules().GetSpacing(kTrackItem, items.NetClasses()[0].get(), kPadItem, nullptr, 1, {}, {}), 30);
    // The blind via shows no land below its span.
    const CVia* via = dynamic_cast<CVia*>(first.end);
    // The via's span is Top to Inner, so Bottom lies outside it, and the land is reported for
    // Inner but not for Bottom.
    EXPECT_TRUE(via->IsLandShown(items.FindLayer("Inner"), true));
    EXPECT_FALSE(via->IsLandShown(items.FindLayer("Bottom"), true));
    EXPECT_EQ(items.Templates()[0]->filled[0].CountCutouts(), 1);

    // Written and read again: the same counts and the same text.
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "pcb_design_form.json";
    ASSERT_TRUE(PcbDesignForm::WriteFile(path.string(), design, error)) << error;
    CDesign again;
    // A second, empty design is used, so that its items can come from the written file alone.
    ASSERT_TRUE(PcbDesignForm::ReadFile(path.string(), again, error)) << error;
    EXPECT_EQ(CountOf(again), read);
    // Equal counts could hide changed values, so the full texts are compared too. This needs Write
    // to give items in a stable order.
    EXPECT_EQ(PcbDesignForm::Write(again).dump(), PcbDesignForm::Write(design).dump());
    std::filesystem::remove(path);
}

TEST(PcbDesignForm, RefusesBrokenFilesNamingTheLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    } const cases[] = {
        {"no layers", "{\"nets\": []}", "board.json:1: a PCB design needs \"layers\""},
        {"unknown key", "{\"layers\": [{\"name\": \"T\"}],\n \"vias\": [],\n \"wires\": []}",
         "board.json:3: unknown key \"wires\" in a PCB design"},
        {"unknown layer", "{\"layers\": [{\"name\": \"T\"}],\n\"tracks\": [{\"points\": [[0, 0], [1, 1]], \"width\": 5,\n"
                          " \"layer\": \"B\"}]}",
         "board.json:3: no copper layer \"B\""},
        {"unknown net", "{\"layers\": [{\"name\": \"T\"}],\n\"pads\": [{\"at\": [0, 0], \"kind\": 1, \"size\": [5, 5],\n"
                        "\"net\": \"X\"}]}",
         "board.json:3: no net \"X\""},
        {"free pad without outline", "{\"layers\": [{\"name\": \"T\"}],\n\"pads\": [\n{\"at\": [0, 0], \"kind\": 0, "
                                     "\"size\": [5, 5]}]}",
         "board.json:3: a pad of kind 0 needs its \"outline\""},
        {"track of one point", "{\"layers\": [{\"name\": \"T\"}],\n\"tracks\": [{\"points\": [[0, 0]],\n \"width\": 5}]}",
         "board.json:2: a track needs two or more \"points\""},
        {"sweeps that do not fit", "{\"layers\": [{\"name\": \"T\"}],\n\"tracks\": [{\"points\": [[0, 0], [9, 0]],\n"
                                   "\"sweeps\": [0, 0], \"width\": 5, \"layer\": \"T\"}]}",
         "board.json:3: \"sweeps\" must hold one value per segment (1)"},
        {"duplicate net", "{\"layers\": [{\"name\": \"T\"}],\n\"nets\": [{\"name\": \"A\"},\n{\"name\": \"A\"}]}",
         "board.json:3: net names must be unique and not empty"},
        {"a pad on two of three layers",
         "{\"layers\": [{\"name\": \"T\"}, {\"name\": \"I\"}, {\"name\": \"B\"}],\n\"pads\": [{\"at\": [0, 0], \"kind\": 1, "
         "\"size\": [5, 5],\n\"layers\": [\"T\", \"B\"]}]}",
         "board.json:3: a pad stands on one copper layer or on all of them"},
        {"a length out of range", "{\"layers\": [{\"name\": \"T\"}],\n\"vias\": [{\"at\": [0, 0],\n\"size\": -5}]}",
         "board.json:3: size -5 is out of range (1 to 2147483647)"},
        {"a pair of one net", "{\"layers\": [{\"name\": \"T\"}], \"nets\": [{\"name\": \"A\"}],\n\"pairs\": [{\"nets\": "
                              "[\"A\", \"A\"], \"gap\": 3}]}",
         "board.json:2: a pair needs two different nets"},
    };
    for (const Case& c : cases) {
        CDesign design;
        std::string error;
        EXPECT_FALSE(ReadText(c.text, design, error)) << c.name;
        EXPECT_EQ(error, c.message) << c.name;
    }
    CDesign design;
    std::string error;
    // The path must appear in the message, but the rest of the text is left open, as the reason
    // given for a failed open can differ between systems.
    EXPECT_FALSE(PcbDesignForm::ReadFile("/nonexistent/board.json", design, error));
    EXPECT_NE(error.find("/nonexistent/board.json"), std::string::npos);
}

} // namespace
