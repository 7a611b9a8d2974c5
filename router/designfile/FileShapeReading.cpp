/*
 * Holds the steps that shape readers share: finding the layer, collecting numbers and consuming
 * the rest of a failed entry. A reader calls readLayer first, which cleans up after itself on
 * failure. After a failed readNumbers the reader has to call finishFailedEntry with the last
 * token.
 */
#include "router/designfile/FileShapeReading.h"

#include "router/designfile/FileLayerStructure.h"
#include "router/designfile/ScopeReaderKeyword.h"
#include "router/designfile/TokenSource.h"

#include <string>

namespace marrowick::designfile::shapereading {

namespace {

FileLayerPtr findLayer(const FileLayerStructure* layers, TokenSource& tokens, std::string_view shapeName,
                       const Token& last) {
    // These two words are tested before the layer table is looked at, so they give a layer even
    // when there is no table.
    if (last.is(KeywordId::DESIGN_KEYWORD)) return FileLayer::allLayers();
    if (last.is(KeywordId::LAYER_TYPE_SIGNAL_KEYWORD)) return FileLayer::signalLayers();
    std::string_view name = last.nameView();
    // The scanner gives the mixed layer type as a word of its own: here it
    // can only be a layer name.
    if (last.is(KeywordId::LAYER_TYPE_MIXED_KEYWORD)) name = last.keywordOrNull()->name();
    else if (!last.isName()) {
        tokens.report("layer name expected after '" + std::string(shapeName) + "', found " + last.describe());
        return nullptr;
    }
    if (!layers) return FileLayer::unresolved(std::string(name));
    const int index = layers->indexOf(name);
    if (index < 0) {
        tokens.report("layer '" + std::string(name) + "' of a " + std::string(shapeName) +
                      " not found: a layer of the structure expected");
        return nullptr;
    }
    return layers->layer(index);
}

} // namespace

FileLayerPtr readLayer(const FileLayerStructure* layers, TokenSource& tokens, std::string_view shapeName) {
    const Token last = tokens.nextToken();
    FileLayerPtr layer = findLayer(layers, tokens, shapeName, last);
    // The token is passed on because it may itself be the closing bracket or the end of the input.
    if (!layer) finishFailedEntry(tokens, last);
    return layer;
}

bool readNumbers(TokenSource& tokens, std::string_view shapeName, bool skipNested, std::vector<double>& numbers,
                 Token& last) {
    for (;;) {
        last = tokens.nextToken();
        if (last.isClose()) return true;
        if (last.isNumber()) {
            // Values are appended and the list is not cleared, so after a failure it still holds
            // the numbers read so far.
            numbers.push_back(last.numberValue());
            continue;
        }
        // Without skipNested an opening bracket falls through to the message below, like any other
        // token that is no number.
        if (skipNested && last.isOpen()) {
            if (!ScopeReaderKeyword::skipScope(tokens)) {
                // last still holds the opening bracket of the nested entry. Setting it to the end
                // tells the caller's finishFailedEntry that nothing is left to consume.
                last = Token::end();
                tokens.report("unexpected end of file inside a " + std::string(shapeName) +
                              ": closing bracket expected");
                return false;
            }
            continue;
        }
        tokens.report("number expected in a " + std::string(shapeName) + ", found " + last.describe());
        return false;
    }
}

bool finishFailedEntry(TokenSource& tokens, const Token& last) {
    return ScopeReaderKeyword::skipRestOfEntry(tokens, last);
}

} // namespace marrowick::designfile::shapereading
