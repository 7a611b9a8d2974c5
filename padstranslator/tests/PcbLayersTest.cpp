// Layer numbers of the PCB design file and the layer data of *MISC*.

#include "padstranslator/tests/PcbBoardFixture.h"

namespace {

// The LAYER blocks of *MISC* as "number name" per block.
std::vector<std::string> NumberedLayers(const std::string& text) {
    std::vector<std::string> out;
    const std::vector<std::string> lines = SectionLines(text, "*MISC*");
    // A block reads "LAYER 2", "{", "LAYER_NAME Inner1", so the name stands two lines down, after
    // the 11 characters of "LAYER_NAME "; this gives "2 Inner1". Stopping three lines before the
    // end keeps i + 2 in range. "LAYER DATA" starts with the same six characters and has to be
    // excluded by name.
    for (std::size_t i = 0; i + 3 < lines.size(); ++i)
        if (lines[i].rfind("LAYER ", 0) == 0 && lines[i] != "LAYER DATA")
            out.push_back(lines[i].substr(6) + " " + lines[i + 2].substr(11));
    return out;
}

void Store(CLayer* layer, int number) {
    // The number is stored as decimal text, the form in which the export finds it on the layer.
    layer->SetAttribute("(PadsLayerNumber)", 0, CString::Formatted("%d", number));
}

TEST(PcbLayers, NumbersByCaseOfStoredNumbers) {
    struct Case {
        const char* name;
        void (*store)(BoardBuilder&, std::vector<CLayer*>&);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"none stored: top 1, inner in order, bottom last, documentation after",
         [](BoardBuilder&, std::vector<CLayer*>&) {},
         {"1 Top", "2 Inner1", "3 Inner2", "4 Bottom", "5 Assembly", "6 \"Fab Notes\""}},
        {"all stored: kept with their gaps",
         [](BoardBuilder& b, std::vector<CLayer*>& docs) {
             Store(b.Copper(0), 1);
             Store(b.Copper(1), 2);
             Store(b.Copper(2), 3);
             Store(b.Copper(3), 4);
             Store(docs[0], 21);
             Store(docs[1], 26);
         },
         {"1 Top", "2 Inner1", "3 Inner2", "4 Bottom", "21 Assembly", "26 \"Fab Notes\""}},
        {"routing stored, documentation not: free numbers from the layer count",
         [](BoardBuilder& b, std::vector<CLayer*>&) {
             // Copper takes 1, 2, 5 and 6. The search for documentation numbers starts at the
             // layer count, 4: Assembly gets 4, then 5 and 6 are taken and Fab Notes gets 7.
             // Number 3 stays unused, as it lies below the start.
             Store(b.Copper(0), 1);
             Store(b.Copper(1), 2);
             Store(b.Copper(2), 5);
             Store(b.Copper(3), 6);
         },
         {"1 Top", "2 Inner1", "5 Inner2", "6 Bottom", "4 Assembly", "7 \"Fab Notes\""}},
        {"one routing layer without a number: all afresh",
         [](BoardBuilder& b, std::vector<CLayer*>& docs) {
             // One stored number among four copper layers is not enough, so the 7 is dropped, and
             // with it the 21 of Assembly, which becomes 5.
             Store(b.Copper(0), 7);
             Store(docs[0], 21);
         },
         {"1 Top", "2 Inner1", "3 Inner2", "4 Bottom", "5 Assembly", "6 \"Fab Notes\""}},
    };
    for (const Case& c : cases) {
        BoardBuilder b;
        b.CopperLayers(4);
        // A braced list is evaluated from left to right, so Assembly is made before Fab Notes and
        // docs[0] and docs[1] match the names the cases expect.
        std::vector<CLayer*> docs{b.OtherLayer("Assembly", "Assembly", 0), b.OtherLayer("Fab Notes", "Notes", 5)};
        // The numbers have to be on the layers before the board is written.
        c.store(b, docs);
        const std::string text = WriteBoard(b.Design());
        EXPECT_EQ(NumberedLayers(text), c.expected) << c.name;
        // The maximum counts the copper layers: it stays 4 even where a documentation layer is
        // numbered 26.
        EXPECT_NE(text.find("MAXIMUMLAYER   4\n"), std::string::npos) << c.name;
    }
}

TEST(PcbLayers, LayerDataNamesSilkScreensAndAssociatedLayers) {
    BoardBuilder b;
    b.CopperLayers(2);
    // The bias of the top layer turns into ROUTING_DIRECTION HORIZONTAL; the bottom layer, left as
    // built, gives NO_PREFERENCE.
    b.Top()->bias = 1;
    b.Copper(1)->netName = "GND";
    // The last argument is the index of the copper layer it belongs to, from 0: Silk Top with 0 is
    // named in the block of LAYER 1, Silk Bottom with 1 in that of LAYER 2. Silk screens have a
    // keyword of their own there, while the paste layer goes under ASSOCIATED_LAYER.
    b.OtherLayer("Silk Top", "Silk Screen", 0);
    b.OtherLayer("Paste Top", "Paste", 0);
    b.OtherLayer("Silk Bottom", "Silk Screen", 1);
    EXPECT_EQ(JoinLines(SectionLines(WriteBoard(b.Design()), "*MISC*")),
              "\nLAYER DATA\n{\n"
              "LAYER 1\n{\nLAYER_NAME Top\nLAYER_TYPE ROUTING\nROUTING_DIRECTION HORIZONTAL\n"
              "ASSOCIATED_SILK_SCREEN \"Silk Top\"\nASSOCIATED_LAYER \"Paste Top\"\n}\n"
              "LAYER 2\n{\nLAYER_NAME Bottom\nLAYER_TYPE ROUTING\nNET GND\nROUTING_DIRECTION NO_PREFERENCE\n"
              "ASSOCIATED_SILK_SCREEN \"Silk Bottom\"\n}\n"
              "LAYER 3\n{\nLAYER_NAME \"Silk Top\"\nLAYER_TYPE SILK_SCREEN\n}\n"
              "LAYER 4\n{\nLAYER_NAME \"Paste Top\"\nLAYER_TYPE Paste\n}\n"
              "LAYER 5\n{\nLAYER_NAME \"Silk Bottom\"\nLAYER_TYPE SILK_SCREEN\n}\n}\n");
}

TEST(PcbLayers, WithoutSilkScreenTypesEveryLayerIsDescribedByItsType) {
    BoardBuilder b;
    b.CopperLayers(2);
    // This type is not the "Silk Screen" of the test above, so the layer is associated by the
    // general keyword and its type is written as it stands, in quotes because of the blank.
    b.OtherLayer("Legend", "Legend Print", 0);
    const std::string misc = JoinLines(SectionLines(WriteBoard(b.Design()), "*MISC*"));
    EXPECT_EQ(misc.find("ASSOCIATED_SILK_SCREEN"), std::string::npos);
    EXPECT_NE(misc.find("ASSOCIATED_LAYER Legend\n"), std::string::npos);
    EXPECT_NE(misc.find("LAYER_NAME Legend\nLAYER_TYPE \"Legend Print\"\n"), std::string::npos);
}

} // namespace
