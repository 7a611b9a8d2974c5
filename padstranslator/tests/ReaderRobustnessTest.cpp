// Damaged library files: the reader ends with a result and its messages,
// never a crash or a hang.

#include "padstranslator/tests/ImportFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReaderRobustness, DamagedFilesEndCleanly) {
    // The fixed seed gives the same damage on each run, as the sequence of std::mt19937 is set by
    // the standard, so a failure can be repeated from the round in the trace.
    const unsigned seed = 20261213;
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const char* const tokens[] = {" ", "\n", "\r", "-", "0", "99999999999", "x", "PAD", "T", "G:", "*", "\\", "\"", "."};
    for (const char* name : {"demo.d", "demo.p", "demo.c"}) {
        const std::string original = ReadAll(std::string(TEST_DATA_DIR) + "/" + name);
        for (int round = 0; round < 150; ++round) {
            std::string text = original;
            const int edits = 1 + static_cast<int>(random() % 4);
            // An erase can take the whole of a short text and a resize can cut it to 0; the test
            // for empty text stops the edits before random() % text.size() divides by zero.
            for (int e = 0; e < edits && !text.empty(); ++e) {
                const std::size_t at = random() % text.size();
                switch (random() % 3) {
                case 0: text.erase(at, 1 + random() % 20); break;
                case 1: text.insert(at, tokens[random() % std::size(tokens)]); break;
                default: text.resize(at); break;
                }
            }
            SCOPED_TRACE(std::string(name) + " round " + std::to_string(round));
            // name + 4 skips "demo" and keeps the extension: "demo.d" is imported as "damaged.d".
            auto run = ImportText(std::string("damaged") + (name + 4), text);
            // A file whose kind was recognised but whose import did not complete must leave a
            // message.
            if (run->result != MerrowbyComplete && run->reader->GetKind() != CImportPads::Kind::None) {
                EXPECT_FALSE(run->reader->GetMessages().empty());
            }
        }
    }
}

} // namespace
