/*
 * Covers how a design handle reads rule set files, saves under new names and writes the script
 * copy, both beside the design and by way of the web-start store. The tests open real boards, act
 * through the handle the window owns and then look at files, store entries, questions and
 * messages. A rule set is removed once it has been dealt with, even after a no, but kept when
 * reading it fails. The web-start dialogs are replaced by callbacks shared by the whole class,
 * which have to be reset after use.
 */
#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardController.h"
#include "router/ui/StatusBarPanel.h"
#include "router/ui/WebStartStore.h"
#include "router/ui/tests/BoardWindowFixture.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

namespace marrowick::ui {
namespace {

using testing::BoardWindowFixture;
using testing::readWhole;
using testing::ScratchFolder;

class DesignFileChooserTest : public BoardWindowFixture {
protected:
    // A rule set file of the example board, as the router writes it.
    static std::string rulesText(const ScratchFolder& folder) {
        // The writing board sits in a subfolder of its own, so its rule set does not land beside
        // the design under test, where loading would find it before the test puts one there.
        std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn", "writer/ecc83-pp.dsn"));
        // The window is tested first, so a failed open is not dereferenced. EXPECT is used because
        // an ASSERT cannot return from a function that has a result.
        EXPECT_TRUE(window && window->designFile()->writeRulesFile(window->controller()));
        return readWhole(folder.file("writer/ecc83-pp.rules"));
    }

    // Builds the request from the names and folder of the window's own handle and returns whether
    // rules were read. Without a store the file beside the design is looked for; with one, the
    // entry in the store.
    static bool loadRules(BoardWindow& window, bool hidden, bool answer, int* questions = nullptr,
                          const WebStartStore* store = nullptr) {
        DesignFileChooser::RulesRequest request;
        request.store = store;
        request.shortName = window.designFile()->names().shortName();
        request.directory = window.designFile()->getDirectory();
        request.controller = &window.controller();
        request.hidden = hidden;
        // Holds the counter as a pointer, so the count reaches the caller, who may pass null when
        // it is of no interest.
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
    // The last two fields are expectations: the return value of the load and the number of
    // questions asked.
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
        // Written anew for each case, as the case before has deleted it.
        folder.write("ecc83-pp.rules", rules);
        int questions = 0;
        EXPECT_EQ(loadRules(*window, c.hidden, c.answer, &questions), c.read);
        EXPECT_EQ(questions, c.questions);
        EXPECT_FALSE(std::filesystem::exists(folder.file("ecc83-pp.rules")));
    }
    // No file: nothing read, nothing asked.
    int questions = 0;
    // The prepared answer is yes, so the false can only come from the missing file.
    EXPECT_FALSE(loadRules(*window, false, true, &questions));
    EXPECT_EQ(questions, 0);
}

TEST_F(DesignFileChooserTest, RulesFileThatFailsToReadIsKept) {
    ScratchFolder folder("rules_kept");
    const std::string rules = rulesText(folder);
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    const std::string path = folder.file("ecc83-pp.rules");
    // The line field is the line number the reader is expected to report.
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
        // Hidden, so no question is involved and the false comes from the failed read.
        EXPECT_FALSE(loadRules(*window, true, true));
        // The only copy of those rules stays.
        EXPECT_EQ(readWhole(path), c.text);
        // Guards the back() below, which must not be called without a line. The search there
        // starts at position 0 and can match nowhere else, so the line has to begin with the path.
        ASSERT_GE(capture.count(), 1u);
        // The reader's line names the file and the line.
        EXPECT_EQ(capture.lines().back().rfind(path + ":" + c.line + ":", 0), 0u) << capture.lines().back();
        // The user is told as well: the status line contains the path of the file that failed.
        EXPECT_NE(window->statusPanel().messageText().find(path), std::string::npos);
    }
}

TEST_F(DesignFileChooserTest, WebStartReadsTheStoredRuleSetFileAndThenDropsEveryStoredOne) {
    ScratchFolder folder("rules_stored");
    const std::string rules = rulesText(folder);
    ASSERT_FALSE(rules.empty());
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn"));
    ASSERT_TRUE(window);
    const WebStartStore store(folder.path() / "store");
    // The writer callback reports whether the stream took the text. A failing ASSERT in here
    // leaves only the lambda, not the test that called it.
    const auto put = [&store](const std::string& name, const std::string& text) {
        ASSERT_TRUE(store.writeStoredFile(name, [&text](std::ostream& out) { return static_cast<bool>(out << text); }));
    };
    // A file beside the design is not the web-start road's.
    folder.write("ecc83-pp.rules", rules);
    struct StoredCase {
        const char* name;
        bool hidden;
        bool answer;
        bool read;
        int questions;
    };
    // The same three cases as for a file beside the design, now with a store in the request.
    for (const StoredCase& c : {StoredCase{"visible, answered yes", false, true, true, 1},
                                StoredCase{"visible, answered no", false, false, false, 1},
                                StoredCase{"hidden: no question", true, false, true, 0}}) {
        SCOPED_TRACE(c.name);
        put("ecc83-pp.rules", rules);
        // Rules of another design. They go too once this design's entry has been dealt with,
        // whatever the answer was.
        put("other.rules", "(rules pcb other\n)\n");
        // Not a rule set, so it has to outlast the clearing.
        put("interface.marrowick", "kept");
        int questions = 0;
        EXPECT_EQ(loadRules(*window, c.hidden, c.answer, &questions, &store), c.read);
        EXPECT_EQ(questions, c.questions);
        EXPECT_EQ(store.names(), std::vector<std::string>{"interface.marrowick"});
    }
    // With a store in the request the file beside the design is neither consumed nor deleted.
    EXPECT_EQ(readWhole(folder.file("ecc83-pp.rules")), rules);
    // No entry of the design's name: nothing asked, nothing deleted.
    put("other.rules", "x");
    int questions = 0;
    // The rules of another design alone do not lead to a question, although the answer would be
    // yes.
    EXPECT_FALSE(loadRules(*window, false, true, &questions, &store));
    EXPECT_EQ(questions, 0);
    // An entry that fails to read stays, as a file beside the design does.
    put("ecc83-pp.rules", "\n\nnonsense\n");
    geometry::DiagnosticsCapture capture;
    EXPECT_FALSE(loadRules(*window, true, true, nullptr, &store));
    // The other design's entry from the step before is still here, so neither the load without a
    // match nor the failed one cleared the store.
    EXPECT_EQ(store.names(), (std::vector<std::string>{"ecc83-pp.rules", "interface.marrowick", "other.rules"}));
    ASSERT_GE(capture.count(), 1u);
    EXPECT_EQ(capture.lines().back().rfind("ecc83-pp.rules:3:", 0), 0u) << capture.lines().back();
}

TEST_F(DesignFileChooserTest, WebStartChoosesContentsSavesThemAsDesignTextAndStoresTheirRules) {
    ScratchFolder folder("web_contents");
    const WebStartStore store(folder.path() / "store");
    std::optional<std::string> chosen;
    std::optional<std::string> startedIn;
    // The callback refers to the two locals above: a test sets the choice in one and reads the
    // start folder from the other. It must be taken out again before they go out of scope.
    DesignFileChooser::setWebOpenDialog([&](const std::optional<std::string>& start) {
        startedIn = start;
        return chosen;
    });
    // Nothing is chosen yet, which stands for a cancelled dialog and gives no handle. The start
    // folder must have been passed on nevertheless.
    EXPECT_FALSE(DesignFileChooser::chooseDesign(folder.path().string(), true, "Open"));
    EXPECT_EQ(startedIn, folder.path().string());
    // A file that cannot be read gives a handle without a stream, so that
    // the opener names it.
    chosen = folder.file("missing.dsn");
    std::optional<DesignFileChooser> missing = DesignFileChooser::chooseDesign(std::nullopt, true, "Open");
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->getInputStream());
    // The contents are read when chosen.
    chosen = folder.copyBoard("ecc83-pp.dsn", "web/board.dsn");
    // Read now, because the file is removed before the handle's stream is compared with it.
    const std::string design = readWhole(*chosen);
    std::optional<DesignFileChooser> handle = DesignFileChooser::chooseDesign(std::nullopt, true, "Open");
    // With the file gone, the stream can deliver the text only from what the handle took in when
    // it was chosen.
    std::filesystem::remove(*chosen);
    DesignFileChooser::setWebOpenDialog({});
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->isWebContents());
    EXPECT_TRUE(handle->isDesignText());
    EXPECT_EQ(handle->getName(), "board.dsn");
    std::unique_ptr<std::istream> in = handle->getInputStream();
    ASSERT_TRUE(in);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()), design);

    BoardOpener::Request request;
    request.variant = LaunchVariant::WEB_START;
    request.hidden = true;
    // The same folder as the local store, so what the window stores can be seen through it.
    request.webStartFolder = store.folder();
    BoardOpener::Opened opened = BoardOpener::openBoard(*handle, request);
    ASSERT_TRUE(opened.window) << opened.errorLine;
    BoardWindow& window = *opened.window;
    // From here on the handle inside the window is used, not the local one it was opened from.
    DesignFileChooser& file = *window.designFile();
    // Saved as design text whatever the name, keeping the design's name; a
    // failed save keeps the handle as it was.
    EXPECT_EQ(file.saveAs(window, folder.file("missing/saved.dsn")), DesignFileChooser::SaveOutcome::FAILED);
    // The save fails because the folder missing does not exist.
    EXPECT_EQ(file.getName(), "board.dsn");
    EXPECT_EQ(file.saveAs(window, folder.file("saved.dsn")), DesignFileChooser::SaveOutcome::DESIGN_SAVED);
    // The text still names the design board, after the file it came from, though the file is now
    // called saved.
    EXPECT_NE(readWhole(folder.file("saved.dsn")).find("(pcb board"), std::string::npos);
    EXPECT_EQ(file.getName(), "saved.dsn");
    EXPECT_TRUE(file.isWebContents());
    // The command-text copy through the save dialog; its rule set file into
    // the store, under the saved name.
    DesignFileChooser::setWebSaveDialog([&folder](const std::string& suggested) { return folder.file(suggested); });
    std::string question;
    // Records the question and says yes, so the rule set is written as well.
    EXPECT_TRUE(file.writeScriptCopy(window, [&question](const std::string& asked) {
        question = asked;
        return true;
    }));
    DesignFileChooser::setWebSaveDialog({});
    EXPECT_FALSE(readWhole(folder.file("saved.scr")).empty());
    EXPECT_EQ(question, "Write the rule set file saved.rules too?");
    EXPECT_EQ(store.names(), std::vector<std::string>{"saved.rules"});
    // The rule set went into the store and not beside the script.
    EXPECT_FALSE(std::filesystem::exists(folder.file("saved.rules")));
    window.dispose();
}

TEST_F(DesignFileChooserTest, SaveAsByExtension) {
    ScratchFolder folder("save_as");
    std::unique_ptr<BoardWindow> window = openOrFail(folder.copyBoard("ecc83-pp.dsn", "board.rev.dsn"));
    ASSERT_TRUE(window);
    DesignFileChooser& handle = *window->designFile();
    // Derived names stop at the first dot, so board.rev.dsn gives board.ses and not board.rev.ses.
    EXPECT_EQ(handle.names().resultFile(), folder.file("board.ses"));
    EXPECT_EQ(handle.getOutputFile(), folder.file("board.mrb"));

    // No path stands for a cancelled dialog.
    EXPECT_EQ(handle.saveAs(*window, std::nullopt), DesignFileChooser::SaveOutcome::CANCELLED);
    // The extension decides before anything is written, so no file is left behind.
    EXPECT_EQ(handle.saveAs(*window, folder.file("copy.txt")), DesignFileChooser::SaveOutcome::WRONG_EXTENSION);
    EXPECT_FALSE(std::filesystem::exists(folder.file("copy.txt")));

    // A design text keeps the name of the design it came from.
    EXPECT_EQ(handle.saveAs(*window, folder.file("copy.DSN")), DesignFileChooser::SaveOutcome::DESIGN_SAVED);
    // The upper-case extension counts as design text too.
    EXPECT_NE(readWhole(folder.file("copy.DSN")).find("(pcb board"), std::string::npos);
    // Saving design text does not move the output file; only a snapshot that was written does, as
    // the next step shows.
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
    // The result tells of the script copy, not of the answer: with a no to the rules it is still
    // true.
    EXPECT_TRUE(handle.writeScriptCopy(*window, [&asked](const std::string& question) {
        asked = question;
        return false;
    }));
    EXPECT_FALSE(readWhole(folder.file("amp.scr")).empty());
    // Beside a design the question names the full path, whereas the web-start one gives the bare
    // file name.
    EXPECT_NE(asked.find(folder.file("amp.rules")), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.file("amp.rules")));
    // A second copy over the existing script is allowed, and the yes now brings the rule set
    // along.
    EXPECT_TRUE(handle.writeScriptCopy(*window, [](const std::string&) { return true; }));
    EXPECT_FALSE(readWhole(folder.file("amp.rules")).empty());
}

} // namespace
} // namespace marrowick::ui
