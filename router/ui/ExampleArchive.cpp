/*
 * Reads one zip entry into a string, straight from the caller's bytes through libzip. The bytes
 * become a source, the source a read-only archive, and the archive yields the entry; a failure at
 * any step gives none.
 */
#include "router/ui/ExampleArchive.h"

#include <zip.h>

#include <memory>

namespace marrowick::ui {

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

} // namespace

std::optional<std::string> ExampleArchive::readEntry(std::string_view archive, std::string_view entryName) {
    zip_error_t error;
    zip_error_init(&error);
    // The source only reads the caller's bytes; it does not free them.
    zip_source_t* source = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return std::nullopt;
    }
    std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!zip) {
        // Only a successful open hands the source to the archive; after a failed one it must be
        // freed here.
        zip_source_free(source);
        return std::nullopt;
    }
    const std::string name(entryName);
    const zip_int64_t index = zip_name_locate(zip.get(), name.c_str(), 0);
    if (index < 0) return std::nullopt;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size must be known and within the limit before a buffer of that size is allocated.
    if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
        stat.size > LARGEST_ENTRY)
        return std::nullopt;
    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(index), 0));
    if (!file) return std::nullopt;
    std::string contents(static_cast<std::size_t>(stat.size), '\0');
    std::size_t read = 0;
    while (read < contents.size()) {
        const zip_int64_t n = zip_fread(file.get(), contents.data() + read, contents.size() - read);
        // A read may deliver fewer bytes than asked, hence the loop; data ending before the stated
        // size counts as failure.
        if (n <= 0) return std::nullopt;
        read += static_cast<std::size_t>(n);
    }
    return contents;
}

} // namespace marrowick::ui
