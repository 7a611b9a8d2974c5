/*
 * Applies a file of routing rules to an existing board and writes a board's rules out in the same
 * form. Reading checks the header before it touches the board, then applies each entry as soon as
 * it is read, so the order of entries matters and nothing is rolled back when the input stops
 * early. Via types, via rules and net classes share one RuleInstaller, while width and clearance
 * rules go through applyRules(). Work that depends on the whole file, namely late clearance
 * classes and the search trees, waits for the finish step.
 */
#include "router/designfile/RuleSetFile.h"

#include "router/board/NetClass.h"
#include "router/board/NetTable.h"
#include "router/board/RouterBoard.h"
#include "router/board/RoutingJobSettings.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/ViaType.h"
#include "router/designfile/BoardSetupScope.h"
#include "router/designfile/DesignBuildContext.h"
#include "router/designfile/DesignScanError.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/FileCoordinates.h"
#include "router/designfile/FileLayerStructure.h"
#include "router/designfile/FootprintLibraryScope.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/NetListScope.h"
#include "router/designfile/RouterSettingsScope.h"
#include "router/designfile/RuleInstaller.h"
#include "router/designfile/ScopeReaderKeyword.h"
#include "router/designfile/WriteContext.h"
#include "router/designfile/records/Padstacks.h"
#include "router/designfile/records/PartLibrary.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

#include <istream>

namespace marrowick::designfile {

namespace {


// Only a single character other than a backslash is accepted from the board; without source info,
// or with an empty or longer text, the default is used. The installer, applyRules() and write()
// all ask here, so they agree on one quote text.
std::string quoteOf(const board::RouterBoard& board) {
    if (const auto& source = board.designContext().sourceInfo();
        source && source->sourceText.size() == 1 && source->sourceText != "\\")
        return source->sourceText;
    return std::string(board::DesignContext::DEFAULT_SOURCE_TEXT);
}

void addPadstack(const PadstackRecord& record, board::RouterBoard& board, const FileLayerStructure& layers,
                 const std::string& source) {
    PartLibrary& library = board.library();
    // A library may have no padstack list yet. It has to exist before buildPadstack(), which is
    // handed the list itself and not the library.
    if (!library.padstacks()) library.setPadstacks(std::make_shared<Padstacks>(board.layerStructure()));
    FootprintLibraryScope::buildPadstack(record, *library.padstacks(), layers, board.designContext().coordinateMap(),
                                         [&](long line, std::string_view text) {
                                             DesignBuildContext::reportAt(source, line, text);
                                         });
}

// Counts the brackets an entry reader takes, so that what a failed reader
// leaves of its entry can be skipped: a stray closing bracket would
// otherwise end the file there.
class EntryTokens final : public TokenSource {
public:
    explicit EntryTokens(TokenSource& inner) : inner_(inner) {}
    // The entry reader and skipRest() both draw tokens through here, so depth_ stays the number of
    // brackets of this entry that are still open.
    Token nextToken() override {
        Token token = inner_.nextToken();
        if (token.isOpen()) ++depth_;
        else if (token.isClose()) --depth_;
        return token;
    }
    void setLexicalState(LexicalState state) override { inner_.setLexicalState(state); }
    LexicalState lexicalState() const override { return inner_.lexicalState(); }
    long line() const override { return inner_.line(); }
    std::string_view sourceName() const override { return inner_.sourceName(); }

    // False at the end of the input.
    bool skipRest() {
        // If a reader gives up at x in (via A (b x c) d), depth_ is 2 and two closing brackets are
        // consumed. If it gave up after taking the entry's own closing bracket, depth_ is 0 and
        // nothing is read, which leaves the next entry whole.
        while (depth_ > 0) {
            if (nextToken().isEnd()) return false;
        }
        return true;
    }

private:
    TokenSource& inner_;
    // Starts at 1 because the entry's opening bracket was taken from the inner source before this
    // object was made.
    int depth_ = 1;
};

// The target refers to the board's rules and layers, to the given file layers, and through its
// callbacks to the library, so it must not outlive any of them.
RuleInstallTarget installTarget(board::RouterBoard& board, const FileLayerStructure& layers,
                                const std::string& source) {
    RuleInstallTarget target(board.rules(), board.layers(), layers);
    target.scale = board.designContext().coordinateMap().scale;
    target.quote = quoteOf(board);
    // The design's attach option is not kept on the board; the via types it
    // made show it.
    for (const board::ViaTypePtr& viaType : board.rules().viaTypes().types())
        target.viaAttachAllowed = target.viaAttachAllowed || viaType->attachAllowed();
    PartLibrary& library = board.library();
    target.viaPadstacks = library.viaPadstackArray();
    // Looks into the library at each call, so it also finds padstacks added by entries read after
    // the installer was made, unlike the viaPadstacks list filled above.
    target.findPadstack = [&library](const std::string& name) {
        return library.padstacks() ? library.padstacks()->find(name) : nullptr;
    };
    target.addViaPadstack = [&library](const PadstackPtr& padstack) { library.addViaPadstack(padstack); };
    target.netsNamed = [&board](const std::string& name) { return board.rules().netTable().netsNamed(name); };
    // The source name is captured by value, since the callback lives on inside the installer after
    // this call returns.
    target.report = [source](long line, std::string_view text) { DesignBuildContext::reportAt(source, line, text); };
    return target;
}

// Expects an opening bracket, the two header keywords and the design name, and stops with a
// message at the first token that does not fit. It has no access to the board, so a rejected file
// cannot have changed it.
bool checkHeader(TokenSource& tokens, std::string_view expectedDesignName) {
    const Token open = tokens.nextToken();
    if (!open.isOpen()) {
        tokens.report("'(' expected at the start of a rule set file, found " + open.describe());
        return false;
    }
    const Token rules = tokens.nextToken();
    if (!rules.is(KeywordId::RULES_FILE_KEYWORD)) {
        tokens.report(std::string("'") + std::string(word(KeywordId::RULES_FILE_KEYWORD)) +
                      "' expected at the start of a rule set file, found " + rules.describe());
        return false;
    }
    const Token design = tokens.nextToken();
    if (!design.is(KeywordId::DESIGN_KEYWORD)) {
        tokens.report(std::string("'") + std::string(word(KeywordId::DESIGN_KEYWORD)) + "' expected after '" +
                      std::string(word(KeywordId::RULES_FILE_KEYWORD)) + "', found " + design.describe());
        return false;
    }
    // Set right before the name is read, so that a design name that looks like a keyword or a
    // number still arrives as a name.
    tokens.setLexicalState(LexicalState::NAME_NEXT);
    const Token name = tokens.nextToken();
    if (!name.isName() || name.nameView() != expectedDesignName) {
        tokens.report("the rule set file belongs to design " + name.describe() + ", not to '" +
                      std::string(expectedDesignName) + "': its rules are not applied");
        return false;
    }
    return true;
}

} // namespace

bool RuleSetFile::read(std::istream& input, std::string sourceName, std::string_view expectedDesignName,
                       board::RouterBoard& board, board::RoutingJobSettings* settings) {
    try {
        DesignScanner scanner(input, std::move(sourceName));
        return read(scanner, expectedDesignName, board, settings);
    } catch (const DesignScanError& error) {
        geometry::Diagnostics::line(error.what());
        return false;
    }
}

bool RuleSetFile::read(TokenSource& tokens, std::string_view expectedDesignName, board::RouterBoard& board,
                       board::RoutingJobSettings* settings) {
    if (!checkHeader(tokens, expectedDesignName)) return false;
    // Declared before the installer, which keeps a reference to it, so that it is destroyed after
    // the installer.
    const FileLayerStructure layers = FileLayerStructure::fromBoard(board.layers());
    const std::string source(tokens.sourceName());
    bool rulesChanged = false;
    // Made at the first entry that needs it: it holds the board's via
    // padstacks as they were then.
    std::optional<RuleInstaller> rules;
    const auto installer = [&]() -> RuleInstaller& {
        if (!rules) rules.emplace(installTarget(board, layers, source));
        return *rules;
    };
    // Runs after a complete file and after one that ends early, since entries applied so far count
    // in both cases. Via type classes are resolved before the trees are rebuilt, so that the trees
    // see the final classes. One rebuild at the end serves all entries.
    const auto finish = [&] {
        if (rules) rules->resolveViaTypeClasses();
        // New clearance classes and values change what the trees keep apart.
        if (rulesChanged) board.searchTrees().rebuildAll();
    };
    const auto ended = [&] {
        tokens.report("the rule set file ends before its closing bracket");
        finish();
        return false;
    };
    for (;;) {
        const Token token = tokens.nextToken();
        if (token.isEnd()) return ended();
        // This bracket closes the scope opened in the header, because each case below consumes its
        // own entry up to its closing bracket. Text after it is not read.
        if (token.isClose()) break;
        if (!token.isOpen()) continue;
        const Token entry = tokens.nextToken();
        const Keyword* keyword = entry.keywordOrNull();
        // An entry that does not begin with a keyword is given OPEN_SCOPE, which has no case here,
        // so it is skipped by the default branch like an unsupported keyword.
        switch (keyword ? keyword->id() : KeywordId::OPEN_SCOPE) {
        case KeywordId::RULE_KEYWORD: {
            const std::optional<std::vector<RuleEntry>> rules = Rule::readRuleScope(tokens);
            // A missing result is taken as the end of the input. An empty list is a valid result
            // and just applies nothing.
            if (!rules) return ended();
            applyRules(*rules, board, std::nullopt, source);
            rulesChanged = true;
            break;
        }
        case KeywordId::LAYER_KEYWORD:
            if (!readLayerEntry(board, tokens)) return ended();
            rulesChanged = true;
            break;
        case KeywordId::PADSTACK_KEYWORD: {
            const std::optional<PadstackRecord> record = FootprintLibraryScope::readPadstack(&layers, tokens);
            if (record) addPadstack(*record, board, layers, source);
            break;
        }
        case KeywordId::ANGLE_RULE_KEYWORD: {
            bool endOfInput = false;
            const std::optional<board::AngleRule> rule = BoardSetupScope::readAngleRule(tokens, endOfInput);
            // The flag tells a cut-off file from an angle rule that could not be read: the first
            // ends the reading, the second leaves the board's angle rule as it was.
            if (endOfInput) return ended();
            if (rule) board.rules().setAngleRule(*rule);
            break;
        }
        case KeywordId::VIA_KEYWORD: {
            // Taken before the entry is read, because the token source moves on to later lines
            // while reading and messages should point to where the entry starts.
            const long line = tokens.line();
            EntryTokens entryTokens(tokens);
            std::optional<ViaTypeRecord> record = NetListScope::readViaType(entryTokens);
            if (!record) {
                if (!entryTokens.skipRest()) return ended();
                break;
            }
            record->line = line;
            // With replace set, the file's via type wins over one of the same name on the board.
            // The trees need a rebuild only if it was really installed.
            if (installer().installViaType(*record, true)) rulesChanged = true;
            break;
        }
        case KeywordId::VIA_RULE_KEYWORD: {
            const long line = tokens.line();
            EntryTokens entryTokens(tokens);
            std::optional<ViaRuleRecord> record = NetListScope::readViaRule(entryTokens);
            if (!record) {
                if (!entryTokens.skipRest()) return ended();
                break;
            }
            record->line = line;
            // The first name is the rule's own and the others are its via types: {R} is reported
            // and dropped, {R, V1} is installed. The message also copes with an empty list, where
            // front() would be undefined.
            if (record->names.size() < 2) {
                DesignBuildContext::reportAt(source, line,
                                             "a via rule without via types is not applied: '" +
                                                 (record->names.empty() ? std::string() : record->names.front()) +
                                                 "'");
            } else {
                installer().installViaRule(*record);
            }
            break;
        }
        case KeywordId::NET_CLASS_KEYWORD: {
            const long line = tokens.line();
            EntryTokens entryTokens(tokens);
            std::optional<NetClassRecord> record = NetListScope::readNetClass(entryTokens);
            if (!record) {
                if (!entryTokens.skipRest()) return ended();
                break;
            }
            record->line = line;
            installer().installNetClass(*record);
            rulesChanged = true;
            break;
        }
        case KeywordId::ROUTER_SETTINGS_KEYWORD: {
            const std::optional<board::RoutingJobSettings> read = RouterSettingsScope::read(&layers, tokens);
            // The caller's settings are replaced as a whole, not merged. With a null pointer the
            // entry is still read, so that its tokens are consumed.
            if (read && settings) *settings = *read;
            break;
        }
        default:
            if (!ScopeReaderKeyword::skipRestOfEntry(tokens, entry)) return ended();
            break;
        }
    }
    finish();
    return true;
}

// Applies each rule scope as soon as it is read, so scopes before a bad token keep their effect.
// True means that the entry's closing bracket was reached, even if part of the entry was skipped
// on the way.
bool RuleSetFile::readLayerEntry(board::RouterBoard& board, TokenSource& tokens) {
    const Token name = tokens.nextToken();
    if (!name.isName()) {
        tokens.report("a layer name expected in a layer entry, found " + name.describe());
        // For an entry without a name, (layer), the token is the closing bracket itself, so
        // nothing is left to skip and reading goes on with the next entry.
        return !name.isEnd() && ScopeReaderKeyword::skipRestOfEntry(tokens, name);
    }
    const std::string layerName = name.nameString();
    for (;;) {
        const Token token = tokens.nextToken();
        if (token.isEnd()) return false;
        if (token.isClose()) return true;
        if (!token.isOpen()) {
            tokens.report("a rule scope expected in the entry of layer " + layerName + ", found " + token.describe());
            // The rest of the layer entry is dropped, not just this token: in (layer L1 (rule ...)
            // x (rule ...)) the second rule scope is not applied.
            return ScopeReaderKeyword::skipRestOfEntry(tokens, token);
        }
        const Token entry = tokens.nextToken();
        if (entry.is(KeywordId::RULE_KEYWORD)) {
            const std::optional<std::vector<RuleEntry>> rules = Rule::readRuleScope(tokens);
            if (!rules) return false;
            applyRules(*rules, board, layerName, tokens.sourceName());
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens, entry)) {
            return false;
        }
    }
}

void RuleSetFile::applyRules(const std::vector<RuleEntry>& rules, board::RouterBoard& board,
                             std::optional<std::string_view> layerName, std::string_view sourceName) {
    // A negative index stands for every layer in the code below, both when no layer is named and
    // when the name is unknown.
    int layer = -1;
    if (layerName) {
        layer = board.layers().indexOfName(*layerName);
        if (layer < 0) {
            DesignBuildContext::reportAt(sourceName, 0,
                                         "layer '" + std::string(*layerName) +
                                             "' is not a layer of the board: its rules apply to every layer");
        }
    }
    const FileCoordinateMap& map = board.designContext().coordinateMap();
    const std::string quote = quoteOf(board);
    for (const RuleEntry& entry : rules) {
        if (const auto* width = std::get_if<WidthRule>(&entry)) {
            // The rule gives a full width but the board keeps half widths. Halving is done in
            // floating point and rounded once: 250 board units give 125, and 251 give 125.5 before
            // rounding.
            const std::int32_t halfWidth =
                FileCoordinates::round(FileCoordinates::toBoardDistance(map, width->width) / 2.0);
            if (layer < 0) board.rules().setDefaultHalfWidthAllLayers(halfWidth);
            else board.rules().setDefaultHalfWidth(layer, halfWidth);
        } else {
            // std::get throws for any alternative other than ClearanceRule, so a further kind of
            // RuleEntry would need its own branch before this one.
            BoardSetupScope::applyClearanceRule(quote, board.rules(), map, layer, std::get<ClearanceRule>(entry),
                                                sourceName);
        }
    }
}

bool RuleSetFile::write(const board::RouterBoard& board, const board::RoutingJobSettings* settings,
                        std::ostream& output, std::string_view designName) {
    geometry::ScopedTextWriter writer(output);
    geometry::IdentifierWriter identifiers(WriteContext::reservedStrings(), quoteOf(board));
    // The context only points to the writer and identifier writer above, so it must not be kept
    // beyond this call.
    WriteContext context;
    context.board = &board;
    context.routerSettings = settings;
    context.writer = &writer;
    context.coordinateMap = board.designContext().coordinateMap();
    context.identifiers = &identifiers;
    context.rules = &board.rules();
    context.layers = &board.layers();
    writeBody(context, designName);
    return writer.close();
}

void RuleSetFile::writeBody(WriteContext& context, std::string_view designName) {
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(word(KeywordId::RULES_FILE_KEYWORD));
    writer.write(" ");
    writer.write(word(KeywordId::DESIGN_KEYWORD));
    writer.write(" ");
    // Through the identifier writer: a design name with a blank must read
    // back as the one name the header check compares.
    context.identifiers->write(designName, writer);
    BoardSetupScope::writeAngleRule(context.rules->angleRule(), writer);
    // Without settings the entry is left out, and reading such a file leaves the caller's settings
    // untouched.
    if (context.routerSettings)
        RouterSettingsScope::write(*context.identifiers, *context.layers, *context.routerSettings, writer);
    Rule::writeRules(context, 0);
    // Only via padstacks: pin padstacks belong to the packages of the design.
    const PartLibrary& library = context.board->library();
    if (const auto& padstacks = library.padstacks()) {
        // Padstack numbers run from 1 to count() inclusive, not from 0.
        for (int number = 1; number <= padstacks->count(); ++number) {
            const PadstackPtr padstack = padstacks->get(number);
            if (padstack && library.findViaPadstack(padstack->name()))
                FootprintLibraryScope::writePadstack(*padstack, context);
        }
    }
    // The reader installs entries in file order and refuses a via rule with an unknown via type,
    // so via types must be written before via rules.
    NetListScope::writeViaTypes(context);
    NetListScope::writeViaRules(context);
    // Net classes follow the via types, so a via type may name a clearance class that does not
    // exist yet when it is read back. resolveViaTypeClasses() in the finish step of read() settles
    // that.
    for (const board::NetClassPtr& netClass : context.rules->netClasses().classes())
        NetListScope::writeNetClass(*netClass, context);
    writer.endScope();
}

} // namespace marrowick::designfile
