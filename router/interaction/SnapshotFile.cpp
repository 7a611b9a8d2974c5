/*
 * Encodes and decodes a byte stream of a header followed by sections, each a tag, an 8-byte length
 * and a body. Fixed-width numbers go lowest byte first whatever the host's byte order. The output
 * appends to one buffer, with beginSection and endSection called in pairs. The input moves a
 * position towards the current section's end and throws rather than read past it; readHeader comes
 * first, then nextSection until it answers none.
 */
#include "router/interaction/SnapshotFile.h"

#include <bit>
#include <cassert>
#include <climits>

namespace marrowick::interaction {

// ---- output

SnapshotOutput::SnapshotOutput() {
    bytes_.append(SnapshotFile::MAGIC);
    append(SnapshotFile::VERSION, 4);
}

void SnapshotOutput::append(std::uint64_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void SnapshotOutput::writeInt(std::int32_t value) { append(static_cast<std::uint32_t>(value), 4); }

void SnapshotOutput::writeLong(std::int64_t value) { append(static_cast<std::uint64_t>(value), 8); }

void SnapshotOutput::writeDouble(double value) { append(std::bit_cast<std::uint64_t>(value), 8); }

void SnapshotOutput::writeBool(bool value) { bytes_.push_back(value ? 1 : 0); }

void SnapshotOutput::writeText(std::string_view text) {
    append(text.size(), 4);
    bytes_.append(text);
}

void SnapshotOutput::writeVarint(std::int64_t value) {
    // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1 and
    // 150 become 0, 1, 2 and 300.
    std::uint64_t bits = (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
    // Seven bits a byte, lowest first, with the top bit set while more follow: 300 goes out as
    // 0xAC 0x02.
    while (bits >= 0x80) {
        bytes_.push_back(static_cast<char>((bits & 0x7F) | 0x80));
        bits >>= 7;
    }
    bytes_.push_back(static_cast<char>(bits));
}

void SnapshotOutput::beginSection(std::string_view tag) {
    assert(tag.size() == SnapshotFile::TAG_SIZE && !inSection_);
    bytes_.append(tag.substr(0, SnapshotFile::TAG_SIZE));
    // Points at the length field, not the body; eight zero bytes hold its place until endSection
    // knows the length.
    sectionStart_ = bytes_.size();
    append(0, 8);
    inSection_ = true;
}

void SnapshotOutput::endSection() {
    const std::uint64_t length = bytes_.size() - sectionStart_ - 8;
    for (int i = 0; i < 8; ++i) bytes_[sectionStart_ + static_cast<std::size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
    inSection_ = false;
}

// ---- input

SnapshotInput::SnapshotInput(std::string_view bytes, std::string name)
    : bytes_(bytes), name_(std::move(name)), sectionEnd_(bytes.size()), section_("header") {}

void SnapshotInput::fail(std::string_view what) const {
    throw SnapshotError(name_ + ": section " + section_ + ": byte " + std::to_string(position_) + ": " +
                        std::string(what));
}

void SnapshotInput::need(std::size_t byteCount) const {
    // Compares against the bytes left, since adding a huge count to the position could wrap round.
    if (byteCount > sectionEnd_ - position_) fail("the data ends early");
}

std::uint64_t SnapshotInput::take(int byteCount) {
    need(static_cast<std::size_t>(byteCount));
    std::uint64_t value = 0;
    for (int i = 0; i < byteCount; ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes_[position_ + static_cast<std::size_t>(i)]))
                 << (8 * i);
    position_ += static_cast<std::size_t>(byteCount);
    return value;
}

void SnapshotInput::readHeader() {
    if (bytes_.size() < SnapshotFile::HEADER_SIZE || !SnapshotFile::isSnapshot(bytes_))
        fail("not a board snapshot file");
    position_ = SnapshotFile::MAGIC.size();
    const auto version = static_cast<std::uint32_t>(take(4));
    if (version != SnapshotFile::VERSION)
        fail("format version " + std::to_string(version) + " is not the version " +
             std::to_string(SnapshotFile::VERSION) + " this program reads");
    // Leaves an empty section that ends behind the version, which is where nextSection starts.
    sectionEnd_ = position_;
}

std::optional<std::string> SnapshotInput::nextSection() {
    // Jumps over whatever the caller left unread; expectSectionEnd is the call that makes
    // leftovers an error.
    position_ = sectionEnd_;
    // The tag and length lie outside any section, so the limit is the whole file until the length
    // is known.
    sectionEnd_ = bytes_.size();
    if (position_ == bytes_.size()) return std::nullopt;
    section_ = "after " + section_;
    need(SnapshotFile::TAG_SIZE + 8);
    std::string tag(bytes_.substr(position_, SnapshotFile::TAG_SIZE));
    position_ += SnapshotFile::TAG_SIZE;
    section_ = tag;
    const std::uint64_t length = take(8);
    if (length > bytes_.size() - position_) fail("the section is longer than the file");
    sectionEnd_ = position_ + static_cast<std::size_t>(length);
    return tag;
}

void SnapshotInput::expectSectionEnd() {
    if (!sectionEnded()) fail("unexpected data at the end of the section");
}

std::int32_t SnapshotInput::readInt() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(take(4))); }

std::int64_t SnapshotInput::readLong() { return static_cast<std::int64_t>(take(8)); }

double SnapshotInput::readDouble() { return std::bit_cast<double>(take(8)); }

bool SnapshotInput::readBool() {
    const std::uint64_t value = take(1);
    if (value > 1) {
        // Steps back so that the message names the byte of the flag itself.
        --position_;
        fail("a flag that is neither 0 nor 1");
    }
    return value == 1;
}

std::string SnapshotInput::readText() {
    const auto length = static_cast<std::size_t>(take(4));
    // Checked before the copy, so a damaged length fails here instead of yielding a shortened
    // text.
    need(length);
    std::string text(bytes_.substr(position_, length));
    position_ += length;
    return text;
}

std::int64_t SnapshotInput::readVarint() {
    std::uint64_t bits = 0;
    for (int shift = 0;; shift += 7) {
        // Ten bytes use shifts 0 to 63; an eleventh would shift by 70, beyond the 64 bits.
        if (shift > 63) fail("a number longer than ten bytes");
        const std::uint64_t byte = take(1);
        bits |= (byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
    }
    // Undoes the sign folding: 300 gives 150, and 1 gives 0 ^ -1, which is -1.
    return static_cast<std::int64_t>(bits >> 1) ^ -static_cast<std::int64_t>(bits & 1);
}

int SnapshotInput::readVarintCount(std::size_t bytesPerEntry) {
    const std::int64_t count = readVarint();
    if (count < 0 || count > INT32_MAX) fail("a count of " + std::to_string(count));
    return checkedCount(static_cast<std::int32_t>(count), bytesPerEntry);
}

int SnapshotInput::readCount(std::size_t bytesPerEntry) { return checkedCount(readInt(), bytesPerEntry); }

int SnapshotInput::checkedCount(std::int32_t count, std::size_t bytesPerEntry) {
    if (count < 0) fail("a negative count");
    // Dividing avoids an overflowing product: with 100 bytes left and 18 per entry, 5 entries pass
    // and 6 fail. An entry size of 0 skips this limit.
    if (bytesPerEntry > 0 && static_cast<std::size_t>(count) > (sectionEnd_ - position_) / bytesPerEntry)
        fail("a count of " + std::to_string(count) + " beyond the end of the section");
    return count;
}

int SnapshotInput::readOrdinal(int count, std::string_view what) {
    const std::int32_t value = readInt();
    // The count is exclusive: with 3, the ordinals 0 to 2 pass.
    if (value < 0 || value >= count) fail(std::string(what) + " " + std::to_string(value) + " is not known");
    return value;
}

} // namespace marrowick::interaction
