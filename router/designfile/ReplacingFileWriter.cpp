/*
 * Streams the text into a temporary file, checks the stream after the flush and again after the
 * close, and only then renames the file over the target; each failure reports one message.
 */
#include "router/designfile/ReplacingFileWriter.h"

#include "router/geometry/Diagnostics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace marrowick::designfile {

namespace {

void report(const std::string& path, const std::string& reason) {
    geometry::Diagnostics::line(path + ": not written: " + reason);
}

} // namespace

bool ReplacingFileWriter::write(const std::string& path, const std::function<bool(std::ostream&)>& writeText) {
    // The process id keeps two programs writing the same target apart.
    const std::string temporary = path + ".tmp" + std::to_string(static_cast<long>(::getpid()));
    bool complete = false;
    {
        // Truncation clears a leftover temporary of the same name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            report(path, std::string("cannot create ") + temporary + ": " + std::strerror(errno));
            return false;
        }
        complete = writeText(out);
        // Pushes buffered text out so that the check below also sees late write errors such as a
        // full disk.
        out.flush();
        if (!out) {
            std::remove(temporary.c_str());
            report(path, "the text could not be written in full");
            return false;
        }
        // Closing can fail too, and then counts as incomplete text.
        out.close();
        if (!out) complete = false;
    }
    if (!complete) {
        std::remove(temporary.c_str());
        report(path, "the writer stopped with an error");
        return false;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Saved first because std::remove may overwrite errno.
        const int error = errno;
        std::remove(temporary.c_str());
        report(path, std::string("cannot replace it: ") + std::strerror(error));
        return false;
    }
    return true;
}

} // namespace marrowick::designfile
