// The library scope read into records, before any board is built.

#include "router/designfile/FileLayer.h"
#include "router/designfile/FootprintLibraryScope.h"
#include "router/designfile/tests/DesignTestSupport.h"

#include <gtest/gtest.h>

namespace marrowick::designfile {
namespace {

// A structure of two signal layers, then the library.
std::string libraryText(std::string_view body) {
    return "(pcb b (structure (layer Top (type signal)) (layer Bottom (type signal)))\n(library\n" +
           std::string(body) + "\n))";
}

TEST(LibraryReadTest, PadstackEntries) {
    DesignRecords records;
    std::vector<std::string> messages;
    // The empty shape scope is reported, yet the read succeeds and the entries after it still take
    // effect.
    ASSERT_TRUE(testing::readRecords(libraryText("(padstack round\n"
                                                 "  (shape (circle Top 60 0 0) (extra 1))\n"
                                                 "  (shape (rect signal -10 -10 10 10))\n"
                                                 "  (shape)\n"
                                                 "  (attach off) (absolute on) (unknown x))\n"
                                                 "(padstack \"via 1\" (shape (path Bottom 20 0 0 0 0)))\n"
                                                 "(padstack empty)"),
                                     records, &messages));
    EXPECT_EQ(messages, (std::vector<std::string>{"test.dsn:6: shape expected (rect, circle, polygon or path), found ')'"}));
    ASSERT_EQ(records.padstacks.size(), 3u);
    const PadstackRecord& round = records.padstacks[0];
    EXPECT_EQ(round.name, "round");
    // Three shape scopes give two shapes, since the empty one leaves no null entry behind.
    ASSERT_EQ(round.shapes.size(), 2u);
    EXPECT_EQ(round.shapes[0]->layer().name, "Top");
    EXPECT_TRUE(round.shapes[1]->layer().isSignalLayers());
    EXPECT_FALSE(round.attachAllowed);
    EXPECT_TRUE(round.layersFixed);
    EXPECT_EQ(records.padstacks[1].name, "via 1");
    // Without attach and absolute entries, attaching is allowed and the layers are not fixed, the
    // opposite of what the first padstack sets.
    EXPECT_TRUE(records.padstacks[1].attachAllowed);
    EXPECT_FALSE(records.padstacks[1].layersFixed);
    EXPECT_TRUE(records.padstacks[2].shapes.empty());
}

TEST(LibraryReadTest, PackageEntries) {
    DesignRecords records;
    std::vector<std::string> messages;
    ASSERT_TRUE(testing::readRecords(libraryText("(image \"SO 8\"\n"
                                                 "  (side back)\n"
                                                 "  (pin smd (rotate 90) 1 -100 50.5 (rotate 45))\n"
                                                 "  (pin smd 2 100 50 (other 1))\n"
                                                 "  (pin 7 3 0 0)\n"
                                                 "  (outline (path signal 5 0 0 10 0))\n"
                                                 "  (keepout (rect Top 0 0 10 10))\n"
                                                 "  (keepout named (rect Top 0 0 10 10) (window (rect Top 2 2 3 3)))\n"
                                                 "  (via_keepout (rect signal 0 0 5 5))\n"
                                                 "  (place_keepout p (rect Top 0 0 1 1)))\n"
                                                 "(image plain (side both) (pin smd 1 0 0))\n"
                                                 "(image bare)"),
                                     records, &messages));
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_EQ(records.packages.size(), 3u);
    const PackageRecord& so8 = records.packages[0];
    EXPECT_EQ(so8.name, "SO 8");
    EXPECT_FALSE(so8.isFront);
    ASSERT_EQ(so8.pinRecords.size(), 3u);
    // A rotation after the coordinates wins over one before the pin name.
    EXPECT_EQ(so8.pinRecords[0].padstackName, "smd");
    EXPECT_EQ(so8.pinRecords[0].pinName, "1");
    EXPECT_EQ(so8.pinRecords[0].rotation, 45.0);
    EXPECT_EQ(so8.pinRecords[0].coordinates, (std::array<double, 2>{-100.0, 50.5}));
    // An unknown scope after the coordinates is passed over without a message and leaves the
    // rotation at zero.
    EXPECT_EQ(so8.pinRecords[1].rotation, 0.0);
    // Numbers as names.
    EXPECT_EQ(so8.pinRecords[2].padstackName, "7");
    EXPECT_EQ(so8.pinRecords[2].pinName, "3");
    EXPECT_EQ(so8.outlineShapes.size(), 1u);
    ASSERT_EQ(so8.keepoutShapes.size(), 2u);
    // A keepout without a name keeps an unset name in the record. Numbered names are given by
    // nameUnnamedShapes, tested below.
    EXPECT_FALSE(so8.keepoutShapes[0].name);
    EXPECT_EQ(so8.keepoutShapes[1].name, "named");
    // The window counts as a shape of its keepout: one rect plus one window makes two.
    EXPECT_EQ(so8.keepoutShapes[1].shapes.size(), 2u);
    EXPECT_EQ(so8.viaKeepoutShapes.size(), 1u);
    EXPECT_EQ(so8.placementKeepoutShapes.size(), 1u);
    // Any side word but the back keyword makes the front-side variant.
    EXPECT_TRUE(records.packages[1].isFront);
    EXPECT_TRUE(records.packages[2].isFront);
    EXPECT_TRUE(records.packages[2].pinRecords.empty());
}

TEST(LibraryReadTest, BadRotationsAndSidesAreReportedAndPassed) {
    DesignRecords records;
    std::vector<std::string> messages;
    // Two faults in one package: a stray value after the side word and a rotation that is no
    // number. Each is reported once, and reading goes on with the next entry.
    ASSERT_TRUE(testing::readRecords(libraryText("(image a (side back x) (pin smd 1 0 0 (rotate r)) (pin smd 2 0 0))"),
                                     records, &messages));
    ASSERT_EQ(records.packages.size(), 1u);
    // The side word counts although a stray value follows it.
    EXPECT_FALSE(records.packages[0].isFront);
    ASSERT_EQ(records.packages[0].pinRecords.size(), 2u);
    // A rotation that cannot be read leaves the pin in the list with rotation 0, so the second pin
    // keeps its position in the list.
    EXPECT_EQ(records.packages[0].pinRecords[0].rotation, 0.0);
    EXPECT_EQ(messages.size(), 2u);
}

TEST(LibraryReadTest, MalformedEntriesFailTheRead) {
    const struct {
        const char* name;
        const char* body;
    } cases[] = {
        {"padstack without name", "(padstack (shape (circle Top 1 0 0)))"},
        {"value after a pad shape", "(padstack p (shape (circle Top 1 0 0) stray))"},
        {"end inside a padstack", "(padstack p (shape (circle Top 1 0 0))"},
        {"package without name", "(image (pin smd 1 0 0))"},
        {"pin with one coordinate", "(image a (pin smd 1 0))"},
        {"pin without names", "(image a (pin))"},
        {"outline not closed after its shape", "(image a (outline (rect Top 0 0 1 1) (rect Top 0 0 2 2)))"},
        {"keepout without shape", "(image a (keepout k))"},
        {"end inside a package", "(image a (pin smd 1 0 0)"},
    };
    // The bodies that lack a closing bracket use up one of the two that libraryText appends. The
    // text then runs out while the pcb scope is still open, and the read fails.
    for (const auto& c : cases) {
        // Fresh records and messages for each case, so a message left by an earlier case cannot
        // satisfy the check for a later one.
        DesignRecords records;
        std::vector<std::string> messages;
        EXPECT_FALSE(testing::readRecords(libraryText(c.body), records, &messages)) << c.name;
        EXPECT_FALSE(messages.empty()) << c.name;
    }
}

TEST(LibraryReadTest, UnnamedKeepoutsGetNumberedNames) {
    // The names are taken by value because they are moved into the shapes. The other fields stay
    // empty, as only the names matter to the numbering.
    const auto named = [](std::vector<std::optional<std::string>> names) {
        std::vector<NamedShape> shapes;
        for (auto& name : names) shapes.push_back(NamedShape{std::move(name), {}, {}, 0});
        return shapes;
    };
    const auto namesOf = [](const std::vector<NamedShape>& shapes) {
        std::vector<std::string> names;
        for (const NamedShape& shape : shapes) names.push_back(shape.name.value_or("-"));
        // A dash stands for a name that is still unset, so a shape left unnamed shows up in the
        // comparison.
        return names;
    };
    // One missing name is enough to rename the whole list: a and c are replaced too, by the prefix
    // and the position counted from 1. Numbering only the gap would give a, k_2, c.
    std::vector<NamedShape> partly = named({"a", std::nullopt, "c"});
    FootprintLibraryScope::nameUnnamedShapes(partly, "k_");
    EXPECT_EQ(namesOf(partly), (std::vector<std::string>{"k_1", "k_2", "k_3"}));
    // With no name missing the list is left as it is and the prefix is not used.
    std::vector<NamedShape> all = named({"a", "b"});
    FootprintLibraryScope::nameUnnamedShapes(all, "k_");
    EXPECT_EQ(namesOf(all), (std::vector<std::string>{"a", "b"}));
}

} // namespace
} // namespace marrowick::designfile
