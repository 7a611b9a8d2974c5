#pragma once

#include "router/geometry/RealPoint.h"
#include "router/interaction/ActionLogScanner.h"
#include "router/interaction/LoggedAction.h"

#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace marrowick::interaction {

// The writing side of an action log: a text of records, one per line, that
// names each action by its keyword and carries its integers and points, so
// that a replay can re-enact the user's work on a board in the same starting
// condition.
//
// Records: a keyword (its log name), an integer (decimal), a boolean (1 or
// 0) and a point ("x,y", each coordinate with a decimal point in the
// shortest form that reads back exactly). Every record is flushed at once,
// so that a crash keeps the log up to the last action; the log is appended
// to in place, not written through a temporary file.
//
// The reading side takes the whole log as it stands when the read starts
// (a log still being written, even the same file, is not read further), and
// hands out its keywords, integers and points. Every message of a read names
// the log and the line.
//
// Threads: the event thread and the worker thread may both write; a mutex
// keeps a keyword and its records together. Only the replaying thread reads.
class ActionLogFile {
public:
    ActionLogFile();
    ~ActionLogFile();
    ActionLogFile(const ActionLogFile&) = delete;
    ActionLogFile& operator=(const ActionLogFile&) = delete;

    // Writes into the stream from now on (a stream already being written is
    // closed first). Null changes nothing and gives false.
    bool startWrite(std::unique_ptr<std::ostream> stream);
    // Writes into the file, emptied first; false after a message naming the
    // file when it cannot be opened.
    bool startWriteFile(const std::string& path);
    // Flushes and closes the stream; writing stops.
    void closeWrite();
    bool isWriting() const;

    // One record each, only while writing. A point that is missing or not
    // finite prints a message line instead.
    void writeKeyword(LoggedAction action);
    void writeInt(int value);
    void writePoint(const std::optional<geometry::RealPoint>& point);
    // The keyword and then its record.
    void writeKeywordInt(LoggedAction action, int value);
    void writeKeywordPoint(LoggedAction action, const std::optional<geometry::RealPoint>& point);
    void writeKeywordBoolean(LoggedAction action, bool flag);
    // The keyword and its two integer records.
    void writeKeywordIntInt(LoggedAction action, int first, int second);

    // A coordinate as the log writes it: 12500.0, -0.5, 1.25e+20 becomes
    // 1.25e+20, 1e+20 becomes 1.0e+20.
    static std::string coordinateText(double value);
    static std::string pointText(const geometry::RealPoint& point);

    // ---- reading
    // Takes the text of the stream as it stands now; false (a message) when
    // it cannot be read. The name is the log's in every message.
    bool startRead(std::istream& stream, std::string sourceName);
    void closeRead();
    bool isReading() const { return scanner_ != nullptr; }
    // The next keyword; none at the end of the log, for a token that is not
    // a name (a message; the token is given back) and for an unknown name (a
    // message; the name is consumed).
    std::optional<LoggedAction> readKeyword();
    // The next integer; -1 with a message when the next token is none (the
    // token is given back).
    int readInt();
    // The next point: two real tokens. None when the first is not one (it
    // is given back), or the second (given back; the first is dropped). A
    // coordinate beyond the board's 32-bit range ends the read.
    std::optional<geometry::RealPoint> readPoint();
    // A character no rule takes, a number beyond its range or an index out
    // of range (failRead) ended the read: every further read gives nothing.
    bool readFailed() const { return readFailed_; }
    // The last keyword read was followed by the end of the log.
    bool reachedEnd() const { return reachedEnd_; }
    // Ends the read with a message.
    void failRead(std::string_view message);
    // One message line naming the log and the current line.
    void readMessage(std::string_view message) const;

private:
    LogToken nextToken();
    void pushBack(LogToken token) { pushedBack_ = std::move(token); }

    // Callers hold the mutex.
    void writeRecord(std::string_view text);
    bool pointWritable(const std::optional<geometry::RealPoint>& point) const;

    mutable std::mutex mutex_;
    std::unique_ptr<std::ostream> stream_;
    bool writing_ = false;

    std::string readText_;
    std::string readName_;
    std::unique_ptr<ActionLogScanner> scanner_;
    std::optional<LogToken> pushedBack_;
    int readLine_ = 1;
    bool readFailed_ = false;
    bool reachedEnd_ = false;
};

} // namespace marrowick::interaction
