/*
 * Gives a test a temporary directory tied to an object's lifetime, with helpers that write files
 * into it and read files back as raw bytes.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace marrowick::tools {

// A scratch folder of its own for each test, removed afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("boardtool-" + name + "-" + std::to_string(::getpid()))) {
        // A process id can be reused, so leftovers of an earlier run are cleared first.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    // With empty text nothing is written and the call only yields a path.
    std::string file(const std::string& name, const std::string& text = {}) const {
        const std::string path = (path_ / name).string();
        if (!text.empty()) std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path path_;
};

} // namespace marrowick::tools
