// libFuzzer target of the design text scanner and of the reading built on it
// (scripts/fuzz builds and runs it). Finds crashes, sanitizer reports, hangs
// and unbounded memory, and checks that a stream read in small chunks gives
// exactly the tokens and errors of the same text read from memory. The whole
// read runs too (records, then the board through a headless target and a
// real board, whose routing result and rule set are then written), the
// shape, area, rule and router settings readers run on every entry, and the
// text is read as a rule set file and converted as a routing result.

#include "router/designfile/DesignScanError.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/DesignTextFile.h"
#include "router/designfile/FileLayerStructure.h"
#include "router/designfile/FileShape.h"
#include "router/designfile/HeadlessReadTarget.h"
#include "router/designfile/BoardReadTarget.h"
#include "router/designfile/ResultScriptConverter.h"
#include "router/designfile/RoutingResultWriter.h"
#include "router/designfile/RuleSetFile.h"
#include "router/designfile/Rule.h"
#include "router/designfile/RouterSettingsScope.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/ScopeReaderKeyword.h"
#include "router/geometry/Diagnostics.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace marrowick::designfile;

// The state a reader asks for before each token; none keeps the scanner's own.
std::optional<LexicalState> plannedState(std::uint32_t& seed) {
    static const std::optional<LexicalState> states[] = {
        std::nullopt,           std::nullopt,          std::nullopt,
        std::nullopt,           LexicalState::NORMAL,  LexicalState::NAME_NEXT,
        LexicalState::LAYER_NEXT, LexicalState::QUOTE_CHAR_NEXT, LexicalState::PIN_COMPONENT_NEXT,
        LexicalState::PIN_SEPARATOR_NEXT, LexicalState::QUOTED_A, LexicalState::QUOTED_B,
    };
    seed = seed * 1664525u + 1013904223u;
    return states[(seed >> 16) % (sizeof(states) / sizeof(states[0]))];
}

std::vector<std::string> tokensOf(DesignScanner& scanner, std::uint32_t seed, std::size_t maxTokenLength) {
    scanner.setMaxTokenLength(maxTokenLength);
    std::vector<std::string> result;
    try {
        for (;;) {
            if (const std::optional<LexicalState> state = plannedState(seed)) scanner.setLexicalState(*state);
            const Token token = scanner.nextToken();
            std::string entry = token.describe();
            if (token.isName()) entry += std::to_string(token.nameView().size()) + token.nameString();
            entry += '@' + std::to_string(scanner.line());
            result.push_back(std::move(entry));
            if (token.isEnd()) break;
        }
    } catch (const DesignScanError& error) {
        result.push_back(error.what());
    }
    return result;
}

void compareStreamAndMemory(std::string_view text, std::uint32_t seed, std::size_t chunk, std::size_t maxTokenLength) {
    DesignScanner inMemory(text, "fuzz.dsn");
    const std::vector<std::string> expected = tokensOf(inMemory, seed, maxTokenLength);
    std::istringstream in{std::string(text)};
    DesignScanner streamed(in, "fuzz.dsn", chunk);
    const std::vector<std::string> actual = tokensOf(streamed, seed, maxTokenLength);
    if (actual != expected) {
        std::fprintf(stderr, "stream and memory differ (chunk %zu, seed %u)\n", chunk, seed);
        std::abort();
    }
}

template <class Target>
DesignReadResult readInto(std::string_view text, Target& target) {
    DesignScanner scanner(text, "fuzz.dsn");
    const DesignReadResult result = DesignTextFile::read(scanner, target);
    // A good read always leaves a board, and nothing else does.
    if ((result == DesignReadResult::READ_OK) != target.hasBoard()) {
        std::fprintf(stderr, "read result %d but board %d\n", static_cast<int>(result), target.hasBoard());
        std::abort();
    }
    return result;
}

void readAsDesign(std::string_view text) {
    HeadlessReadTarget headless;
    const DesignReadResult result = readInto(text, headless);
    BoardReadTarget target;
    if (readInto(text, target) != result) {
        std::fprintf(stderr, "the headless and the board target read differently\n");
        std::abort();
    }
    if (result != DesignReadResult::READ_OK) return;
    std::ostringstream out;
    RoutingResultWriter::write(*target.board(), &out, "fuzz.dsn");
    RuleSetFile::write(*target.board(), target.routingJobSettings(), out, "fuzz");
}

// The text as a rule set file and as a routing result, against a small board.
void readAsRulesAndResult(std::string_view text) {
    static constexpr std::string_view BOARD =
        "(pcb fuzz (resolution um 10) (structure (layer top_cu) (layer bottom_cu)"
        " (boundary (rect pcb 0 0 1000 1000)) (rule (width 20) (clearance 10))))";
    BoardReadTarget target;
    DesignScanner scanner(BOARD, "board.dsn");
    if (DesignTextFile::read(scanner, target) != DesignReadResult::READ_OK) std::abort();
    std::istringstream rules{std::string(text)};
    RuleSetFile::read(rules, "fuzz.rules", "fuzz", *target.board(), target.routingJobSettings());
    std::istringstream result{std::string(text)};
    std::ostringstream commands;
    ResultScriptConverter::convert(&result, &commands, *target.board(), "fuzz.ses");
}

// The readers of the structure's entries on whatever follows an opening
// bracket, with a layer table or without one.
void readStructureEntries(std::string_view text) {
    const FileLayerStructure layers({std::make_shared<const FileLayer>(FileLayer{"top_cu", {}, 0, true}),
                                     std::make_shared<const FileLayer>(FileLayer{"gnd", {"GND"}, 1, false}),
                                     std::make_shared<const FileLayer>(FileLayer{"bottom_cu", {}, 2, true})});
    DesignScanner scanner(text, "fuzz.dsn");
    try {
        for (int round = 0; round < 100000; ++round) {
            const Token token = scanner.nextToken();
            if (token.isEnd()) return;
            if (!token.isOpen()) continue;
            const Token keyword = scanner.nextToken();
            const FileLayerStructure* table = round % 3 == 0 ? nullptr : &layers;
            switch (keyword.isKeyword() ? static_cast<int>(keyword.keywordOrNull()->id()) % 6 : 6) {
            case 0: FileShape::readShape(table, scanner); break;
            case 1: FileShape::readAreaShape(round % 2 == 0, table, scanner); break;
            case 2: Rule::readRuleScope(scanner); break;
            case 3: Rule::readLayerRules(scanner); break;
            case 4: RouterSettingsScope::read(table, scanner); break;
            case 5: Rule::readClearanceRule(scanner); break;
            default: ScopeReaderKeyword::skipRestOfEntry(scanner, keyword); break;
            }
        }
    } catch (const DesignScanError&) {
    }
}

// The one-value helpers on whatever follows, as scope readers call them.
void readEntries(std::string_view text) {
    DesignScanner scanner(text, "fuzz.dsn");
    try {
        for (int round = 0; round < 100000; ++round) {
            const Token token = scanner.nextToken();
            if (token.isEnd()) return;
            if (!token.isOpen()) continue;
            const Token keyword = scanner.nextToken();
            switch (keyword.isKeyword() ? static_cast<int>(keyword.keywordOrNull()->id()) % 5 : 5) {
            case 0: DesignTextFile::readNumber(scanner); break;
            case 1: DesignTextFile::readInteger(scanner); break;
            case 2: DesignTextFile::readOnOff(scanner); break;
            case 3: DesignTextFile::readNameList(scanner); break;
            case 4: DesignTextFile::readName(scanner); break;
            default: ScopeReaderKeyword::skipRestOfEntry(scanner, keyword); break;
            }
        }
    } catch (const DesignScanError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        marrowick::geometry::Diagnostics::exchangeSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::uint32_t seed = static_cast<std::uint32_t>(size) * 2654435761u + (size ? data[0] : 0u);
    compareStreamAndMemory(text, seed, 16 + size % 48, DesignScanner::DEFAULT_MAX_TOKEN_LENGTH);
    compareStreamAndMemory(text, seed ^ 0x5bd1e995u, 64 + size % 200, 96);
    readAsDesign(text);
    readAsRulesAndResult(text);
    readEntries(text);
    readStructureEntries(text);
    return 0;
}
