#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace marrowick::interaction {

// The frame of a board snapshot file, our own binary format: a header (the
// magic text and the format version), then sections, each a four-letter tag
// and its byte length followed by its bytes. Numbers are little-endian;
// doubles are their IEEE bits; texts carry their byte length first.
//
// SnapshotOutput builds the bytes in memory (the caller writes them through
// the replacing file writer). SnapshotInput reads them back and checks every
// length and count against the bytes that are left: a damaged or foreign
// file fails with a SnapshotError naming the file, the section and the byte
// offset, never with a crash.
class SnapshotFile {
public:
    static constexpr std::string_view MAGIC = "MRWKSNAP";
    static constexpr std::uint32_t VERSION = 2;
    static constexpr std::size_t TAG_SIZE = 4;
    static constexpr std::size_t HEADER_SIZE = MAGIC.size() + 4;

    static constexpr std::string_view BOARD_TAG = "BORD";
    static constexpr std::string_view SETTINGS_TAG = "SETT";
    static constexpr std::string_view UNITS_TAG = "UNIT";
    static constexpr std::string_view DRAWING_TAG = "DRAW";

    // The bytes begin with the magic text (a snapshot rather than a design
    // text).
    static bool isSnapshot(std::string_view bytes) { return bytes.substr(0, MAGIC.size()) == MAGIC; }
};

class SnapshotError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SnapshotOutput {
public:
    // Starts with the header.
    SnapshotOutput();

    void writeInt(std::int32_t value);
    void writeLong(std::int64_t value);
    void writeDouble(double value);
    void writeBool(bool value);
    void writeText(std::string_view text);
    // Zigzag, seven bits a byte: small numbers of either sign take one byte.
    void writeVarint(std::int64_t value);
    void writeByte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }

    // A section of the tag (four letters) up to endSection; sections do not
    // nest.
    void beginSection(std::string_view tag);
    void endSection();

    const std::string& bytes() const { return bytes_; }

private:
    void append(std::uint64_t value, int byteCount);

    std::string bytes_;
    std::size_t sectionStart_ = 0;
    bool inSection_ = false;
};

class SnapshotInput {
public:
    // name stands for the file in messages.
    SnapshotInput(std::string_view bytes, std::string name);

    // Checks the magic text and the version.
    void readHeader();
    // Moves to the next section and answers its tag; none at the end of the
    // file. The rest of the current section is passed over.
    std::optional<std::string> nextSection();
    // Nothing of the current section is left.
    bool sectionEnded() const { return position_ == sectionEnd_; }
    // Fails unless the section was read to its end.
    void expectSectionEnd();

    std::int32_t readInt();
    std::int64_t readLong();
    double readDouble();
    // Only 0 and 1 are booleans.
    bool readBool();
    std::string readText();
    std::int64_t readVarint();
    std::uint8_t readByte() { return static_cast<std::uint8_t>(take(1)); }
    // Steps back over bytes just read.
    void unread(std::size_t byteCount) { position_ -= byteCount; }
    // A count of entries of at least bytesPerEntry bytes each; fails when the
    // section cannot hold that many.
    int readCount(std::size_t bytesPerEntry);
    // readCount of a count written as a varint.
    int readVarintCount(std::size_t bytesPerEntry);
    // An ordinal below count.
    int readOrdinal(int count, std::string_view what);

    std::size_t offset() const { return position_; }
    const std::string& name() const { return name_; }
    // Throws a SnapshotError naming the file, the section and the offset.
    [[noreturn]] void fail(std::string_view what) const;

private:
    std::uint64_t take(int byteCount);
    int checkedCount(std::int32_t count, std::size_t bytesPerEntry);
    void need(std::size_t byteCount) const;

    std::string_view bytes_;
    std::string name_;
    std::size_t position_ = 0;
    std::size_t sectionEnd_ = 0;
    std::string section_;
};

} // namespace marrowick::interaction
