// A real board in the JSON host form (a KiCad demo board, see data/README.md)
// written through the export driver: byte for byte as the golden file, and
// read back independently against the board file itself.

#include "padstranslator/tests/PcbBoardFixture.h"
#include "padstranslator/tests/PcbFileCheck.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

// Two tests take the same JSON board through ExportPcbDesign, into a scratch folder of their own.
// One compares the written bytes with a stored file. The other parses the JSON a second time,
// reads the written text with PcbFileCheck, and compares parts, pins per net, copper runs and
// decal counts, so its expectations come from the board data and not from an earlier output.
std::string BoardData(const std::string& name) {
    return std::string(TEST_DATA_DIR) + "/" + name;
}

std::string ExportBoard(const std::string& source, const ScratchFolder& folder) {
    return ExportSourceFile(ExportPcbDesign, source, folder / "board.asc");
}

TEST(PcbHostFile, TheDemoBoardIsWrittenAsTheGoldenFile) {
    ScratchFolder folder;
    EXPECT_EQ(ExportBoard(BoardData("ecc83_board.json"), folder), ScratchFolder::ReadFile(BoardData("ecc83_board.asc")));
}

TEST(PcbHostFile, EveryPartPinNetAndTrackOfTheBoardIsInTheFile) {
    ScratchFolder folder;
    const std::string text = WithoutCarriageReturns(ExportBoard(BoardData("ecc83_board.json"), folder));
    std::ifstream in(BoardData("ecc83_board.json"));
    const nlohmann::json board = nlohmann::json::parse(in);
    const PcbFileCheck check(text);

    const std::vector<std::string> parts = SectionLines(text, "*PART*");
    for (const auto& c : board["components"]) {
        const std::string name = c["name"];
        // The closing blank ends the decal name, so a head made for "SO8" does not match a part
        // written with "SO8#1#".
        const std::string head = name + " " + name + "@" + c["footprint"].get<std::string>() + " ";
        EXPECT_NE(std::find_if(parts.begin(), parts.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; }),
                  parts.end())
            << name;
    }
    std::map<std::string, std::set<std::string>> pinsByNet;
    // Pads without a net are left out here, as no signal lists them. Sets make the comparison
    // independent of the pin order in the file.
    for (const auto& p : board["pads"])
        if (p.contains("net")) pinsByNet[p["net"]].insert(p["component"].get<std::string>() + "." + p["name"].get<std::string>());
    for (const auto& [net, pins] : pinsByNet) {
        const CheckedSignal* s = check.Signal(net);
        ASSERT_NE(s, nullptr) << net;
        EXPECT_EQ(PcbFileCheck::Pins(*s), pins) << net;
        // A routed connection between two pins runs from the one to the other.
        for (const CheckedConnection& c : s->connections) {
            if (c.kind != 'R' || c.ends.size() != 2 || c.corners.empty()) continue;
            EXPECT_EQ(c.corners.back().layer, 31) << net;
        }
    }
    std::size_t tracks = 0, written = 0;
    // A track of n points has n - 1 runs: 4 points count 3. On the written side the last corner
    // lies on layer 31 and is not counted, so the numbers compare.
    for (const auto& t : board["tracks"]) tracks += t["points"].size() - 1;
    for (const CheckedSignal& s : check.signals)
        for (const CheckedConnection& c : s.connections)
            for (const CheckedCorner& k : c.corners)
                written += !k.arc && k.layer >= 1 && k.layer <= 30 ? 1 : 0;
    // A lower bound: fewer copper corners than runs would mean lost copper, while extra ones are
    // accepted.
    EXPECT_GE(written, tracks);
    for (const CheckedDecal& d : check.decals) {
        EXPECT_EQ(d.terminals, d.terminalRecords) << d.name;
        EXPECT_EQ(d.stacks, d.stackRecords) << d.name;
    }
    EXPECT_EQ(check.decals.size(), board["footprints"].size());
    EXPECT_TRUE(PcbFileCheck::PourPieceMismatches(text).empty());
    EXPECT_NE(text.find("*POUR*"), std::string::npos);
}

} // namespace
