#pragma once

#include "router/designfile/FileLayer.h"
#include "router/designfile/Token.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace marrowick::designfile {

class FileLayerStructure;
class TokenSource;

// Helpers of the shape readers. Each reader is entered after its keyword;
// when it fails it has printed its message, and finishFailedEntry consumes
// what is left of the entry so that the caller goes on with the next one.
namespace shapereading {

// The layer word after a shape keyword (the scanner is in the layer state).
// Null when the entry gives no shape: the rest of the entry is consumed
// then. Without a layer table (no structure scope read yet) a name is kept
// unresolved for the board build to look up.
FileLayerPtr readLayer(const FileLayerStructure* layers, TokenSource& tokens, std::string_view shapeName);

// Every value up to the entry's closing bracket, nested bracketed entries
// skipped when skipNested is set. False (after a message naming the
// shape) at a value that is no number or at the end of the input; `last`
// is the token that ended the reading.
bool readNumbers(TokenSource& tokens, std::string_view shapeName, bool skipNested, std::vector<double>& numbers,
                 Token& last);

// Consumes the rest of an entry after `last`; false at the end of the input.
bool finishFailedEntry(TokenSource& tokens, const Token& last);

} // namespace shapereading
} // namespace marrowick::designfile
