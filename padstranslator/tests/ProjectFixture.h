#pragma once

// A project in a scratch folder: two boards and three sheets of the test
// data, listed in a project file of the host form.

#include "platform/cresswold/CProject.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::string OrliskTestData(const std::string& name) {
    return std::string(TEST_DATA_DIR) + "/" + name;
}

class ProjectFolder {
public:
    struct Item {
        std::string name;
        CProjectItem::Kind kind;
        std::string data; // the test data file it copies; empty: left missing
    };

    // board1, sheet s1, board2, sheets s2 and s3, in this project order.
    static std::vector<Item> TwoBoardsThreeSheets() {
        return {{"board1.pcb", CProjectItem::kPcb, "ecc83_board.json"},
                {"s1.sch", CProjectItem::kScm, "two_gates.json"},
                {"board2.pcb", CProjectItem::kPcb, "ecc83_board.json"},
                {"s2.sch", CProjectItem::kScm, "ecc83_sheet.json"},
                {"s3.sch", CProjectItem::kScm, "two_gates.json"}};
    }

    explicit ProjectFolder(const std::vector<Item>& items, const std::string& name = "job.prj") {
        CProject project;
        for (const Item& item : items) {
            project.AddItem(CString(item.name), item.kind);
            if (!item.data.empty())
                ScratchFolder::WriteFile(m_folder / item.name, ScratchFolder::ReadFile(OrliskTestData(item.data)));
        }
        std::string error;
        m_path = m_folder / name;
        EXPECT_TRUE(project.WriteFile(m_path, error)) << error;
    }

    const std::string& ProjectPath() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_folder / name; }
    const ScratchFolder& Folder() const { return m_folder; }

private:
    ScratchFolder m_folder;
    std::string m_path;
};

// How often a line occurs in a text.
inline int CountLinesStartingWith(const std::string& text, const std::string& start) {
    int count = 0;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (text.compare(at, start.size(), start) == 0) ++count;
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return count;
}
