#pragma once

// Reads PADS text written by a test through the library reader.

#include "padstranslator/import/CImportPads.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/testing/TestSandbox.h"

#include <fstream>
#include <memory>
#include <string>

// One thousandth of an inch in database units.
inline constexpr int kMil = 2540;

// A file of the translator's test data.
inline std::string TestData(const std::string& name) {
    return std::string(TEST_DATA_DIR) + "/" + name;
}

struct ImportRun {
    std::unique_ptr<CImportPads> reader = std::make_unique<CImportPads>();
    CPcbSymDesign design;
    MerrowbyResult result = MerrowbyNone;
    std::string path;

    PadsLibrary& Library() { return reader->GetLibrary(); }
    // "line: id" of every message, joined by "; ".
    std::string Messages() const {
        std::string text;
        for (const ImportMessage& m : reader->GetMessages()) {
            if (!text.empty()) text += "; ";
            text += std::to_string(m.line) + ": " + std::to_string(m.id);
        }
        return text;
    }
};

// Writes the text as the named file of the scratch folder and imports it.
inline std::unique_ptr<ImportRun> ImportText(const std::string& name, const std::string& text) {
    auto run = std::make_unique<ImportRun>();
    run->path = *TestSandbox::Folder() / name;
    std::ofstream(run->path, std::ios::binary) << text;
    run->result = run->reader->Import(CString(run->path), &run->design, 0, nullptr);
    return run;
}

inline std::unique_ptr<ImportRun> ImportFile(const std::string& path) {
    auto run = std::make_unique<ImportRun>();
    run->path = path;
    run->result = run->reader->Import(CString(path), &run->design, 0, nullptr);
    return run;
}
