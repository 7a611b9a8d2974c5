#include "router/designfile/LocationOptionScope.h"

#include "router/designfile/ScopeReaderKeyword.h"
#include "router/designfile/TokenSource.h"

namespace marrowick::designfile {

bool LocationOptionScope::readFlag(TokenSource& tokens) {
    const Token value = tokens.nextToken();
    if (!value.isKeyword() && !value.isName() && !value.isNumber()) {
        tokens.report("placement flag value expected, found " + value.describe());
        return false;
    }
    if (value.isOpen() || value.isClose()) {
        tokens.report("placement flag value expected, found " + value.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, value);
        return false;
    }
    const Token close = tokens.nextToken();
    if (!close.isClose()) {
        tokens.report("closing bracket expected after the placement flag value, found " + close.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, close);
        return false;
    }
    return value.is(KeywordId::PLACEMENT_FLAG_VALUE_KEYWORD);
}

} // namespace marrowick::designfile
