/*
 * Checks the JSON form in which outlines and point lists are exchanged. A text or file becomes a
 * CHostJsonDocument, and HostOutlineForm turns that into shapes with arcs and cut-outs or into
 * plain points. Writing goes the other way, from a boundary shape to a JSON value to a file.
 * Failures at either stage come back as false with an error text that starts with the document's
 * name, and for faults in the content a line number follows it.
 */
#include "platform/corlow/HostOutlineForm.h"

#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

namespace {

// Parses first and reads the outlines only if that worked, so a single error text covers both
// stages. The name "in.json" is the prefix the messages are expected to carry.
bool ReadText(const std::string& text, std::vector<HostOutline>& outlines, std::string& error) {
    CHostJsonDocument document;
    return document.Parse(text, "in.json", error) && HostOutlineForm::ReadOutlines(document, outlines, error);
}

TEST(HostOutlineForm, ReadsOutlinesWithArcsAndCutouts) {
    std::vector<HostOutline> outlines;
    std::string error;
    // Sweeps are given one per segment, 0 meaning a straight line and 18000000 half a turn. The
    // cut-out has two points 200 apart joined by two half turns, which makes a full circle of
    // radius 100 around (500, 500).
    ASSERT_TRUE(ReadText(R"({"outlines": [
        {"points": [[0, 0], [1000, 0], [1000, 1000], [0, 1000]], "sweeps": [0, 0, 0, 0],
         "cutouts": [{"points": [[400, 500], [600, 500]], "sweeps": [18000000, 18000000]}],
         "positive": false, "width": 20},
        {"points": [[0, 0], [10, 0], [10, 10]], "closed": false}
    ]})",
                         outlines, error))
        << error;
    ASSERT_EQ(outlines.size(), 2u);
    const HostOutline& board = outlines[0];
    // The sign is kept beside the shape and not in it: the area below is still a positive number.
    EXPECT_FALSE(board.positive);
    EXPECT_EQ(board.shape.GetWidth(), 20);
    EXPECT_TRUE(board.shape.IsClosed());
    EXPECT_EQ(board.shape.CountSegments(), 4);
    ASSERT_EQ(board.shape.CountCutouts(), 1);
    // The square covers 1000 * 1000 and the round cut-out takes away pi * 100 * 100. A circle
    // flattened into chords would miss this by far more than the tolerance.
    EXPECT_NEAR(board.shape.RegionArea(), 1e6 - std::numbers::pi * 10000, 1e-3);
    EXPECT_FALSE(outlines[1].shape.IsClosed());
    // Three points give two segments when open. Closed, they would give three, as the four points
    // of the square give four.
    EXPECT_EQ(outlines[1].shape.CountSegments(), 2);
}

TEST(HostOutlineForm, RefusesWhatIsNotInTheFormWithItsLine) {
    // Line breaks inside the texts put the fault on a known line, so that counting is tested along
    // with the message. Some limits worth knowing: 3000000000 does not fit a signed 32-bit
    // integer, a sweep must stay below the full turn of 36000000, and two points of a closed
    // outline need two sweeps because the closing segment has one too.
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    } const cases[] = {
        {"not JSON", "{\"outlines\": [\n  {\"points\": [[0, 0]]\n}", "in.json:3: not JSON"},
        {"no outlines", "{}", "in.json:1: an outlines document needs an \"outlines\" list"},
        {"unknown key", "{\"outlines\": [\n {\"points\": [[0, 0]],\n  \"colour\": 1}]}", "in.json:3: unknown key \"colour\""},
        {"text coordinate", "{\"outlines\": [{\"points\":\n [[0, \"a\"]]}]}", "in.json:2: y must be an integer"},
        {"real coordinate", "{\"outlines\": [{\"points\": [[0.5, 1]]}]}", "in.json:1: x must be an integer"},
        {"huge coordinate", "{\"outlines\": [{\"points\": [[3000000000, 1]]}]}", "in.json:1: x 3000000000 is out of range"},
        {"point of three", "{\"outlines\": [{\"points\": [[0, 1, 2]]}]}", "in.json:1: a point must be [x, y]"},
        {"no points", "{\"outlines\": [{\"points\": []}]}", "in.json:1: an outline needs at least one point"},
        {"sweep count", "{\"outlines\": [{\"points\": [[0, 0], [1, 0]],\n\"sweeps\": [0]}]}",
         "in.json:2: \"sweeps\" holds 1 values for 2 segments"},
        {"full-turn sweep", "{\"outlines\": [{\"points\": [[0, 0], [1, 0]], \"sweeps\": [36000000, 0]}]}",
         "in.json:1: sweep 36000000 is out of range"},
        {"arc without length", "{\"outlines\": [{\"points\": [[0, 0], [0, 0]], \"sweeps\": [100, 0]}]}",
         "in.json:1: an arc needs two different end points"},
        {"negative width", "{\"outlines\": [{\"points\": [[0, 0]], \"width\": -1}]}", "in.json:1: width -1 is out of range"},
        {"open cut-out", "{\"outlines\": [{\"points\": [[0, 0]], \"cutouts\": [\n{\"points\": [[0, 0]], \"closed\": false}]}]}",
         "in.json:2: a cut-out must be closed"},
    };
    for (const Case& c : cases) {
        std::vector<HostOutline> outlines;
        std::string error;
        EXPECT_FALSE(ReadText(c.text, outlines, error)) << c.name;
        // Searching backwards from position 0 can match only at the start, so the error must begin
        // with the expected text. Anything after it is left open.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.name << ": " << error;
    }
}

TEST(HostOutlineForm, WritesAndReadsBackThroughAReplacedFile) {
    ScratchFolder folder;
    CBoundaryShape board(CShape(CBox(0, 0, 1000, 500)));
    board.AddCutout(CShape::Circle(CPoint(200, 200), 50));
    // The explicit array keeps "outlines" a list although it holds a single outline.
    CHostJsonDocument::Json document = {{"outlines", CHostJsonDocument::Json::array({HostOutlineForm::WriteOutline(board, true)})}};
    const std::string path = folder / "out.json";
    std::string error;
    ASSERT_TRUE(CHostJsonDocument::Write(path, document, error)) << error;
    CHostJsonDocument read;
    std::vector<HostOutline> outlines;
    ASSERT_TRUE(read.Read(path, error) && HostOutlineForm::ReadOutlines(read, outlines, error)) << error;
    ASSERT_EQ(outlines.size(), 1u);
    // Equal areas show that the circle came back as arcs, since chords in its place would change
    // the area.
    EXPECT_NEAR(outlines[0].shape.RegionArea(), board.RegionArea(), 1e-6);
    EXPECT_EQ(outlines[0].shape.CountCutouts(), 1);
    // Only the target is left in the folder.
    int files = 0;
    // Each regular file adds 1, so a working file left beside the target would raise the count to
    // 2.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);

    // A target that cannot be written is reported and nothing appears.
    const std::string missing = folder / "no/out.json";
    // The folder "no" does not exist, so the write has to fail. Writing and reading both put the
    // path in front of the reason.
    EXPECT_FALSE(CHostJsonDocument::Write(missing, document, error));
    EXPECT_EQ(error.rfind(missing + ": ", 0), 0u) << error;
    EXPECT_FALSE(read.Read(missing, error));
    EXPECT_EQ(error.rfind(missing + ": cannot open", 0), 0u) << error;
}

TEST(HostOutlineForm, ReadsPointsDocuments) {
    CHostJsonDocument document;
    std::string error;
    std::vector<CPoint> points;
    ASSERT_TRUE(document.Parse(R"({"points": [[1, 2], [-3, 4]]})", "p.json", error));
    ASSERT_TRUE(HostOutlineForm::ReadPoints(document, points, error)) << error;
    EXPECT_EQ(points, (std::vector<CPoint>{{1, 2}, {-3, 4}}));
    // The same document object is parsed again and must now hold only the new text. Here the list
    // contains bare numbers where pairs are expected.
    ASSERT_TRUE(document.Parse(R"({"points": [1, 2]})", "p.json", error));
    EXPECT_FALSE(HostOutlineForm::ReadPoints(document, points, error));
    EXPECT_EQ(error, "p.json:1: a point must be [x, y]");
}

} // namespace
