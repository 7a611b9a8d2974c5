#include "router/designfile/RuleSetFile.h"

#include "router/board/ClearanceTable.h"
#include "router/board/RuleBook.h"
#include "router/designfile/BoardReadTarget.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/DesignTextFile.h"
#include "router/designfile/records/Padstacks.h"
#include "router/designfile/records/PartLibrary.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <sstream>

namespace marrowick::designfile {
namespace {

// A two-layer board in um at resolution 10 with a default width of 25 um,
// a default clearance of 20 um and one more class pair.
constexpr std::string_view DESIGN = "(pcb \"my board\" (resolution um 10)\n"
                                    "(structure (layer Top (type signal)) (layer Bottom (type signal))\n"
                                    " (boundary (rect pcb 0 0 10000 10000))\n"
                                    " (rule (width 25) (clearance 20) (clearance 50 (type smd_smd)))))\n";

struct RulesBoard {
    BoardReadTarget target;

    RulesBoard() {
        geometry::DiagnosticsCapture capture;
        DesignScanner scanner(DESIGN, "board.dsn");
        EXPECT_EQ(DesignTextFile::read(scanner, target), DesignReadResult::READ_OK);
    }
    board::RouterBoard& board() const { return *target.board(); }
    board::RuleBook& rules() const { return board().rules(); }
    std::int32_t clearance(int a, int b, int layer) const {
        return rules().clearanceTable().getValue(a, b, layer);
    }

    // Reads the text as a rule set file; the messages in `messages`.
    bool read(std::string_view text, std::string_view designName, std::vector<std::string>* messages = nullptr) {
        geometry::DiagnosticsCapture capture;
        DesignScanner scanner(text, "board.rules");
        const bool ok = RuleSetFile::read(scanner, designName, board(), target.routingJobSettings());
        if (messages) *messages = capture.lines();
        return ok;
    }
    std::string write(std::string_view designName) {
        std::ostringstream out;
        EXPECT_TRUE(RuleSetFile::write(board(), target.routingJobSettings(), out, designName));
        return out.str();
    }
};

TEST(RuleSetFileTest, HeaderBelongsToTheDesign) {
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"no bracket", "rules pcb x (rule (width 99)))", "board.rules:1: '(' expected at the start of a rule set file, found keyword 'rules'"},
        {"a design file", "(pcb x (rule (width 99)))", "board.rules:1: 'rules' expected at the start of a rule set file, found keyword 'pcb'"},
        {"no design word", "(rules x (rule (width 99)))", "board.rules:1: 'pcb' expected after 'rules', found name 'x'"},
        {"another design", "(rules pcb other (rule (width 99)))",
         "board.rules:1: the rule set file belongs to design name 'other', not to 'x': its rules are not applied"},
    };
    for (const auto& c : cases) {
        RulesBoard b;
        std::vector<std::string> messages;
        EXPECT_FALSE(b.read(c.text, "x", &messages)) << c.name;
        EXPECT_EQ(messages, std::vector<std::string>{c.message}) << c.name;
        EXPECT_EQ(b.rules().defaultHalfWidth(0), 125) << c.name;
    }
}

TEST(RuleSetFileTest, RulesApplyToAllLayersOrOne) {
    RulesBoard b;
    std::vector<std::string> messages;
    EXPECT_TRUE(b.read("(rules pcb x (snap_angle ninety_degree) (rule (width 40) (clearance 30))\n"
                       " (layer Bottom (rule (width 60)))\n"
                       " (layer Nowhere (rule (clearance 70 (type smd_smd))))\n"
                       " (unknown (entry 1)) stray)",
                       "x", &messages));
    EXPECT_EQ(messages, std::vector<std::string>{
                            "board.rules: layer 'Nowhere' is not a layer of the board: its rules apply to every layer"});
    EXPECT_EQ(b.rules().defaultHalfWidth(0), 200);
    EXPECT_EQ(b.rules().defaultHalfWidth(1), 300);
    EXPECT_EQ(b.clearance(1, 1, 0), 300);
    const int smd = b.rules().clearanceTable().classIndex("smd");
    ASSERT_GT(smd, 0);
    EXPECT_EQ(b.clearance(smd, smd, 0), 700);
    EXPECT_EQ(b.clearance(smd, smd, 1), 700);
    EXPECT_EQ(b.rules().angleRule(), board::AngleRule::ORTHOGONAL_90);
}

TEST(RuleSetFileTest, EntriesNotAppliedAreNamed) {
    RulesBoard b;
    std::vector<std::string> messages;
    EXPECT_TRUE(b.read("(rules pcb x\n(class c1 A B (rule (width 90)))\n(via V1 V1)\n(via_rule r V1))", "x", &messages));
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "board.rules:2: the 'class' entry of the rule set file is not applied: via types, via "
                            "rules and net classes come from the design file",
                            "board.rules:3: the 'via' entry of the rule set file is not applied: via types, via "
                            "rules and net classes come from the design file",
                            "board.rules:4: the 'via_rule' entry of the rule set file is not applied: via types, via "
                            "rules and net classes come from the design file"}));
    EXPECT_EQ(b.rules().defaultHalfWidth(0), 125);
}

TEST(RuleSetFileTest, EndOfFileKeepsWhatWasApplied) {
    RulesBoard b;
    std::vector<std::string> messages;
    EXPECT_FALSE(b.read("(rules pcb x (rule (width 40)) (layer Top (rule (width 60", "x", &messages));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "board.rules:1: the rule set file ends before its closing bracket");
    EXPECT_EQ(b.rules().defaultHalfWidth(1), 200);
}

TEST(RuleSetFileTest, WriteThenReadChangesNothing) {
    RulesBoard b;
    b.rules().setAngleRule(board::AngleRule::ANY_ANGLE);
    b.target.routingJobSettings()->setLayerActive(1, false);
    // The file says only whether a phase runs, not how many passes it makes.
    board::RoutingJobSettings settings = *b.target.routingJobSettings();
    settings.setMaxFanoutPasses(settings.isFanoutOn() ? 0 : -1);
    settings.setMaxRoutingPasses(settings.isRoutingPassesOn() ? 0 : -1);
    settings.setMaxOptimizerPasses(settings.isOptimizerOn() ? 0 : -1);
    // A design name with a blank is quoted, so the header check still finds it.
    const std::string text = b.write("my board");
    EXPECT_EQ(text.substr(0, 26), "\n(rules pcb \"my board\"\n  (");

    RulesBoard fresh;
    EXPECT_TRUE(fresh.read(text, "my board"));
    EXPECT_EQ(fresh.rules().angleRule(), board::AngleRule::ANY_ANGLE);
    EXPECT_EQ(*fresh.target.routingJobSettings(), settings);
    for (int layer = 0; layer < 2; ++layer) {
        EXPECT_EQ(fresh.rules().defaultHalfWidth(layer), b.rules().defaultHalfWidth(layer));
        const int classes = b.rules().clearanceTable().classCount();
        ASSERT_EQ(fresh.rules().clearanceTable().classCount(), classes);
        for (int i = 0; i < classes; ++i)
            for (int j = 0; j < classes; ++j) EXPECT_EQ(fresh.clearance(i, j, layer), b.clearance(i, j, layer));
    }
    // Written again, the file is the same.
    EXPECT_EQ(fresh.write("my board"), text);
}

TEST(RuleSetFileTest, OnlyViaPadstacksAreWritten) {
    RulesBoard b;
    auto layers = b.board().layerStructure();
    if (!b.board().library().padstacks()) b.board().library().setPadstacks(std::make_shared<Padstacks>(layers));
    Padstacks& padstacks = *b.board().library().padstacks();
    const auto pad = [&](int diameter) {
        return std::vector<geometry::ConvexOutlinePtr>(
            2, std::make_shared<const geometry::Circle>(geometry::IntegerPoint{0, 0}, diameter / 2));
    };
    padstacks.add("Pin1", pad(600), true, false);
    b.board().library().addViaPadstack(padstacks.add("V1", pad(800), true, false));
    const std::string text = b.write("x");
    EXPECT_NE(text.find("(padstack V1"), std::string::npos) << text;
    EXPECT_EQ(text.find("Pin1"), std::string::npos) << text;

    RulesBoard fresh;
    EXPECT_TRUE(fresh.read(text, "x"));
    const PadstackPtr v1 = fresh.board().library().padstacks()->find("V1");
    ASSERT_TRUE(v1);
    ASSERT_TRUE(v1->shape(1));
    EXPECT_EQ(v1->shape(1)->boundingBox().width(), 800);
}

TEST(RuleSetFileTest, BrokenStreamIsReported) {
    RulesBoard b;
    geometry::DiagnosticsCapture capture;
    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_FALSE(RuleSetFile::write(b.board(), b.target.routingJobSettings(), broken, "x"));
}

} // namespace
} // namespace marrowick::designfile
