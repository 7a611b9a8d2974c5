/*
 * Tests rule set files, which carry the rules of a board apart from its design. A helper builds a
 * board from design text, then applies rule set text to it or writes its rules out again. The
 * tests check that a file for another design changes nothing, that lengths are scaled to board
 * units, that a bad entry is reported without stopping the reading, and that writing and reading
 * back leave the rules as they were. For that comparison a view flattens the rule book into
 * strings and numbers.
 */
#include "router/designfile/RuleSetFile.h"

#include "router/board/ClearanceTable.h"
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/NetTable.h"
#include "router/board/RuleBook.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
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

// A board read from design text, with shortcuts for applying and writing rule set files. The
// constructor fills the target; the other methods work on the board it made, so several reads in a
// row add up on the same board.
struct RulesBoard {
    BoardReadTarget target;

    explicit RulesBoard(std::string_view design = DESIGN) {
        // Takes the messages of the design reading, so that they do not mix with those a test
        // collects from the rule set file.
        geometry::DiagnosticsCapture capture;
        DesignScanner scanner(design, "board.dsn");
        // A constructor cannot use the fatal ASSERT macros of GoogleTest, so a design that fails
        // to read is reported here and construction goes on.
        EXPECT_EQ(DesignTextFile::read(scanner, target), DesignReadResult::READ_OK);
    }
    // Dereferences without a check, which relies on the constructor having read a complete design.
    board::RouterBoard& board() const { return *target.board(); }
    board::RuleBook& rules() const { return board().rules(); }
    // The value is in board units: at resolution 10 a clearance of 20 um in the design is 200
    // here.
    std::int32_t clearance(int a, int b, int layer) const {
        return rules().clearanceTable().getValue(a, b, layer);
    }

    // Reads the text as a rule set file; the messages in `messages`.
    bool read(std::string_view text, std::string_view designName, std::vector<std::string>* messages = nullptr) {
        // The capture lives for this one call, so the list handed out holds only the messages of
        // this text, and a list used again is replaced, not extended.
        geometry::DiagnosticsCapture capture;
        DesignScanner scanner(text, "board.rules");
        // The routing settings of the target go in as well, because a rule set file can change
        // them along with the board's rules.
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

// The header must match word by word, and the design name must be the one passed in, before a rule
// is applied. Each text carries a width of 99 that would show up if the reader went on regardless.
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
        // The design's width of 25 um is 25 * 10 / 2 = 125 as a half width; the 99 of the file
        // would have given 495.
        EXPECT_EQ(b.rules().defaultHalfWidth(0), 125) << c.name;
    }
}

// A rule outside a layer entry applies to both layers, and a later layer entry overrides it for
// its own layer. An unknown layer name widens the rule to all layers instead of dropping it, with
// a message. The unknown entry and the stray word are skipped silently.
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
    // Width 40 gives 40 * 10 / 2 = 200 on Top, while Bottom takes 60 from its own entry and ends
    // at 300.
    EXPECT_EQ(b.rules().defaultHalfWidth(0), 200);
    EXPECT_EQ(b.rules().defaultHalfWidth(1), 300);
    EXPECT_EQ(b.clearance(1, 1, 0), 300);
    // The class exists because the design names smd_smd in a clearance. Its number is looked up,
    // as it depends on the order in which classes were added.
    const int smd = b.rules().clearanceTable().classIndex("smd");
    ASSERT_GT(smd, 0);
    // The 70 um given for the unknown layer arrive as 700 on both layers.
    EXPECT_EQ(b.clearance(smd, smd, 0), 700);
    EXPECT_EQ(b.clearance(smd, smd, 1), 700);
    EXPECT_EQ(b.rules().angleRule(), board::AngleRule::ORTHOGONAL_90);
}

// Via padstacks V1 and V2 (V2 only in the library), nets a, b, c, a net
// class K with its own clearance, usable layers and a length limit, and a
// via rule of the file beside the one K makes.
constexpr std::string_view CLASS_DESIGN =
    "(pcb x (resolution um 10)\n"
    "(structure (layer Top (type signal)) (layer Bottom (type signal))\n"
    " (boundary (rect pcb 0 0 10000 10000)) (via V1)\n"
    " (rule (width 25) (clearance 20)))\n"
    "(library (padstack V1 (shape (circle signal 60))) (padstack V2 (shape (circle signal 80))))\n"
    "(network (net a) (net b) (net c)\n"
    " (via V1 V1 default attach) (via_rule extra V1)\n"
    " (class K a (rule (width 40) (clearance 30)) (circuit (use_layer Bottom) (length 0 1000)) (shove_fixed on))))\n";

// What the rule set file carries of the rule book, in a comparable form.
struct RuleBookView {
    // Name, padstack and clearance class number of a via type, then "attach" if allowed, such as
    // "V1 V1 1 attach". Text makes a failed comparison readable.
    std::vector<std::string> viaTypes;
    // Name of the via rule followed by its via types in their order, such as "extra V1"; a changed
    // order counts as a difference.
    std::vector<std::string> viaRules;
    std::vector<std::string> netClasses;
    // Net name and the name of its class, in the order of the net numbers.
    std::vector<std::string> netClassOfNet;
    // Clearances with the layer as the slowest index and the second class as the fastest. With
    // three classes, position 14 is layer 1, classes 1 and 2, as 1 * 9 + 1 * 3 + 2 = 14.
    std::vector<std::int32_t> clearances;

    explicit RuleBookView(const board::RouterBoard& board) {
        const board::RuleBook& rules = board.rules();
        for (const board::ViaTypePtr& t : rules.viaTypes().types()) {
            viaTypes.push_back(t->name() + " " + t->getPadstack()->name() + " " +
                               std::to_string(t->clearanceClass()) + (t->attachAllowed() ? " attach" : ""));
        }
        for (const board::ViaPolicyPtr& policy : rules.viaPolicies()) {
            std::string text = policy->name();
            for (const board::ViaTypePtr& t : policy->types()) text += " " + t->name();
            viaRules.push_back(text);
        }
        for (const board::NetClassPtr& c : rules.netClasses().classes()) {
            // A class without a via rule shows "-", since its policy pointer is null and must not
            // be followed. The two flags are printed as neighbouring digits, 0 or 1.
            std::string text = c->name() + " class " + std::to_string(c->clearanceClass()) + " rule " +
                               (c->viaPolicy() ? c->viaPolicy()->name() : "-") + " length " +
                               std::to_string(c->minTraceLength()) + " " + std::to_string(c->maxTraceLength()) +
                               " flags " + std::to_string(c->classSwitch()) + std::to_string(c->pushLocked());
            // Half width and state of each layer in one word: "200+" is an active layer with half
            // width 200, "200-" an inactive one.
            for (int layer = 0; layer < c->layerCount(); ++layer) {
                text += " " + std::to_string(c->halfWidth(layer)) + (c->isLayerActive(layer) ? "+" : "-");
            }
            for (board::ItemTypeRule type : board::itemTypeRuleValues())
                text += " " + std::to_string(c->itemClearanceClasses().get(type));
            netClasses.push_back(text);
        }
        // Net numbers start at 1, so the loop includes the count itself.
        for (int number = 1; number <= rules.netTable().count(); ++number) {
            const board::Net* net = rules.netTable().getNet(number);
            netClassOfNet.push_back(net->name() + " " + net->getNetClass()->name());
        }
        const board::ClearanceTable& table = rules.clearanceTable();
        // Both orders of a class pair are recorded, so a table in which only one of them was
        // changed does not compare equal.
        for (int layer = 0; layer < table.layerCount(); ++layer)
            for (int i = 0; i < table.classCount(); ++i)
                for (int j = 0; j < table.classCount(); ++j) clearances.push_back(table.getValue(i, j, layer));
    }
    friend bool operator==(const RuleBookView&, const RuleBookView&) = default;
};

// Compares field by field, so that a failure names the part of the rule book that differs; `what`
// tells which board it was.
void expectSame(const RuleBookView& a, const RuleBookView& b, std::string_view what) {
    EXPECT_EQ(a.viaTypes, b.viaTypes) << what;
    EXPECT_EQ(a.viaRules, b.viaRules) << what;
    EXPECT_EQ(a.netClasses, b.netClasses) << what;
    EXPECT_EQ(a.netClassOfNet, b.netClassOfNet) << what;
    EXPECT_EQ(a.clearances, b.clearances) << what;
}

// The file must reproduce the rule book both where it already exists and where it is built from
// the design again. On the same board this means that entries replace what bears their name and
// add no duplicates.
TEST(RuleSetFileTest, ClassesViaTypesAndViaRulesWriteThenReadChangeNothing) {
    RulesBoard b(CLASS_DESIGN);
    const RuleBookView before(b.board());
    // K has its own clearance, which is class 2, and so gets its own via type V1-K and a via rule
    // K beside the entries the design spells out. The round trip has to cope with these derived
    // entries too.
    ASSERT_EQ(before.viaTypes, (std::vector<std::string>{"V1 V1 1 attach", "V1-K V1 2"}));
    ASSERT_EQ(before.viaRules, (std::vector<std::string>{"extra V1", "K V1-K"}));
    const std::string text = b.write("x");
    // V1-K is written in quotes and V1 without. The minimum length that the design gives as 0 is
    // expected as -1.0.
    for (const char* entry : {"(via\n    V1 V1 default attach\n", "(via\n    \"V1-K\" V1 K\n",
                              "(via_rule\n    extra V1\n", "(via_rule\n    K \"V1-K\"\n", "(class K\n    a\n",
                              "(layer Bottom", "(use_layer Bottom)", "(length -1.0 1000.0)", "(shove_fixed on)"})
        EXPECT_NE(text.find(entry), std::string::npos) << entry << " in\n" << text;

    // Onto the board it was written from, and onto a fresh board of the design.
    std::vector<std::string> messages;
    EXPECT_TRUE(b.read(text, "x", &messages));
    EXPECT_EQ(messages, std::vector<std::string>{});
    expectSame(RuleBookView(b.board()), before, "same board");
    // The text must be stable as well: a second writing gives the same characters, including the
    // order of the entries.
    EXPECT_EQ(b.write("x"), text);

    RulesBoard fresh(CLASS_DESIGN);
    EXPECT_TRUE(fresh.read(text, "x", &messages));
    EXPECT_EQ(messages, std::vector<std::string>{});
    expectSame(RuleBookView(fresh.board()), before, "fresh board");
    EXPECT_EQ(fresh.write("x"), text);
}

// Updates class K, replaces the via rule extra, adds a via type from padstack V2 and creates a new
// class. Net b moves into K and net c into New, while a stays where it was.
TEST(RuleSetFileTest, ChangedNetClassChangesTheBoard) {
    RulesBoard b(CLASS_DESIGN);
    // The pointer taken before the reading is compared afterwards, which tells an update in place
    // from a new class with the same name.
    const board::NetClassPtr k = b.rules().netClasses().findByName("K");
    ASSERT_TRUE(k);
    // The clearance class number is also taken beforehand; the checks below rely on the reading
    // not renumbering it.
    const int ownK = b.rules().clearanceTable().classIndex("K");
    std::vector<std::string> messages;
    EXPECT_TRUE(b.read("(rules pcb x\n"
                       "(via V2 V2 K)\n"
                       "(via_rule extra V1 V2)\n"
                       "(class K a b (rule (width 80) (clearance 50)) (via_rule extra) (pull_tight off)\n"
                       "  (circuit (length 200 3000)))\n"
                       "(class New c (rule (width 10))))",
                       "x", &messages));
    EXPECT_EQ(messages, std::vector<std::string>{});
    const board::RuleBook& rules = b.rules();
    // The class is updated in place: the nets that held it keep it.
    EXPECT_EQ(rules.netClasses().findByName("K"), k);
    EXPECT_EQ(rules.netTable().netNamed("a", 1)->getNetClass(), k);
    EXPECT_EQ(rules.netTable().netNamed("b", 1)->getNetClass(), k);
    // Width 80 is 80 * 10 / 2 = 400. The rule has no layer entry, so it holds for both layers.
    EXPECT_EQ(k->halfWidth(1), 400);
    EXPECT_EQ(k->halfWidth(0), 400);
    EXPECT_EQ(b.clearance(ownK, ownK, 0), 500);
    // Lengths are scaled by the resolution alone and not halved: 200 and 3000 become 2000 and
    // 30000.
    EXPECT_EQ(k->minTraceLength(), 2000);
    EXPECT_EQ(k->maxTraceLength(), 30000);
    EXPECT_FALSE(k->classSwitch());
    // A via padstack made by a via type entry from a library padstack.
    const board::ViaTypePtr v2 = rules.viaTypes().findByName("V2");
    ASSERT_TRUE(v2);
    EXPECT_EQ(v2->clearanceClass(), ownK);
    EXPECT_TRUE(b.board().library().findViaPadstack("V2"));
    const board::ViaPolicyPtr extra = rules.viaPolicyNamed("extra");
    ASSERT_TRUE(extra);
    // The rule had only V1 before; the new entry replaces its list with V1 and V2.
    EXPECT_EQ(extra->count(), 2);
    // The class's clearance rule makes its via rule again, after the named one.
    EXPECT_EQ(k->viaPolicy(), rules.viaPolicyNamed("K"));
    // The default class held the replaced rule and now holds the new one.
    EXPECT_EQ(b.rules().defaultNetClass()->viaPolicy(), extra);
    const board::NetClassPtr added = rules.netClasses().findByName("New");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->halfWidth(0), 50);
    EXPECT_EQ(rules.netTable().netNamed("c", 1)->getNetClass(), added);
}

// A bad entry costs at most itself: the reading still returns true, and the width rule after it
// takes effect.
TEST(RuleSetFileTest, BadEntriesAreReportedAndReadingGoesOn) {
    const struct {
        const char* name;
        const char* entry;
        std::vector<std::string> messages;
    } cases[] = {
        {"via type of an unknown padstack", "(via W NOPE default)",
         {"board.rules:2: via type 'W' is left out: padstack 'NOPE' not found"}},
        {"via type without its clearance class", "(via W V1)",
         {"board.rules:2: clearance class name of a via type expected, found ')'"}},
        {"via type with a stray word", "(via W V1 default (nested 1) x)",
         {"board.rules:2: closing bracket of the via type 'W' expected, found '('"}},
        {"via rule of an unknown via type", "(via_rule r V1 NOPE)",
         {"board.rules:2: via rule 'r' is left out: via type 'NOPE' not found"}},
        {"via rule without via types", "(via_rule r)", {"board.rules:2: a via rule without via types is not applied: 'r'"}},
        {"net class without a name", "(class (rule (width 3)) (circuit (length 1 2)))",
         {"board.rules:2: net class name expected, found '('"}},
        {"net class with a bad rule", "(class K a (rule (width x)) (circuit (length 1 2)))",
         {"board.rules:2: trace width (a number) expected, found name 'x'"}},
        {"net class naming unknown things", "(class K (clearance_class NOPE) (via_rule NOPE) (layer_rule Nowhere (rule (width 7))))",
         {"board.rules:2: via rule 'NOPE' of net class 'K' not found",
          "board.rules:2: layer 'Nowhere' not found; its rules are ignored",
          "board.rules:2: clearance class 'NOPE' of net class 'K' not found"}},
    };
    // Each case gets a fresh board, so nothing an earlier entry changed can hide a failure.
    for (const auto& c : cases) {
        RulesBoard b(CLASS_DESIGN);
        std::vector<std::string> messages;
        EXPECT_TRUE(b.read("(rules pcb x\n" + std::string(c.entry) + "\n(rule (width 99)))", "x", &messages)) << c.name;
        // The order of the messages matters. In the last case the clearance class stands first in
        // the entry but is reported last, after the via rule and the layer.
        EXPECT_EQ(messages, c.messages) << c.name;
        // 99 * 10 / 2 = 495 proves that the reader found the end of the bad entry and read the
        // next one.
        EXPECT_EQ(b.rules().defaultHalfWidth(0), 495) << c.name;
        EXPECT_FALSE(b.rules().viaTypes().findByName("W")) << c.name;
        EXPECT_FALSE(b.rules().viaPolicyNamed("r")) << c.name;
    }
}

// Rules take effect as they are read and are not taken back when the text breaks off, so a false
// result can leave a changed board.
TEST(RuleSetFileTest, EndOfFileKeepsWhatWasApplied) {
    RulesBoard b;
    std::vector<std::string> messages;
    EXPECT_FALSE(b.read("(rules pcb x (rule (width 40)) (layer Top (rule (width 60", "x", &messages));
    // Calling back() on an empty vector is undefined, so the test stops here if there is no
    // message.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "board.rules:1: the rule set file ends before its closing bracket");
    // Bottom keeps the 40 um of the complete rule as 200; the text breaks off in the entry for
    // Top.
    EXPECT_EQ(b.rules().defaultHalfWidth(1), 200);
}

TEST(RuleSetFileTest, WriteThenReadChangesNothing) {
    RulesBoard b;
    b.rules().setAngleRule(board::AngleRule::ANY_ANGLE);
    b.target.routingJobSettings()->setLayerActive(1, false);
    // The file says only whether a phase runs, not how many passes it makes.
    board::RoutingJobSettings settings = *b.target.routingJobSettings();
    // The expected copy is brought to what reading yields: 0 passes for a phase that is on, -1 for
    // one that is off.
    settings.setMaxFanoutPasses(settings.isFanoutOn() ? 0 : -1);
    settings.setMaxRoutingPasses(settings.isRoutingPassesOn() ? 0 : -1);
    settings.setMaxOptimizerPasses(settings.isOptimizerOn() ? 0 : -1);
    // A design name with a blank is quoted, so the header check still finds it.
    const std::string text = b.write("my board");
    // The first 26 characters reach from the leading line break to the bracket of the first entry,
    // which fixes the quoting and the indent.
    EXPECT_EQ(text.substr(0, 26), "\n(rules pcb \"my board\"\n  (");

    RulesBoard fresh;
    EXPECT_TRUE(fresh.read(text, "my board"));
    EXPECT_EQ(fresh.rules().angleRule(), board::AngleRule::ANY_ANGLE);
    EXPECT_EQ(*fresh.target.routingJobSettings(), settings);
    for (int layer = 0; layer < 2; ++layer) {
        EXPECT_EQ(fresh.rules().defaultHalfWidth(layer), b.rules().defaultHalfWidth(layer));
        const int classes = b.rules().clearanceTable().classCount();
        // The loops below use the class numbers of one board on both tables, so a different count
        // has to end the test first.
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
    // The design text here has no library, so the collection may have to be created before a
    // padstack can be added.
    if (!b.board().library().padstacks()) b.board().library().setPadstacks(std::make_shared<Padstacks>(layers));
    Padstacks& padstacks = *b.board().library().padstacks();
    const auto pad = [&](int diameter) {
        // One circle is shared by both layers. The radius is an integer half of the diameter, so
        // only even diameters are kept exactly.
        return std::vector<geometry::ConvexOutlinePtr>(
            2, std::make_shared<const geometry::Circle>(geometry::IntegerPoint{0, 0}, diameter / 2));
    };
    padstacks.add("Pin1", pad(600), true, false);
    // Both padstacks have the same kind of shapes; only V1 is also registered as a via padstack,
    // and that decides what is written.
    b.board().library().addViaPadstack(padstacks.add("V1", pad(800), true, false));
    const std::string text = b.write("x");
    EXPECT_NE(text.find("(padstack V1"), std::string::npos) << text;
    EXPECT_EQ(text.find("Pin1"), std::string::npos) << text;

    RulesBoard fresh;
    EXPECT_TRUE(fresh.read(text, "x"));
    const PadstackPtr v1 = fresh.board().library().padstacks()->find("V1");
    ASSERT_TRUE(v1);
    ASSERT_TRUE(v1->shape(1));
    // The diameter of 800 board units survives the way through the file's units.
    EXPECT_EQ(v1->shape(1)->boundingBox().width(), 800);
}

TEST(RuleSetFileTest, BrokenStreamIsReported) {
    RulesBoard b;
    geometry::DiagnosticsCapture capture;
    std::ostringstream broken;
    // A stream with badbit set takes no output, so the writer has to notice the state of the
    // stream and return false.
    broken.setstate(std::ios::badbit);
    EXPECT_FALSE(RuleSetFile::write(b.board(), b.target.routingJobSettings(), broken, "x"));
}

} // namespace
} // namespace marrowick::designfile
