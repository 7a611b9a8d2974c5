/*
 * Reads the router settings entry of a design or rule file into a RoutingJobSettings and writes
 * such settings back as text. Reading is one loop over tokens: an opening bracket announces an
 * entry, the keyword after it picks the reader, and a closing bracket met by the loop itself ends
 * the settings. The token source is the shared state, so a reader has to leave it just past its
 * own entry's bracket, otherwise the loop would stop too early. Layer entries go through
 * readLayerSettings, whose failure discards the settings read so far. The phases are collected in
 * local variables and stored after the loop, while the other values go straight into the settings.
 */
#include "router/designfile/RouterSettingsScope.h"

#include "router/board/core/LayerStructure.h"
#include "router/designfile/DesignTextFile.h"
#include "router/designfile/FileLayerStructure.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/NumberText.h"
#include "router/designfile/ScopeReaderKeyword.h"
#include "router/designfile/TokenSource.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

namespace marrowick::designfile {

namespace {

constexpr std::string_view SCOPE = "router settings";

void reportSettingsEndOfFile(TokenSource& tokens, std::string_view where) {
    tokens.report("unexpected end of file inside the " + std::string(where) + ": closing bracket expected");
}

} // namespace

// One integer carries both the switch and the pass limit of a phase. An entry holding 5 gives 5,
// the off keyword gives -1, and the on keyword falls through both tests to 0; read later takes a
// value of 0 or more as on.
int RouterSettingsScope::readIntegerOrOff(TokenSource& tokens) {
    const Token token = tokens.nextToken();
    int value = 0;
    if (token.isInteger()) value = token.integerValue();
    else if (token.is(KeywordId::OFF_KEYWORD)) value = -1;
    // The token already read is passed along because it may itself be the closing bracket of an
    // empty entry. The result is not looked at here: the value is returned either way.
    ScopeReaderKeyword::skipRestOfEntry(tokens, token);
    return value;
}

bool RouterSettingsScope::readLayerSettings(board::RoutingJobSettings& settings, const FileLayerStructure* layers,
                                            TokenSource& tokens) {
    // Has to come before the next token is read, because it tells the token source to expect a
    // name there.
    tokens.setLexicalState(LexicalState::NAME_NEXT);
    const Token nameToken = tokens.nextToken();
    if (!nameToken.isName()) {
        tokens.report("layer name expected in a layer entry of the router settings, found " + nameToken.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, nameToken);
        return false;
    }
    // Without a table the index is -1 as well, so a layer entry is then refused in the same way as
    // one naming an unknown layer.
    const int layer = layers ? layers->indexOf(nameToken.nameView()) : -1;
    if (layer < 0) {
        tokens.report("layer '" + nameToken.nameString() +
                      "' of the router settings not found: a layer declared before the settings expected");
        // The name is consumed and the layer entry is still open, so this passes its closing
        // bracket. The caller then has one level less to skip.
        ScopeReaderKeyword::skipScope(tokens);
        return false;
    }
    for (;;) {
        const Token token = tokens.nextToken();
        if (token.isClose()) return true;
        if (token.isEnd()) {
            reportSettingsEndOfFile(tokens, "layer entry of the router settings");
            return false;
        }
        // Loose tokens between the entries are passed over without a message.
        if (!token.isOpen()) continue;
        const Token keyword = tokens.nextToken();
        // A closing bracket seen at the top of this loop means the end of the layer entry. The
        // readers called in the branches must therefore consume the bracket of their own entry.
        if (keyword.is(KeywordId::ACTIVE_KEYWORD)) {
            settings.setLayerActive(layer, DesignTextFile::readOnOff(tokens));
        } else if (keyword.is(KeywordId::PREFERRED_DIRECTION_KEYWORD)) {
            const Token direction = tokens.nextToken();
            if (!direction.is(KeywordId::HORIZONTAL_KEYWORD) && !direction.is(KeywordId::VERTICAL_KEYWORD)) {
                tokens.report("'horizontal' or 'vertical' expected as preferred direction, found " +
                              direction.describe());
                // Two levels are open here, the direction entry and the layer entry around it. The
                // first call leaves the inner one, the second the outer one, and the second is
                // skipped if the input has already ended.
                if (ScopeReaderKeyword::skipRestOfEntry(tokens, direction)) ScopeReaderKeyword::skipScope(tokens);
                return false;
            }
            // This branch reads its value by hand, so it also has to take the closing bracket by
            // hand; left in place, it would end the layer entry and the costs after it would be
            // read as router settings.
            const Token close = tokens.nextToken();
            if (!close.isClose()) {
                tokens.report("closing bracket expected after the preferred direction, found " + close.describe());
                if (ScopeReaderKeyword::skipRestOfEntry(tokens, close)) ScopeReaderKeyword::skipScope(tokens);
                return false;
            }
            settings.setPreferredHorizontal(layer, direction.is(KeywordId::HORIZONTAL_KEYWORD));
        } else if (keyword.is(KeywordId::PREFERRED_COST_KEYWORD)) {
            settings.setPreferredCost(layer, DesignTextFile::readNumber(tokens));
        } else if (keyword.is(KeywordId::AGAINST_COST_KEYWORD)) {
            // Takes any number, fractions included, whereas the via and rip-up costs in read are
            // integers.
            settings.setAgainstCost(layer, DesignTextFile::readNumber(tokens));
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens, keyword)) {
            reportSettingsEndOfFile(tokens, "layer entry of the router settings");
            return false;
        }
    }
}

std::optional<board::RoutingJobSettings> RouterSettingsScope::read(const FileLayerStructure* layers,
                                                                   TokenSource& tokens) {
    board::RoutingJobSettings settings;
    // Has to precede the loop, since the layer entries store their values by layer index into
    // these slots.
    settings.setLayerCount(layers ? layers->count() : 0);
    // Absent phases: no fanout, routing passes and optimiser on.
    int fanout = -1;
    // Zero means on without a number given, the same value readIntegerOrOff yields for the on
    // keyword.
    int routing = 0;
    int optimizer = 0;
    for (;;) {
        const Token token = tokens.nextToken();
        if (token.isEnd()) {
            reportSettingsEndOfFile(tokens, SCOPE);
            return std::nullopt;
        }
        if (token.isClose()) break;
        if (!token.isOpen()) continue;
        const Token keyword = tokens.nextToken();
        // A token that is no keyword is mapped to an id without a case below, so it reaches the
        // default branch and its entry is skipped like an unknown one. The pointer is dereferenced
        // only after isKeyword has confirmed it.
        const KeywordId id = keyword.isKeyword() ? keyword.keywordOrNull()->id() : KeywordId::OPEN_SCOPE;
        switch (id) {
        case KeywordId::FANOUT_KEYWORD:
            // A phase entry that occurs twice overwrites the earlier value, so the last one
            // counts.
            fanout = readIntegerOrOff(tokens);
            break;
        case KeywordId::AUTOROUTE_KEYWORD:
            routing = readIntegerOrOff(tokens);
            break;
        case KeywordId::OPTIMIZE_KEYWORD:
            optimizer = readIntegerOrOff(tokens);
            break;
        case KeywordId::VIAS_ALLOWED_KEYWORD:
            settings.setViasAllowed(DesignTextFile::readOnOff(tokens));
            break;
        case KeywordId::VIA_COST_KEYWORD:
            settings.setViaCost(DesignTextFile::readInteger(tokens));
            break;
        case KeywordId::SECOND_VIA_COST_KEYWORD:
            settings.setSecondViaCost(DesignTextFile::readInteger(tokens));
            break;
        case KeywordId::START_RIPUP_COST_KEYWORD:
            settings.setStartRipupCost(DesignTextFile::readInteger(tokens));
            break;
        case KeywordId::START_PASS_KEYWORD:
            settings.setStartPassNumber(DesignTextFile::readInteger(tokens));
            break;
        case KeywordId::LAYER_SETTINGS_KEYWORD:
            if (!readLayerSettings(settings, layers, tokens)) {
                // The settings are dropped; the rest of the entry is passed
                // over so that the structure scope reads on after it.
                ScopeReaderKeyword::skipScope(tokens);
                return std::nullopt;
            }
            break;
        default:
            // Unknown entries are skipped whole, nested brackets included, which lets files with
            // further settings be read. A false result means that the input ended before the entry
            // did.
            if (!ScopeReaderKeyword::skipRestOfEntry(tokens, keyword)) {
                reportSettingsEndOfFile(tokens, SCOPE);
                return std::nullopt;
            }
            break;
        }
    }
    // The sign decides the switch and the number is kept as the limit: 5 gives a limit of 5 and
    // on, 0 a limit of 0 and on, -1 a limit of -1 and off.
    settings.setMaxFanoutPasses(fanout);
    settings.setFanoutOn(fanout >= 0);
    settings.setMaxRoutingPasses(routing);
    settings.setRoutingPassesOn(routing >= 0);
    settings.setMaxOptimizerPasses(optimizer);
    settings.setOptimizerOn(optimizer >= 0);
    return settings;
}

namespace {

// Leaves the entry open after the keyword and a blank. The bracket is written as text instead of
// through beginScope, so the closing one must be written as text too, as writeEntry does.
void openEntry(geometry::ScopedTextWriter& writer, KeywordId keyword) {
    writer.newLine();
    writer.write(geometry::ScopedTextWriter::openScopeToken);
    writer.write(Keyword::get(keyword).name());
    writer.write(" ");
}

void writeEntry(geometry::ScopedTextWriter& writer, KeywordId keyword, std::string_view value) {
    openEntry(writer, keyword);
    writer.write(value);
    writer.write(geometry::ScopedTextWriter::closeScopeToken);
}

std::string_view onOff(bool on) { return Keyword::get(on ? KeywordId::ON_KEYWORD : KeywordId::OFF_KEYWORD).name(); }

} // namespace

// The phases go out as words, so a pass limit does not survive a round trip: a fanout of 5 is
// written as on and read back as 0. The layer loop runs over the board's layers and uses the same
// index for the settings, which therefore need a slot for each board layer.
void RouterSettingsScope::write(const geometry::IdentifierWriter& identifiers, const board::LayerStructure& layers,
                                const board::RoutingJobSettings& settings, geometry::ScopedTextWriter& writer) {
    writer.beginScope();
    writer.write(Keyword::get(KeywordId::ROUTER_SETTINGS_KEYWORD).name());
    writeEntry(writer, KeywordId::FANOUT_KEYWORD, onOff(settings.isFanoutOn()));
    writeEntry(writer, KeywordId::AUTOROUTE_KEYWORD, onOff(settings.isRoutingPassesOn()));
    writeEntry(writer, KeywordId::OPTIMIZE_KEYWORD, onOff(settings.isOptimizerOn()));
    writeEntry(writer, KeywordId::VIAS_ALLOWED_KEYWORD, onOff(settings.isViasAllowed()));
    // The temporary holding the digits lives until the end of the statement, which covers the
    // call. Its view must not be kept beyond that.
    writeEntry(writer, KeywordId::VIA_COST_KEYWORD, NumberText::integer(settings.getViaCost()).view());
    writeEntry(writer, KeywordId::SECOND_VIA_COST_KEYWORD, NumberText::integer(settings.getSecondViaCost()).view());
    writeEntry(writer, KeywordId::START_RIPUP_COST_KEYWORD, NumberText::integer(settings.getStartRipupCost()).view());
    writeEntry(writer, KeywordId::START_PASS_KEYWORD, NumberText::integer(settings.getStartPassNumber()).view());
    for (int layer = 0; layer < layers.layerCount(); ++layer) {
        writer.beginScope();
        writer.write(Keyword::get(KeywordId::LAYER_SETTINGS_KEYWORD).name());
        writer.write(" ");
        // The name goes through the identifier writer, which can quote it where the characters of
        // the name require that.
        identifiers.write(layers.layer(layer).name, writer);
        writeEntry(writer, KeywordId::ACTIVE_KEYWORD, onOff(settings.isLayerActive(layer)));
        writeEntry(writer, KeywordId::PREFERRED_DIRECTION_KEYWORD,
                   Keyword::get(settings.isPreferredHorizontal(layer) ? KeywordId::HORIZONTAL_KEYWORD
                                                                      : KeywordId::VERTICAL_KEYWORD)
                       .name());
        writeEntry(writer, KeywordId::PREFERRED_COST_KEYWORD,
                   NumberText::singlePrecision(static_cast<float>(settings.getPreferredCost(layer))).view());
        writeEntry(writer, KeywordId::AGAINST_COST_KEYWORD,
                   NumberText::singlePrecision(static_cast<float>(settings.getAgainstCost(layer))).view());
        writer.endScope();
    }
    writer.endScope();
}

} // namespace marrowick::designfile
