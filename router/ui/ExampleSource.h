#pragma once

#include <QUrl>

#include <chrono>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace marrowick::ui {

// Where the example archives come from: a base address under which archive
// A is "A.zip". The default is the folder "examples" beside the program as a
// file address; an http(s) base is read through Qt Network, at most for the
// time-out. Event thread only: an http read runs a local event loop.
class ExampleSource {
public:
    static constexpr std::string_view ARCHIVE_SUFFIX = ".zip";
    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{20000};
    // No archive is taken beyond this size.
    static constexpr qint64 LARGEST_ARCHIVE = 64 * 1024 * 1024;

    // The base of the process; an empty address restores the default.
    static void setBase(const QUrl& base);
    static QUrl base();
    static void setTimeout(std::chrono::milliseconds timeout);

    // The archive's address: the base, the archive name and the suffix.
    static QUrl archiveAddress(std::string_view archiveName);
    // The bytes at a file or http(s) address; none on any failure.
    static std::optional<std::string> fetch(const QUrl& address);
    // The entry "A/entry" of archive A; none on any failure.
    static std::unique_ptr<std::istream> openEntry(std::string_view archiveName, std::string_view entryName);
    // An archive name is the leading part of an example name before the
    // first separator: "ecc83-pp.dsn" is in archive "ecc83-pp".
    static std::string archiveOf(std::string_view exampleName);
};

} // namespace marrowick::ui
