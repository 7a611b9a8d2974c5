/*
 * Opens the example designs and logs as a user does, by choosing a row and clicking the button,
 * and checks the board windows that result. ExampleSource takes an archive from its base, which is
 * a local folder or an http address, and the list hands each window it opens to the fixture's
 * keeper. The base, the time-out and the save dialog hooks are static state shared by the tests,
 * so they are set before use and put back afterwards. LoopbackServer plays the web server on the
 * local machine, either answering from the archive folder or keeping silent.
 */
#include "router/interaction/BoardController.h"
#include "router/interaction/ReplayLogThread.h"
#include "router/interaction/RoutingWorkerThread.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ExampleArchive.h"
#include "router/ui/ExampleDesignWindow.h"
#include "router/ui/ExampleLogWindow.h"
#include "router/ui/ExampleSource.h"
#include "router/ui/LoadingWindow.h"
#include "router/ui/WebStartStore.h"
#include "router/ui/tests/UiTestSupport.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <sstream>

namespace marrowick::ui::testing {
namespace {

std::string exampleArchiveBytes(const std::string& name) {
    return readWhole(std::string(MARROWICK_EXAMPLES_DIR) + "/" + name + ".zip");
}

// Copies the whole stream buffer at once, so line ends and white space arrive unchanged and the
// text can be compared with a file byte for byte.
std::string streamText(std::istream& in) {
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives the board as design text, in which the tests look for "(wire" to learn whether anything
// was routed.
std::string designText(BoardWindow& window) {
    std::ostringstream out;
    window.controller().writeDesign(&out, "example");
    return out.str();
}

// The example lists over the build's archives; the board windows they open
// are kept here.
class ExampleListsTest : public ::testing::Test {
protected:
    // The Qt application has to exist before the first widget is made. Base and time-out are set
    // for each test, so none depends on the order in which the tests run.
    void SetUp() override {
        application();
        ExampleSource::setBase(QUrl::fromLocalFile(QString(MARROWICK_EXAMPLES_DIR) + "/"));
        ExampleSource::setTimeout(ExampleSource::DEFAULT_TIMEOUT);
    }
    void TearDown() override {
        // A test may have disposed a window already while it stays in kept, so dispose() is called
        // a second time on such windows and must bear that.
        for (const std::unique_ptr<BoardWindow>& w : kept) w->dispose();
        ExampleSource::setBase({});
        ExampleSource::setTimeout(ExampleSource::DEFAULT_TIMEOUT);
    }
    // Ownership passes to the fixture, and the list gets back a plain pointer. That pointer stays
    // valid when the vector grows, since only the unique_ptr objects are moved and not the
    // windows. The returned function refers to the fixture and must not outlive it.
    ExampleListWindow::BoardWindowKeeper keeper() {
        return [this](std::unique_ptr<BoardWindow> window) {
            kept.push_back(std::move(window));
            return kept.back().get();
        };
    }
    std::vector<std::unique_ptr<BoardWindow>> kept;
};

// Answers each request of one connection with the file of the folder it
// names (404 when there is none), or never answers when silent.
class LoopbackServer {
public:
    LoopbackServer(std::string folder, bool silent) : folder_(std::move(folder)), silent_(silent) {
        // No port is given, so the system picks a free one and base() asks for it afterwards. The
        // server has no thread of its own: it answers while the code under test runs an event loop
        // in the test's thread. The slots capture this, so the object must stay where it is.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server_.nextPendingConnection();
            // The socket is the context object of the connection, so the slot, which holds a bare
            // pointer to it, is disconnected when the socket is destroyed.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(*socket); });
        });
    }
    QUrl base() const { return QUrl(QString("http://127.0.0.1:%1/examples/").arg(server_.serverPort())); }
    // Counts completed requests, including those answered with 404 and those left without a reply.
    int requests = 0;

private:
    // Collects what has arrived until the blank line that ends the request header, since a request
    // may come in several pieces. The buffer belongs to the server and not to the socket, so
    // requests have to come one after another.
    void answer(QTcpSocket& socket) {
        request_ += socket.readAll().toStdString();
        if (request_.find("\r\n\r\n") == std::string::npos) return;
        ++requests;
        const std::string line = request_.substr(0, request_.find("\r\n"));
        // Emptied before any return, so the next request does not begin with the remains of this
        // one.
        request_.clear();
        // The connection stays open without a byte sent. The client sees neither a reply nor an
        // end, so it is its own time-out that has to finish the wait.
        if (silent_) return;
        // "GET /examples/NAME HTTP/1.1"
        const std::size_t start = line.find("/examples/") + 10;
        // The name runs from behind the prefix to the next space. In "GET /examples/a.zip
        // HTTP/1.1" the prefix is found at 4, so start is 14; the space stands at 19, and the 5
        // characters between are "a.zip".
        const std::string name = line.substr(start, line.find(' ', start) - start);
        const std::string path = folder_ + "/" + name;
        std::string body;
        std::string status = "404 Not Found";
        // A name with a slash is answered with 404 like a missing file, so lookups stay directly
        // in the folder.
        if (name.find('/') == std::string::npos && std::filesystem::is_regular_file(path)) {
            body = readWhole(path);
            status = "200 OK";
        }
        const std::string reply = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                                  "\r\nConnection: close\r\n\r\n" + body;
        socket.write(reply.data(), static_cast<qint64>(reply.size()));
        // Qt closes the socket after the bytes still waiting have been written, so the reply is
        // not cut off.
        socket.disconnectFromHost();
    }

    QTcpServer server_;
    std::string folder_;
    bool silent_;
    std::string request_;
};

// readEntry() works on bytes in memory and reports each kind of damage by an empty optional,
// without throwing.
TEST(ExampleArchiveTest, EntriesAreReadFromTheBytesAndDamageGivesNone) {
    const std::string archive = exampleArchiveBytes("ecc83-pp");
    ASSERT_FALSE(archive.empty());
    // The entry name includes the folder inside the archive; the case "entry without its folder"
    // below shows that the bare file name is not found.
    const std::optional<std::string> design = ExampleArchive::readEntry(archive, "ecc83-pp/ecc83-pp.dsn");
    ASSERT_TRUE(design);
    EXPECT_EQ(*design, readWhole(std::string(DESIGN_DATA_DIR) + "/ecc83-pp.dsn"));
    EXPECT_TRUE(ExampleArchive::readEntry(archive, "ecc83-pp/ecc83-pp.log"));
    struct DamageCase {
        const char* name;
        std::string bytes;
        const char* entry;
    };
    // The first two cases use an intact archive and a wrong name, the other three a right name and
    // unusable bytes. The half archive matters because a zip keeps its directory at the end, which
    // the cut removes.
    for (const DamageCase& c : {DamageCase{"no such entry", archive, "ecc83-pp/other.dsn"},
                                DamageCase{"entry without its folder", archive, "ecc83-pp.dsn"},
                                DamageCase{"empty", "", "ecc83-pp/ecc83-pp.dsn"},
                                DamageCase{"no archive", "PK not a zip at all", "ecc83-pp/ecc83-pp.dsn"},
                                DamageCase{"cut short", archive.substr(0, archive.size() / 2), "ecc83-pp/ecc83-pp.dsn"}})
        EXPECT_FALSE(ExampleArchive::readEntry(c.bytes, c.entry)) << c.name;
}

TEST_F(ExampleListsTest, EveryExampleDesignOpensInAWebStartBoardWindow) {
    ExampleDesignWindow list(board::Locale::english(), keeper());
    ASSERT_EQ(list.list().count(), static_cast<int>(ExampleDesignWindow::EXAMPLES.size()));
    EXPECT_EQ(list.list().currentRow(), 0);
    for (int row = 0; row < list.list().count(); ++row) {
        list.list().setCurrentRow(row);
        list.button().click();
        // Each click must add exactly one window: one after row 0, two after row 1. The assertion
        // also protects the access to kept.back() that follows.
        ASSERT_EQ(kept.size(), static_cast<std::size_t>(row + 1)) << list.list().item(row)->text().toStdString();
        BoardWindow& window = *kept.back();
        EXPECT_EQ(window.variant(), LaunchVariant::WEB_START);
        EXPECT_NE(window.controller().getBoard(), nullptr);
        // The rows stand in the order of EXAMPLES, so the row number serves as index for the
        // expected name.
        EXPECT_EQ(window.designFile()->getName(), ExampleDesignWindow::EXAMPLES[static_cast<std::size_t>(row)]);
        EXPECT_EQ(list.failureWindow(), nullptr);
        // Closes the window before the next example opens. The object stays in kept, so the count
        // keeps growing with the rows.
        window.dispose();
    }
    // Nothing selected: nothing happens.
    list.list().clearSelection();
    list.button().click();
    EXPECT_EQ(kept.size(), ExampleDesignWindow::EXAMPLES.size());
}

TEST_F(ExampleListsTest, ALogReplaysOnItsExampleAndARunStarts) {
    ExampleLogWindow list(board::Locale::german(), keeper());
    ASSERT_EQ(list.list().count(), 6);
    const std::string before = readWhole(std::string(DESIGN_DATA_DIR) + "/ecc83-pp.dsn");
    // The first entry replays the selection routing recorded on ecc83-pp.
    list.list().setCurrentRow(0);
    list.button().click();
    ASSERT_EQ(kept.size(), 1u);
    interaction::BoardController& replaying = kept[0]->controller();
    // The replay runs in a worker thread that writes the outcome and changes the board, so it must
    // have ended before either is read.
    replaying.joinWorker();
    // The type of the worker tells a replay from a routing run; the cast gives null for the wrong
    // kind, and for no worker.
    const auto* replay = dynamic_cast<const interaction::ReplayLogThread*>(replaying.worker());
    ASSERT_NE(replay, nullptr);
    EXPECT_TRUE(replay->outcome().opened);
    EXPECT_GT(replay->outcome().replayed, 0);
    EXPECT_EQ(replay->outcome().failed, 0);
    // The design had no wires; the replay routed some.
    EXPECT_EQ(before.find("(wire"), std::string::npos);
    EXPECT_NE(designText(*kept[0]).find("(wire"), std::string::npos);
    // The small autorouting demonstration routes its board.
    list.list().setCurrentRow(4);
    list.button().click();
    ASSERT_EQ(kept.size(), 2u);
    interaction::BoardController& routing = kept[1]->controller();
    // Waits for the routing to end; the design text read earlier could still lack the wires.
    routing.joinWorker();
    EXPECT_NE(dynamic_cast<const interaction::RoutingWorkerThread*>(routing.worker()), nullptr);
    EXPECT_NE(designText(*kept[1]).find("(wire"), std::string::npos);
}

TEST_F(ExampleListsTest, AnExamplesResultsGoWhereTheUserSavesThem) {
    const ScratchFolder folder("examples_save");
    std::vector<std::string> offered;
    // The dialog reads this variable by reference, so setting it before a call decides what the
    // user answers. While it is empty the dialog counts as cancelled.
    std::optional<std::string> answer;
    DesignFileChooser::setWebSaveDialog([&](const std::string& suggested) {
        offered.push_back(suggested);
        return answer;
    });
    std::vector<std::string> notices;
    DesignFileChooser::setWebNotice([&notices](const std::string& text) { notices.push_back(text); });
    ExampleDesignWindow list(board::Locale::english(), keeper());
    // The store is placed in the scratch folder before the design is opened, so the rule file
    // written later lands there and not in a folder of the user.
    list.setWebStartFolder(folder.path() / "store");
    // Row 2 is ecc83-pp, which gives the suggested names checked below.
    list.list().setCurrentRow(2);
    list.button().click();
    ASSERT_EQ(kept.size(), 1u);
    BoardWindow& window = *kept[0];
    // Cancelled: nothing written anywhere, and the status says so.
    EXPECT_FALSE(window.designFile()->writeRoutingResult(window));
    EXPECT_FALSE(std::filesystem::exists("ecc83-pp.ses"));
    answer = folder.file("chosen.ses");
    EXPECT_TRUE(window.designFile()->writeRoutingResult(window));
    EXPECT_TRUE(std::filesystem::exists(*answer));
    answer = folder.file("chosen.scr");
    // The rule set file goes into the store, under the design's name.
    EXPECT_TRUE(window.designFile()->writeScriptCopy(window, [](const std::string&) { return true; }));
    EXPECT_TRUE(std::filesystem::exists(*answer));
    EXPECT_EQ(WebStartStore(folder.path() / "store").names(), std::vector<std::string>{"ecc83-pp.rules"});
    EXPECT_FALSE(std::filesystem::exists("ecc83-pp.rules"));
    // Three questions so far: the cancelled result, the saved result and the script. The cancelled
    // one still counts, as it was offered a name before the user declined.
    ASSERT_EQ(offered.size(), 3u);
    EXPECT_EQ(offered[0], "ecc83-pp.ses");
    EXPECT_EQ(offered[0], offered[1]);
    // The result under another name than a calling program looks for is
    // noticed; so is a command text without its ending.
    EXPECT_EQ(notices, std::vector<std::string>{
                           "The calling program expects the routing result under the name ecc83-pp.ses."});
    // The expected name raises no notice, so the second notice, found below, comes from the text
    // saved as chosen.txt.
    answer = folder.file("ecc83-pp.ses");
    EXPECT_TRUE(window.designFile()->writeRoutingResult(window));
    answer = folder.file("chosen.txt");
    EXPECT_TRUE(window.designFile()->writeScriptCopy(window, [](const std::string&) { return false; }));
    EXPECT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices.back(), "A command text is expected under a name ending with .scr.");
    // Both hooks refer to local variables of this test and would outlive them, so they are removed
    // before it returns.
    DesignFileChooser::setWebNotice({});
    DesignFileChooser::setWebSaveDialog({});
}

TEST_F(ExampleListsTest, AMissingArchiveShowsTheFailureAndOpensNothing) {
    const ScratchFolder empty("examples_missing");
    ExampleSource::setBase(QUrl::fromLocalFile(QString::fromStdString(empty.path().string()) + "/"));
    ExampleDesignWindow list(board::Locale::english(), keeper());
    // No row is chosen first, because a new list already has row 0 selected.
    list.button().click();
    EXPECT_TRUE(kept.empty());
    ASSERT_NE(list.failureWindow(), nullptr);
    // The button must work again after a failure, so that the user can try once more.
    EXPECT_TRUE(list.button().isEnabled());
    // Archive names that would leave the base are no examples.
    ExampleSource::setBase(QUrl::fromLocalFile(QString(MARROWICK_EXAMPLES_DIR) + "/"));
    for (const char* archive : {"", ".", "..", "../examples/ecc83-pp", "sub/ecc83-pp"})
        EXPECT_FALSE(ExampleSource::openEntry(archive, "ecc83-pp.dsn")) << archive;
}

TEST_F(ExampleListsTest, AnHttpBaseIsReadThroughTheNetworkWithATimeOut) {
    LoopbackServer server(MARROWICK_EXAMPLES_DIR, false);
    ExampleSource::setBase(server.base());
    std::unique_ptr<std::istream> design = ExampleSource::openEntry("ecc83-pp", "ecc83-pp.dsn");
    ASSERT_TRUE(design);
    EXPECT_EQ(streamText(*design), readWhole(std::string(DESIGN_DATA_DIR) + "/ecc83-pp.dsn"));
    EXPECT_FALSE(ExampleSource::openEntry("no_such_example", "no_such_example.dsn")) << "404";
    // The missing archive was requested as well and answered with 404, so two requests are right.
    EXPECT_EQ(server.requests, 2);
    // An example opens over http as from the folder.
    ExampleDesignWindow list(board::Locale::english(), keeper());
    list.list().setCurrentRow(2);
    list.button().click();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]->designFile()->getName(), "ecc83-pp.dsn");

    // A server that never answers: none after the time-out.
    LoopbackServer silent(MARROWICK_EXAMPLES_DIR, true);
    ExampleSource::setBase(silent.base());
    ExampleSource::setTimeout(std::chrono::milliseconds(300));
    // The request count shows that the server was reached. The missing result therefore comes from
    // the time-out of 300 milliseconds and not from a failed connection, and the request was not
    // repeated.
    EXPECT_FALSE(ExampleSource::openEntry("ecc83-pp", "ecc83-pp.dsn"));
    EXPECT_EQ(silent.requests, 1);
}

} // namespace
} // namespace marrowick::ui::testing
