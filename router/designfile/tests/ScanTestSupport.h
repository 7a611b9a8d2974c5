#pragma once

#include "router/designfile/DesignScanner.h"
#include "router/designfile/DesignScanError.h"
#include "router/designfile/Token.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace marrowick::designfile::testing {

// A token as plain data, so that sequences can be compared and printed.
struct Scanned {
    std::string text; // Token::describe()
    long line = 0;
    bool operator==(const Scanned&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Scanned& scanned) {
    return out << scanned.text << " @" << scanned.line;
}

// Every token up to the end (or the scan error, as a last element "error: ...").
inline std::vector<Scanned> scanAll(TokenSource& tokens) {
    std::vector<Scanned> result;
    try {
        for (;;) {
            const Token token = tokens.nextToken();
            result.push_back({token.describe(), tokens.line()});
            if (token.isEnd()) break;
        }
    } catch (const DesignScanError& error) {
        result.push_back({std::string("error: ") + error.message(), error.line()});
    }
    return result;
}

inline std::vector<std::string> describeAll(std::string_view text) {
    DesignScanner scanner(text, "test.dsn");
    std::vector<std::string> result;
    for (const Scanned& scanned : scanAll(scanner)) result.push_back(scanned.text);
    return result;
}

// After a reader on "<entry> (next)": exactly the expected message (none
// when it is empty), and the scanner stands right before "(next)".
inline void expectEntryRead(TokenSource& tokens, const geometry::DiagnosticsCapture& capture, std::string_view message,
                            const std::string& name) {
    if (!message.empty()) {
        EXPECT_EQ(capture.lines(), std::vector<std::string>{std::string(message)}) << name;
    } else {
        EXPECT_EQ(capture.count(), 0u) << name << ": " << (capture.count() ? capture.lines()[0] : "");
    }
    EXPECT_TRUE(tokens.nextToken().isOpen()) << name << ": not behind the entry";
    EXPECT_EQ(tokens.nextToken().nameView(), "next") << name;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline std::string dataPath(const std::string& name) { return std::string(TEST_DATA_DIR) + "/" + name; }

inline const std::vector<std::string>& exampleBoards() {
    static const std::vector<std::string> boards = {
        "test_pads_inside_pads.dsn", "ecc83-pp.dsn",          "ecc83-pp-routed.dsn",       "sonde_xilinx.dsn",
        "sonde_xilinx-routed.dsn",   "complex_hierarchy.dsn", "ecc83-pp-other-writer.dsn",
    };
    return boards;
}

// Passes every call on and keeps what came back.
class RecordingTokenSource final : public TokenSource {
public:
    explicit RecordingTokenSource(TokenSource& inner) : inner_(inner) {}
    Token nextToken() override {
        Token token = inner_.nextToken();
        tokens.push_back(token.describe());
        return token;
    }
    void setLexicalState(LexicalState state) override { inner_.setLexicalState(state); }
    LexicalState lexicalState() const override { return inner_.lexicalState(); }
    long line() const override { return inner_.line(); }
    std::string_view sourceName() const override { return inner_.sourceName(); }

    std::vector<std::string> tokens;

private:
    TokenSource& inner_;
};

// A stream of `count` copies of `unit` made on the fly: large inputs without
// large memory.
class RepeatingStreamBuffer final : public std::streambuf {
public:
    RepeatingStreamBuffer(std::string unit, std::uint64_t count) : unit_(std::move(unit)), left_(count) {
        for (int i = 0; i < 4096 && i < static_cast<int>(count); ++i) block_ += unit_;
    }

protected:
    int_type underflow() override {
        if (left_ == 0) return traits_type::eof();
        const std::uint64_t units = std::min<std::uint64_t>(left_, block_.size() / unit_.size());
        left_ -= units;
        setg(block_.data(), block_.data(), block_.data() + units * unit_.size());
        return traits_type::to_int_type(block_[0]);
    }

private:
    std::string unit_;
    std::string block_;
    std::uint64_t left_;
};

// A deterministic generator of our own (results must not depend on the
// standard library's distributions).
class SplitMix64 {
public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t below(std::uint64_t bound) { return next() % bound; }

private:
    std::uint64_t state_;
};

} // namespace marrowick::designfile::testing
