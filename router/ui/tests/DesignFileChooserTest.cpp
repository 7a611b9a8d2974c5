#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardController.h"
#include "router/ui/StatusBarPanel.h"
#include "router/ui/tests/BoardWindowFixture.h"

#include <algorithm>
#include <filesystem>

namespace marrowick::ui {
namespace {

using testing::BoardWindowFixture;
using testing::readWhole;
using testing::ScratchFolder;

class DesignFileChooserTest : public BoardWindowFixture {
protected:
    // A rule set file of the example board, as the router writes it.
    static std::string rulesText(const ScratchFolder& folder) {
        std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn", "writer/ecc83-pp.dsn"));
        EXPECT_TRUE(window && window->designFile()->writeRulesFile(window->controller()));
        return readWhole(folder.file("writer/ecc83-pp.rules"));
    }

    static bool loadRules(BoardWindow& window, bool hidden, bool answer, int* questions = nullptr) {
        DesignFileChooser::RulesRequest request;
        request.shortName = window.designFile()->names().shortName();
        request.directory = window.designFile()->getDirectory();
        request.controller = &window.controller();
        request.hidden = hidden;
        request.ask = [answer, questions](const std::string&) {
            if (questions) ++*questions;
            return answer;
        };
        return DesignFileChooser::loadRulesFile(request);
    }
};

TEST_F(DesignFileChooserTest, RulesFileReadThenDeleted) {
    ScratchFolder folder("rules_read");
    const std::string rules = rulesText(folder);
    ASSERT_FALSE(rules.empty());
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    struct RulesCase {
        const char* name;
        bool hidden;
        bool answer;
        bool read;
        int questions;
    };
    const std::vector<RulesCase> cases = {
        {"visible, answered yes", false, true, true, 1},
        // Declined: not read, and deleted all the same.
        {"visible, answered no", false, false, false, 1},
        {"hidden: no question", true, false, true, 0},
    };
    for (const RulesCase& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("ecc83-pp.rules", rules);
        int questions = 0;
        EXPECT_EQ(loadRules(*window, c.hidden, c.answer, &questions), c.read);
        EXPECT_EQ(questions, c.questions);
        EXPECT_FALSE(std::filesystem::exists(folder.file("ecc83-pp.rules")));
    }
    // No file: nothing read, nothing asked.
    int questions = 0;
    EXPECT_FALSE(loadRules(*window, false, true, &questions));
    EXPECT_EQ(questions, 0);
}

TEST_F(DesignFileChooserTest, RulesFileThatFailsToReadIsKept) {
    ScratchFolder folder("rules_kept");
    const std::string rules = rulesText(folder);
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    const std::string path = folder.file("ecc83-pp.rules");
    struct BrokenCase {
        const char* name;
        std::string text;
        std::string line;
    };
    const std::vector<BrokenCase> cases = {
        {"ends early", rules.substr(0, rules.size() / 2), std::to_string(std::count(rules.begin(), rules.begin() + static_cast<long>(rules.size() / 2), '\n') + 1)},
        {"another design's rules", "(rules pcb other_board\n)\n", "1"},
        {"not a rule set", "\n\nnonsense\n", "3"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("ecc83-pp.rules", c.text);
        geometry::DiagnosticsCapture capture;
        EXPECT_FALSE(loadRules(*window, true, true));
        // The only copy of those rules stays.
        EXPECT_EQ(readWhole(path), c.text);
        ASSERT_GE(capture.count(), 1u);
        // The reader's line names the file and the line.
        EXPECT_EQ(capture.lines().back().rfind(path + ":" + c.line + ":", 0), 0u) << capture.lines().back();
        EXPECT_NE(window->statusPanel().messageText().find(path), std::string::npos);
    }
}

TEST_F(DesignFileChooserTest, SaveAsByExtension) {
    ScratchFolder folder("save_as");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn", "board.rev.dsn"));
    ASSERT_TRUE(window);
    DesignFileChooser& handle = *window->designFile();
    EXPECT_EQ(handle.names().resultFile(), folder.file("board.ses"));
    EXPECT_EQ(handle.getOutputFile(), folder.file("board.mrb"));

    EXPECT_EQ(handle.saveAs(*window, std::nullopt), DesignFileChooser::SaveOutcome::CANCELLED);
    EXPECT_EQ(handle.saveAs(*window, folder.file("copy.txt")), DesignFileChooser::SaveOutcome::WRONG_EXTENSION);
    EXPECT_FALSE(std::filesystem::exists(folder.file("copy.txt")));

    // A design text keeps the name of the design it came from.
    EXPECT_EQ(handle.saveAs(*window, folder.file("copy.DSN")), DesignFileChooser::SaveOutcome::DESIGN_SAVED);
    EXPECT_NE(readWhole(folder.file("copy.DSN")).find("(pcb board"), std::string::npos);
    EXPECT_EQ(handle.getOutputFile(), folder.file("board.mrb"));

    EXPECT_EQ(handle.saveAs(*window, folder.file("kept.mrb")), DesignFileChooser::SaveOutcome::SNAPSHOT_SAVED);
    EXPECT_EQ(handle.getOutputFile(), folder.file("kept.mrb"));
    EXPECT_TRUE(std::filesystem::exists(folder.file("kept.mrb")));

    // A snapshot that cannot be written keeps the output file it had.
    EXPECT_EQ(handle.saveAs(*window, folder.file("missing/x.mrb")), DesignFileChooser::SaveOutcome::FAILED);
    EXPECT_EQ(handle.getOutputFile(), folder.file("kept.mrb"));
}

TEST_F(DesignFileChooserTest, ScriptCopyAndRulesOnRequest) {
    ScratchFolder folder("script_copy");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp-routed.dsn", "amp.dsn"));
    ASSERT_TRUE(window);
    const DesignFileChooser& handle = *window->designFile();
    std::string asked;
    EXPECT_TRUE(handle.writeScriptCopy(*window, [&asked](const std::string& question) {
        asked = question;
        return false;
    }));
    EXPECT_FALSE(readWhole(folder.file("amp.scr")).empty());
    EXPECT_NE(asked.find(folder.file("amp.rules")), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.file("amp.rules")));
    EXPECT_TRUE(handle.writeScriptCopy(*window, [](const std::string&) { return true; }));
    EXPECT_FALSE(readWhole(folder.file("amp.rules")).empty());
}

} // namespace
} // namespace marrowick::ui
