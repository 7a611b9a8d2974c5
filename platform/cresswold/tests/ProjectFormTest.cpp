// Projects: their items by kind and the project document of the host form.

#include "platform/cresswold/CProject.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects the names one walk gives, in the order it gives them.
std::vector<std::string> Walk(const CProject& project, bool pcb) {
    std::vector<std::string> names;
    // The starting value does not matter, as First sets the position itself before looking.
    POSITION position = nullptr;
    for (CProjectItem* item = pcb ? project.FirstPcb(position) : project.FirstScm(position); item;
         item = pcb ? project.NextPcb(position) : project.NextScm(position))
        names.push_back(item->GetName().str());
    return names;
}

TEST(Project, ItemsAreWalkedByKindInProjectOrder) {
    CProject project;
    // With no items the first call already answers null.
    EXPECT_TRUE(Walk(project, true).empty());
    project.AddItem("b1.pcb", CProjectItem::kPcb);
    project.AddItem("s1.sch", CProjectItem::kScm);
    // Added without a kind it becomes kOther, so it must show up in neither walk.
    project.AddItem("notes.txt");
    project.AddItem("b2.pcb", CProjectItem::kPcb);
    project.AddItem("s2.sch", CProjectItem::kScm);
    EXPECT_EQ(Walk(project, true), (std::vector<std::string>{"b1.pcb", "b2.pcb"}));
    EXPECT_EQ(Walk(project, false), (std::vector<std::string>{"s1.sch", "s2.sch"}));
    EXPECT_EQ(project.CountScm(), 2);
    // Holds through the base class named in IMPLEMENT_DYNAMIC, not through C++ type information.
    EXPECT_TRUE(project.IsKindOf(RUNTIME_CLASS(CDocument)));
}

TEST(ProjectForm, WritesAndReadsBackItsItemsAndBlocks) {
    ScratchFolder folder;
    CProject project;
    project.AddItem("board.pcb", CProjectItem::kPcb);
    CProjectItem* amp = project.AddItem("amp.sch", CProjectItem::kScm);
    project.AddItem("readme", CProjectItem::kOther);
    project.SetBlockContentsDesign("AMP", amp);
    std::string error;
    ASSERT_TRUE(project.WriteFile(folder / "job.prj", error)) << error;
    // The class name starts at byte 18, after the 8 bytes of magic and the 10 zero bytes. Byte 8
    // is the first of those ten.
    const std::string bytes = ScratchFolder::ReadFile(folder / "job.prj");
    // The record head by which a project file is known.
    EXPECT_EQ(bytes.compare(18, 12, "CProjectItem"), 0);
    EXPECT_EQ(bytes[8], '\0');
    CProject read;
    ASSERT_TRUE(read.ReadFile(folder / "job.prj", error)) << error;
    ASSERT_EQ(read.CountItems(), 3);
    EXPECT_EQ(read.GetItem(0).GetName().str(), "board.pcb");
    EXPECT_EQ(read.GetItem(0).GetKind(), CProjectItem::kPcb);
    EXPECT_EQ(read.GetItem(2).GetKind(), CProjectItem::kOther);
    // The block was set as "AMP"; asking in small letters shows that case is ignored after a round
    // trip too.
    ASSERT_NE(read.GetBlockContentsDesign("amp"), nullptr);
    EXPECT_EQ(read.GetBlockContentsDesign("amp")->GetName().str(), "amp.sch");
    EXPECT_EQ(read.GetPathName().str(), folder / "job.prj");
    // Written again, the same bytes.
    ASSERT_TRUE(read.WriteFile(folder / "again.prj", error)) << error;
    // Equal bytes show that reading lost no item, kind or block and kept their order.
    EXPECT_EQ(ScratchFolder::ReadFile(folder / "again.prj"), bytes);
}

TEST(ProjectForm, RefusesWhatIsNotAProjectWithFileAndLine) {
    ScratchFolder folder;
    CProject good;
    good.AddItem("a.sch", CProjectItem::kScm);
    std::string error;
    ASSERT_TRUE(good.WriteFile(folder / "good.prj", error));
    const std::string head = ScratchFolder::ReadFile(folder / "good.prj").substr(0, 31);
    const std::string path = folder / "bad.prj";
    const struct {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"no head", "{\"project\": {}}", path + ":1: not a project file (its head is missing)"},
        {"unknown key", head + "{\"project\": {\n\"items\": [], \"extra\": 1}}", path + ":3: unknown key \"extra\" in a project"},
        {"item without name", head + "{\"project\": {\"items\": [\n{\"kind\": \"pcb\"}]}}", path + ":3: an item needs a \"name\""},
        {"bad kind", head + "{\"project\": {\"items\": [{\"name\": \"a\",\n \"kind\": \"pdf\"}]}}",
         path + ":3: \"kind\" must be \"pcb\", \"scm\" or \"other\""},
        {"block of no item", head + "{\"project\": {\"blocks\": [{\"block\": \"B\",\n\"design\": \"x.sch\"}]}}",
         path + ":3: the design of a block must be an item of the project"},
        {"not JSON", head + "{\n\n[", ""},
    };
    for (const auto& c : cases) {
        ScratchFolder::WriteFile(path, c.bytes);
        // A fresh project for each case keeps one refusal from affecting the next.
        CProject project;
        EXPECT_FALSE(project.ReadFile(path, error)) << c.name;
        if (!c.message.empty()) EXPECT_EQ(error, c.message) << c.name;
        else EXPECT_EQ(error.rfind(path + ":", 0), 0u) << error;
    }
    CProject missing;
    EXPECT_FALSE(missing.ReadFile(folder / "none.prj", error));
    // The joined text is the path followed by the start of the message. Searching backwards from
    // position 0 can match only at the beginning, so this tests a prefix.
    EXPECT_EQ(error.rfind(folder / "none.prj: cannot open the file", 0), 0u) << error;
}

} // namespace
