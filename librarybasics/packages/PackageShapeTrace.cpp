/*
 * Writes the segments of a shape as a small text file in the user's cache folder. The whole text
 * is built in memory, written to a temporary file and then renamed to its final name. A failure on
 * the way ends the work silently, so callers cannot tell whether a trace was written.
 */
#include "librarybasics/packages/PackageShapeTrace.h"

#include "platform/corlow/CSegment.h"
#include "platform/corlow/CShape.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// An empty variable counts as unset, and an empty result means there is nowhere to write.
std::string CacheFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache) return std::string(cache) + "/pcbsuite";
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) + "/.cache/pcbsuite" : std::string();
}

int Rounded(double value) {
    return static_cast<int>(std::lround(value));
}

} // namespace

void WritePackageShapeTrace(const char* name, const CShape& outline) {
    std::string folder = CacheFolder();
    if (folder.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return;
    std::string text = "Segs " + std::to_string(outline.CountSegments()) + "\n";
    POSITION pos = nullptr;
    // The longest line, an arc with four 11-character numbers, takes 55 characters and fits
    // easily.
    char line[128];
    for (const CSegment* s = outline.FirstSegment(pos); s; s = outline.NextSegment(pos)) {
        if (s->IsArc())
            std::snprintf(line, sizeof line, "Arc  %d,%d,%d,%d,%d\n", s->IsAntiClockwise() ? 1 : 0, s->End().x,
                          s->End().y, Rounded(s->Centre().x), Rounded(s->Centre().y));
        else
            std::snprintf(line, sizeof line, "Line %d,%d\n", s->End().x, s->End().y);
        text += line;
    }
    // A file of our own beside the target, renamed over it: never through a
    // name another user could have placed.
    std::string target = folder + "/" + name + ".txt";
    std::string temporary = target + ".tmp" + std::to_string(::getpid());
    // The x mode refuses an existing file, so a leftover temporary of the same name means no trace
    // is written.
    std::FILE* file = std::fopen(temporary.c_str(), "wbx");
    if (!file) return;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The file is closed even after a short write, and a failed close counts as a failure because
    // buffered data may be lost there.
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), target.c_str()) != 0) std::remove(temporary.c_str());
}
