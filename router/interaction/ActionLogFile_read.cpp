// The action log: the reading side.
#include "router/interaction/ActionLogFile.h"

#include "router/geometry/Diagnostics.h"

#include <cmath>
#include <istream>
#include <iterator>

namespace marrowick::interaction {

namespace {

// A coordinate must round to a 32-bit board coordinate.
constexpr double COORDINATE_LIMIT = 2147483647.0;

} // namespace

bool ActionLogFile::startRead(std::istream& stream, std::string sourceName) {
    // Clears the state of an earlier read first, so a failure below leaves no scanner and
    // isReading() gives false.
    closeRead();
    readName_ = std::move(sourceName);
    if (!stream) {
        geometry::Diagnostics::line(readName_ + ": the action log cannot be read");
        return false;
    }
    readText_.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        geometry::Diagnostics::line(readName_ + ": the action log cannot be read");
        readText_.clear();
        return false;
    }
    // The scanner keeps a view into readText_, not a copy, so the text must stay unchanged for as
    // long as scanner_ lives.
    scanner_ = std::make_unique<ActionLogScanner>(readText_);
    return true;
}

void ActionLogFile::closeRead() {
    // The scanner goes before the text it looks into. The name of the log is kept.
    scanner_.reset();
    readText_.clear();
    readText_.shrink_to_fit();
    pushedBack_.reset();
    readLine_ = 1;
    readFailed_ = false;
    reachedEnd_ = false;
}

void ActionLogFile::readMessage(std::string_view message) const {
    geometry::Diagnostics::line(readName_ + ":" + std::to_string(readLine_) + ": " + std::string(message));
}

void ActionLogFile::failRead(std::string_view message) {
    // Only the first failure prints a message; the flag then holds until closeRead, which
    // startRead also calls.
    if (readFailed_) return;
    readMessage(message);
    readFailed_ = true;
}

// Single source of tokens for the read methods. A token given back comes out first, and readLine_
// returns to that token's line so that messages name the right place.
LogToken ActionLogFile::nextToken() {
    if (pushedBack_) {
        LogToken token = std::move(*pushedBack_);
        pushedBack_.reset();
        readLine_ = token.line;
        return token;
    }
    // This empty token has the kind END, just like the true end of the log. Callers therefore test
    // readFailed_ before looking at the kind; otherwise readKeyword would set reachedEnd_ after a
    // failure.
    if (!scanner_ || readFailed_) return LogToken{};
    LogToken token = scanner_->next();
    readLine_ = token.line;
    if (token.kind == LogToken::Kind::ERROR) {
        failRead("unreadable text \"" + token.text + "\"");
        return LogToken{};
    }
    return token;
}

std::optional<LoggedAction> ActionLogFile::readKeyword() {
    LogToken token = nextToken();
    if (readFailed_) return std::nullopt;
    switch (token.kind) {
    case LogToken::Kind::END:
        reachedEnd_ = true;
        return std::nullopt;
    case LogToken::Kind::NAME:
        // An unknown name is not given back, so the next call moves on to whatever followed it,
        // such as the integers that belonged to it.
        if (const std::optional<LoggedAction> action = loggedActionFromName(token.text)) return action;
        readMessage("unknown keyword \"" + token.text + "\"");
        return std::nullopt;
    default:
        readMessage("a keyword is expected instead of \"" + token.text + "\"");
        // The token stays next in line until readInt or readPoint takes it. Calling readKeyword
        // again on a leftover 5 meets the same 5 and prints the message again.
        pushBack(std::move(token));
        return std::nullopt;
    }
}

int ActionLogFile::readInt() {
    LogToken token = nextToken();
    if (readFailed_) return -1;
    if (token.kind == LogToken::Kind::INTEGER) return token.integer;
    readMessage(token.kind == LogToken::Kind::END ? "an integer is missing at the end of the log"
                                                  : "an integer is expected instead of \"" + token.text + "\"");
    if (token.kind != LogToken::Kind::END) pushBack(std::move(token));
    // A logged -1 gives the same result, so the value alone does not tell that an integer was
    // missing.
    return -1;
}

std::optional<geometry::RealPoint> ActionLogFile::readPoint() {
    LogToken first = nextToken();
    if (readFailed_) return std::nullopt;
    // No message here, because a keyword may stand without its point. The test is for REAL, so
    // "12,5" is no point but two integers, while "12.0,5.0" is one.
    if (first.kind != LogToken::Kind::REAL) {
        if (first.kind != LogToken::Kind::END) pushBack(std::move(first));
        return std::nullopt;
    }
    LogToken second = nextToken();
    if (readFailed_) return std::nullopt;
    if (second.kind != LogToken::Kind::REAL) {
        readMessage("a point with one coordinate is dropped");
        // END need not be given back: the scanner returns it again on the next call.
        if (second.kind != LogToken::Kind::END) pushBack(std::move(second));
        return std::nullopt;
    }
    // The limit itself is excluded: 2147483647.0 ends the read and 2147483646.0 passes. Written as
    // a negated comparison, the test would also turn away a NaN.
    if (!(std::fabs(first.real) < COORDINATE_LIMIT) || !(std::fabs(second.real) < COORDINATE_LIMIT)) {
        failRead("a point lies beyond the board's coordinate range");
        return std::nullopt;
    }
    return geometry::RealPoint{first.real, second.real};
}

} // namespace marrowick::interaction
