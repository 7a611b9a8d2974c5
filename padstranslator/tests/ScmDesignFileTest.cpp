// A small sheet in the JSON host form (two gates of one part, a
// schematic-only connector, a bus, a block with its ports and a block
// port) written through the export driver: byte for byte as the golden
// file, and read back independently against the host file itself.

#include "padstranslator/tests/ScmFileCheck.h"
#include "padstranslator/tests/ScmSheetFixture.h"

#include <filesystem>
#include <fstream>

namespace {

std::string ScmData(const std::string& name) {
    return std::string(TEST_DATA_DIR) + "/" + name;
}

std::string ExportScmSheet(const std::string& source, const ScratchFolder& folder) {
    return ExportSourceFile(ExportScmDesign, source, folder / "sheet.txt");
}

// "U1-A.3" and "U1.3" alike as "U1.3": the component and its pin.
std::string ComponentPin(const std::string& ref) {
    const std::size_t dot = ref.rfind('.'), dash = ref.rfind('-', dot);
    if (dot == std::string::npos || dash == std::string::npos || dash + 1 == dot) return ref;
    for (std::size_t i = dash + 1; i < dot; ++i)
        if (ref[i] < 'A' || ref[i] > 'Z') return ref;
    return ref.substr(0, dash) + ref.substr(dot);
}

// The host's name of the item a wire end of the file names: "U1.3" for a
// part's pin (the part name without its gate letters), "J1.1" for a pin of
// a schematic-only symbol (found by its placement), "block:AMP.2" for a
// block's port, "port:VOUT" for a block port; empty for junctions and bus
// terminals, which are no pins.
std::string HostPin(const ScmFileCheck& check, const nlohmann::json& sheet, const std::string& end) {
    if (check.tieDots.count(end)) return {};
    if (auto it = check.offPage.find(end); it != check.offPage.end()) {
        const auto& f = it->second.fields;
        return f.size() == 9 && f[2] == "$ZEZOZU_SCM_ONLY" ? "port:" + f[8] : std::string();
    }
    const std::size_t dot = end.rfind('.');
    const std::string owner = end.substr(0, dot), pin = end.substr(dot + 1);
    if (auto it = check.offPage.find(owner); it != check.offPage.end()) {
        const auto& f = it->second.fields;
        for (const auto& c : sheet["components"])
            for (const auto& i : c["instances"])
                if (i.contains("at") && std::to_string(i["at"][0].get<long long>()) == f[3] &&
                    std::to_string(i["at"][1].get<long long>()) == f[4])
                    return c["name"].get<std::string>() + "." + pin;
        return "?" + end;
    }
    for (const auto& b : sheet.value("blocks", nlohmann::json::array()))
        if (b["name"] == owner)
            for (std::size_t p = 0; p < b["ports"].size(); ++p)
                if (b["ports"][p]["name"] == pin) return "block:" + owner + "." + std::to_string(p + 1);
    return ComponentPin(end);
}

// The pins each net's wires join, as the host file names them.
std::map<std::string, std::set<std::string>> HostWiredPins(const nlohmann::json& sheet) {
    std::map<std::string, std::set<std::string>> pins;
    for (const auto& w : sheet["wires"])
        for (const char* end : {"from", "to"}) {
            const std::string ref = w[end];
            if (ref.rfind("junction:", 0) == 0 || ref.rfind("terminal:", 0) == 0) continue;
            pins[w["net"]].insert(ComponentPin(ref));
        }
    return pins;
}

void ExpectWiresJoinTheHostPins(const std::string& host, const std::string& written) {
    std::ifstream in(host);
    const nlohmann::json sheet = nlohmann::json::parse(in)["schematicDesign"];
    const ScmFileCheck check(written);
    EXPECT_TRUE(check.problems.empty()) << check.problems.front();
    std::map<std::string, std::set<std::string>> filePins;
    for (const auto& [net, wires] : check.signals) {
        filePins[net];
        for (const ScmCheckedWire& w : wires)
            for (const std::string& end : {w.from, w.to})
                if (const std::string pin = HostPin(check, sheet, end); !pin.empty()) filePins[net].insert(pin);
    }
    for (const auto& [net, pins] : HostWiredPins(sheet)) EXPECT_EQ(filePins[net], pins) << net;
    for (const auto& [net, pins] : filePins) {
        if (!pins.empty()) {
            EXPECT_EQ(HostWiredPins(sheet)[net], pins) << net;
        }
    }
    EXPECT_EQ(check.signals.size(), sheet["nets"].size());
}

TEST(ScmDesignFile, TheSmallSheetIsWrittenAsTheGoldenFile) {
    ScratchFolder folder;
    EXPECT_EQ(ExportScmSheet(ScmData("two_gates.json"), folder), ScratchFolder::ReadFile(ScmData("two_gates.txt")));
}

TEST(ScmDesignFile, TheWiresOfEachSignalJoinThePinsOfItsNet) {
    ScratchFolder folder;
    ExpectWiresJoinTheHostPins(ScmData("two_gates.json"),
                               WithoutCarriageReturns(ExportScmSheet(ScmData("two_gates.json"), folder)));
}

TEST(ScmDesignFile, TheWiresOfRealSheetsJoinThePinsOfTheirNets) {
    ScratchFolder folder;
    for (const char* sheet : {"ecc83_sheet.json", "ampli_ht_sheet.json"}) {
        SCOPED_TRACE(sheet);
        ExpectWiresJoinTheHostPins(ScmData(sheet), WithoutCarriageReturns(ExportScmSheet(ScmData(sheet), folder)));
    }
}

TEST(ScmDesignFile, EachOutputFileNumbersItsSheetFromOne) {
    // One export object writing two files (a batch): each is sheet 1 of a
    // file of one sheet.
    ScratchFolder folder;
    ReportedMessages messages;
    CExportPads exporter;
    exporter.SetSource(ExportScmDesign, CString(ScmData("two_gates.json")), false);
    for (const char* name : {"first.txt", "second.txt"}) {
        ASSERT_EQ(exporter.Start(CString(folder / name), nullptr), 2);
        const std::vector<std::string> lines =
            scmtest::Lines(WithoutCarriageReturns(ScratchFolder::ReadFile(folder / name)));
        EXPECT_NE(std::find(lines.begin(), lines.end(), "*SHT* 1 two_gates.json"), lines.end()) << name;
        EXPECT_NE(std::find(lines.begin(), lines.end(), "ZEZOZU_SINGLE_SHEET"), lines.end()) << name;
    }
}

TEST(ScmDesignFile, AMissingSourceIsReportedWithItsName) {
    ScratchFolder folder;
    ReportedMessages messages;
    CExportPads exporter;
    exporter.SetSource(ExportScmDesign, CString(folder / "none.json"), false);
    EXPECT_EQ(exporter.Start(CString(folder / "out.txt"), nullptr), 0);
    ASSERT_EQ(messages.All().size(), 1u);
    EXPECT_NE(messages.All().front().text.str().find("none.json"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.txt"));
}

} // namespace
