#pragma once

// A scratch folder for the files of one benchmark run, removed with all it
// holds when the program ends: the written models run to hundreds of
// megabytes.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class BenchScratchFolder {
public:
    explicit BenchScratchFolder(const char* prefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) std::abort();
        m_path = pattern;
    }
    ~BenchScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    BenchScratchFolder(const BenchScratchFolder&) = delete;
    BenchScratchFolder& operator=(const BenchScratchFolder&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
