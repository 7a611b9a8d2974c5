/*
 * Tables of paths and the file names derived from them, as pure text work with no file touched.
 * The names fall into two groups: result, rules and snapshot are built from the folder and the
 * short name, while progress, stop and intermediate result come from the path as given, less its
 * last extension.
 */
#include "router/ui/DesignFileNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace marrowick::ui {
namespace {

// One input path followed by the names expected from it.
struct NameCase {
    const char* path;
    const char* result;
    const char* rules;
    const char* snapshot;
    const char* progress;
    const char* stop;
    const char* intermediate;
};

TEST(DesignFileNamesTest, DerivedNamesTable) {
    const std::vector<NameCase> cases = {
        {"/d/board.dsn", "/d/board.ses", "/d/board.rules", "/d/board.mrb", "/d/board.progress", "/d/board.stop",
         "/d/board_pass.ses"},
        // The short name ends at the first dot, the progress name at the last.
        {"/d/a.b.dsn", "/d/a.ses", "/d/a.rules", "/d/a.mrb", "/d/a.b.progress", "/d/a.b.stop", "/d/a.b_pass.ses"},
        // A dot in a folder name is no extension.
        {"/x.y/board", "/x.y/board.ses", "/x.y/board.rules", "/x.y/board.mrb", "/x.y/board.progress",
         "/x.y/board.stop", "/x.y/board_pass.ses"},
        {"/x.y/z.w/b.dsn", "/x.y/z.w/b.ses", "/x.y/z.w/b.rules", "/x.y/z.w/b.mrb", "/x.y/z.w/b.progress",
         "/x.y/z.w/b.stop", "/x.y/z.w/b_pass.ses"},
        // A snapshot is saved onto itself, whatever the case of its extension.
        {"/d/saved.MRB", "/d/saved.ses", "/d/saved.rules", "/d/saved.MRB", "/d/saved.progress", "/d/saved.stop",
         "/d/saved_pass.ses"},
        // Names of dots only keep their whole name as short name.
        {"/d/.dsn", "/d/.dsn.ses", "/d/.dsn.rules", "/d/.dsn.mrb", "/d/.dsn.progress", "/d/.dsn.stop",
         "/d/.dsn_pass.ses"},
        {"/d/...", "/d/....ses", "/d/....rules", "/d/....mrb", "/d/....progress", "/d/....stop", "/d/..._pass.ses"},
        {"bare.dsn", "./bare.ses", "./bare.rules", "./bare.mrb", "bare.progress", "bare.stop", "bare_pass.ses"},
        {"/top.dsn", "/top.ses", "/top.rules", "/top.mrb", "/top.progress", "/top.stop", "/top_pass.ses"},
    };
    for (const NameCase& c : cases) {
        // Names the path in a failure, as the same six checks run for each row.
        SCOPED_TRACE(c.path);
        const DesignFileNames names(c.path);
        EXPECT_EQ(names.resultFile(), c.result);
        EXPECT_EQ(names.rulesFile(), c.rules);
        EXPECT_EQ(names.snapshotFile(), c.snapshot);
        EXPECT_EQ(names.progressFile(), c.progress);
        EXPECT_EQ(names.stopFile(), c.stop);
        EXPECT_EQ(names.intermediateResultFile(), c.intermediate);
    }
}

TEST(DesignFileNamesTest, BaseNameAndDirectoryOf) {
    // The cut is at the last dot, but a dot at the very start or end does not count: a.b.c becomes
    // a.b, while .x and a. stay whole.
    const std::vector<std::pair<const char*, const char*>> baseNames = {
        {"a.b.c", "a.b"}, {".x", ".x"}, {"a.", "a."}, {"abc", "abc"}, {"a.b", "a"}};
    for (const auto& [name, base] : baseNames) EXPECT_EQ(DesignFileNames::baseName(name), base) << name;
    // Cuts at the last slash or backslash. A path with no separator, or with its last one at the
    // start or the end, comes back unchanged, so the result need not be a folder: plain gives
    // plain.
    const std::vector<std::pair<const char*, const char*>> directories = {
        {"/a/b", "/a"}, {"a\\b\\c", "a\\b"}, {"/a", "/a"}, {"a/", "a/"}, {"plain", "plain"}};
    for (const auto& [path, directory] : directories) EXPECT_EQ(DesignFileNames::directoryOf(path), directory) << path;
    // The part after the last dot, in lower case, so callers can compare it without regard to
    // case.
    EXPECT_EQ(DesignFileNames::extensionOf("x.Tar.DSN"), "dsn");
    EXPECT_TRUE(DesignFileNames::isSnapshotName("Board.Mrb"));
    // Only the last extension counts; the inner .mrb does not make this a snapshot.
    EXPECT_FALSE(DesignFileNames::isSnapshotName("board.mrb.dsn"));
}

} // namespace
} // namespace marrowick::ui
