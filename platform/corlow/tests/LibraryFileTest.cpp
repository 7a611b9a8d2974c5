// Library files in the JSON host form: checking, the index, read-only
// opening, whole-file writing, items read into parts and symbol designs,
// and the design operations that load them.

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLibraryContent.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/Libraries.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/corlow/LibraryForm.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CAppError.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Shared by several tests, so changes here have wide effects. R0805 must stay the first item,
// because the write-back test compares it with item 0, and it carries a value for each key that
// test expects. LONE has nothing but a name and stands for the defaults.
constexpr const char* kParts = R"({
  "kind": "parts",
  "attributeNames": [{"name": "Value", "flags": 1}],
  "items": [
    {"name": "R0805", "group": "RES", "nameStem": "R", "description": "resistor", "version": 3, "pins": 2,
     "flag": 1, "pcbOnly": true, "defaultFootprint": "0805", "attributes": {"Value": "10k"},
     "gates": [{"symbol": "RESISTOR"}], "reps": [{"name": "normal", "gates": [0]}],
     "assocParts": [{"name": "GLUE", "quantity": 2, "minQuantity": 1}]},
    {"name": "R0603", "group": "RES", "scmOnly": true},
    {"name": "LONE"}
  ]
})";

// Each test gets its own scratch folder, so library files of the same name in different tests
// cannot meet.
class LibraryFile : public ::testing::Test {
protected:
    // Writing a name a second time replaces the file, which the tests use to change a library
    // behind the loader's back.
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = m_folder / name;
        ScratchFolder::WriteFile(path, text);
        return path;
    }
    ScratchFolder m_folder;
};

TEST_F(LibraryFile, TheIndexAnswersWithoutLoadingItems) {
    const std::string path = Write("parts.plb", kParts);
    CPartLibrary* library = CPartLibrary::OpenReadOnly(CString(path));
    ASSERT_NE(library, nullptr) << CAppError::GetLastErrorText().str();
    EXPECT_TRUE(library->Contains("r0805"));
    // Names match whole, though without regard to case: "r0805" is found but the beginning "R08"
    // is not.
    EXPECT_FALSE(library->Contains("R08"));
    EXPECT_EQ(library->ReadPinCount("R0805"), 2);
    // A part that gives no pin count answers -1, which keeps "not stated" apart from a real count.
    EXPECT_EQ(library->ReadPinCount("LONE"), -1);
    EXPECT_EQ(library->GetIndexAttribute("R0805", 2).str(), "c");
    // This attribute tells where a part may be used: "p" for PCB-only, "s" for schematic-only and
    // an empty text for neither.
    EXPECT_EQ(library->GetIndexAttribute("R0805", 3).str(), "p");
    EXPECT_EQ(library->GetIndexAttribute("R0603", 3).str(), "s");
    EXPECT_EQ(library->GetIndexAttribute("LONE", 3).str(), "");
    EXPECT_EQ(library->GetGroupNameForPart("r0603").str(), "RES");
    int pos = 0;
    // The position carries the walk from one call to the next, and an empty name marks its end.
    // The group name is matched without regard to case.
    EXPECT_EQ(library->FirstPartNameInGroup("res", pos).str(), "R0805");
    EXPECT_EQ(library->NextPartNameInGroup("res", pos).str(), "R0603");
    EXPECT_TRUE(library->NextPartNameInGroup("res", pos).IsEmpty());
    library->OnCloseDocument();
}

TEST_F(LibraryFile, PartsReadBackWholeAndWriteBackTheSame) {
    const std::string path = Write("parts.plb", kParts);
    CPartLibrary* library = CPartLibrary::OpenReadOnly(CString(path));
    ASSERT_NE(library, nullptr);
    // The second argument decides whether the body with its gates and representations is loaded.
    // Without it the part has a null body, so callers must test GetBody before using it.
    std::unique_ptr<CPart> part(library->Read("R0805", true));
    std::unique_ptr<CPart> bare(library->Read("R0805", false));
    EXPECT_EQ(library->Read("NOPE", true), nullptr);
    EXPECT_NE(CAppError::GetLastErrorText().str().find("does not hold \"NOPE\""), std::string::npos);
    // The library is closed before the parts are examined: a part that has been read does not
    // depend on the library staying open.
    library->OnCloseDocument();
    ASSERT_TRUE(part);
    EXPECT_EQ(part->GetNameStem().str(), "R");
    EXPECT_TRUE(part->IsPcbOnly());
    ASSERT_NE(part->GetBody(), nullptr);
    EXPECT_EQ(part->GetBody()->FindPartRep("NORMAL")->CountGates(), 1);
    EXPECT_EQ(part->GetBody()->FindAssocPart("glue")->GetMinQuantity(), 1);
    EXPECT_EQ(bare->GetBody(), nullptr);
    CHostJsonDocument document;
    std::string error;
    ASSERT_TRUE(document.Parse(kParts, "x", error));
    // Parsed values are compared, so the layout of kParts does not matter, but a key that the
    // writer dropped or added would fail the test.
    EXPECT_EQ(LibraryForm::WritePart(*part), document.Root()["items"][0]);
}

TEST_F(LibraryFile, SymbolsReadIntoSymbolDesignsOfTheirKind) {
    const std::string path = Write("doc.sdl", R"({"kind": "scm-doc-symbols", "items": [
        {"name": "A4", "type": 3, "version": 7, "pads": ["1"], "attributes": {"Title": "t"},
         "assocParts": [{"name": "FRAME", "quantity": 1, "minQuantity": 0}]}]})");
    // The library is opened through the general symbol class, and the "kind" in the text selects
    // the actual one, here CScmDocSymbolLibrary.
    CSymbolLibrary* library = CSymbolLibrary::OpenReadOnly(CString(path));
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->IsKindOf(RUNTIME_CLASS(CScmDocSymbolLibrary)));
    // For symbols, attribute 0 is the number of pads and attribute 2 the symbol type, both as
    // text.
    EXPECT_EQ(library->GetIndexAttribute("A4", 0).str(), "1");
    EXPECT_EQ(library->GetIndexAttribute("A4", 2).str(), "3");
    std::unique_ptr<CDesign> a4(library->Read("a4"));
    library->OnCloseDocument();
    ASSERT_TRUE(a4);
    EXPECT_TRUE(a4->IsKindOf(RUNTIME_CLASS(CScmDocSymDesign)));
    EXPECT_EQ(a4->GetVersion(), 7);
    EXPECT_EQ(a4->GetSymbolType(), 3);
    // The dumped text is compared, so the order of the keys is part of what the writer must keep.
    EXPECT_EQ(LibraryForm::WriteSymbol(*a4).dump(),
              R"({"name":"A4","type":3,"version":7,"pads":["1"],"attributes":{"Title":"t"},)"
              R"("assocParts":[{"name":"FRAME","quantity":1,"minQuantity":0}]})");
    // A part library is no symbol library, and the other way round.
    EXPECT_EQ(CPartLibrary::OpenReadOnly(CString(path)), nullptr);
    // The file must be of the class asked for or of one derived from it. A PCB symbol library is a
    // sibling and is refused, while the general symbol class below accepts the same file.
    EXPECT_EQ(CTypedDocument::OpenReadOnly(RUNTIME_CLASS(CPcbSymbolLibrary), CString(path), false), nullptr);
    CTypedDocument* any = CTypedDocument::OpenReadOnly(RUNTIME_CLASS(CSymbolLibrary), CString(path), false);
    ASSERT_NE(any, nullptr);
    any->OnCloseDocument();
}

TEST_F(LibraryFile, FaultsAreRefusedWithFileAndLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    // Each text has one fault. Names that differ only in case count as the same, so "A" and "a"
    // clash. Gate numbers start at 0, so with a single gate the number 1 is already too high. The
    // symbol texts are saved with the part extension too, yet they are checked as symbols, because
    // the kind comes from the content.
    const Case cases[] = {
        {"not JSON", "{\n\"kind\": ", ":2: not JSON"},
        {"unknown kind", "{\"kind\": \"tools\"}", ":1: \"kind\" must be one of"},
        {"unknown key", "{\"kind\": \"parts\",\n \"items\": [{\"name\": \"A\",\n \"colour\": 1}]}",
         ":3: unknown key \"colour\" in a part"},
        {"twice the same name", "{\"kind\": \"parts\", \"items\": [{\"name\": \"A\"},\n {\"name\": \"a\"}]}",
         ":2: a second item named \"a\""},
        {"gate out of range",
         "{\"kind\": \"parts\", \"items\": [{\"name\": \"A\", \"gates\": [{\"symbol\": \"S\"}],\n \"reps\": [{\"name\": "
         "\"r\", \"gates\": [1]}]}]}",
         ":2: a representation's gates are numbers"},
        {"negative quantity",
         "{\"kind\": \"parts\", \"items\": [{\"name\": \"A\", \"assocParts\": [{\"name\": \"B\", \"quantity\": -1}]}]}",
         "\"quantity\" -1 is out of range"},
        {"both only flags", "{\"kind\": \"parts\", \"items\": [{\"name\": \"A\", \"scmOnly\": true, \"pcbOnly\": true}]}",
         "both schematic-only and PCB-only"},
        {"pad not a text", "{\"kind\": \"pcb-symbols\", \"items\": [{\"name\": \"A\", \"pads\": [1]}]}",
         "a pad is given by its name"},
        {"empty name", "{\"kind\": \"pcb-symbols\", \"items\": [{\"name\": \"\"}]}", "\"name\" must not be empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same path is rewritten for each case, so a load must not answer from an earlier one.
        const std::string path = Write("bad.plb", c.text);
        std::string error;
        EXPECT_EQ(CLibraryContent::Load(path, error), nullptr);
        // The path has to stand at the very start. The expected message may follow anywhere after
        // it, and where it begins with a colon it also fixes the line.
        EXPECT_EQ(error.rfind(path, 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(LibraryFile, ReadingNeverWritesAndAChangedFileIsReadAgain) {
    const std::string path = Write("parts.plb", kParts);
    const auto before = std::filesystem::last_write_time(path);
    std::string error;
    auto first = CLibraryContent::Load(path, error);
    ASSERT_TRUE(first);
    // Two loads of an unchanged file return the same pointer, so the content is shared between its
    // users and has to be treated as fixed.
    EXPECT_EQ(CLibraryContent::Load(path, error), first) << "unchanged: the same content";
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
    Write("parts.plb", R"({"kind": "parts", "items": [{"name": "NEW"}]})");
    // The rewritten file gives a new content object. The old one is kept alive by the pointer in
    // first and is not updated, so a holder that wants the new items must load again.
    auto second = CLibraryContent::Load(path, error);
    ASSERT_TRUE(second);
    EXPECT_NE(second->Find("NEW"), nullptr);
    EXPECT_NE(first->Find("R0805"), nullptr) << "a content handed out stays as it was";
}

TEST_F(LibraryFile, AWholeLibraryIsWrittenInOneStepOrNotAtAll) {
    const std::string path = Write("parts.plb", kParts);
    std::string error;
    // The outer braces of the value make the list, the next pair the item and the innermost its
    // name entry. The empty name breaks the form, so the write is refused before the target is
    // touched.
    CLibraryContent::Json bad = {{"kind", "parts"}, {"items", {{{"name", ""}}}}};
    EXPECT_FALSE(CLibraryContent::Write(path, bad, error));
    EXPECT_EQ(ScratchFolder::ReadFile(path), kParts);
    CLibraryContent::Json good = {{"kind", "parts"}, {"items", {{{"name", "ONLY"}}}}};
    ASSERT_TRUE(CLibraryContent::Write(path, good, error)) << error;
    auto content = CLibraryContent::Load(path, error);
    ASSERT_TRUE(content);
    // The write replaces the whole library and does not merge: the three earlier parts are gone.
    EXPECT_EQ(content->Entries().size(), 1u);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1) << "no temporary file left";
}

TEST_F(LibraryFile, TheListIndexKeepsTheEarlierFile) {
    const std::string a = Write("a.psl", R"({"kind": "pcb-symbols", "items": [{"name": "SO8"}]})");
    const std::string b = Write("b.psl", R"({"kind": "pcb-symbols", "items": [{"name": "so8"}, {"name": "DIP"}]})");
    // A file that is no library may lie in the same folder. Refreshing the index has to get past
    // it and still list the others.
    const std::string broken = Write("c.psl", "nonsense");
    CLibraryList list;
    list.InsertDir(CString(m_folder.Path().string()), 0);
    list.SetExtension(".psl");
    list.Refresh();
    // Both files hold this symbol, spelled differently. The earlier file wins, and the later one
    // only supplies names not yet known, such as DIP.
    EXPECT_EQ(list.FindLibraryForNamedItem("SO8").str(), a);
    EXPECT_EQ(list.FindLibraryForNamedItem("dip").str(), b);
    EXPECT_TRUE(list.FindLibraryForNamedItem("QFP").IsEmpty());
    std::filesystem::remove(a);
    // No refresh is made in between, so the lookup itself has to notice that the file is gone and
    // fall back to the next one holding the name.
    EXPECT_EQ(list.FindLibraryForNamedItem("SO8").str(), b) << "a file gone from the disk is no longer indexed";
}

TEST_F(LibraryFile, DesignsLoadPartsAndSymbolsAndKeepWhatIsInUse) {
    const std::string parts = Write("parts.plb", kParts);
    const std::string symbols =
        Write("sym.ssl", R"({"kind": "scm-symbols", "items": [{"name": "RESISTOR", "pads": ["1", "2"]}]})");
    CScmDesign design;
    CPart* part = design.AddPart("r0805", CString(parts));
    ASSERT_NE(part, nullptr);
    // A part the design already holds is returned as it is, whatever the case of the name, so
    // pointers handed out earlier stay the ones in use.
    EXPECT_EQ(design.AddPart("R0805", CString(parts)), part);
    EXPECT_EQ(design.AddPart("NOPE", CString(parts)), nullptr);
    // The gate of R0805 refers to this symbol by name. It is loaded before the component is made,
    // and its two pads are what CountPins finds later.
    CSymbol* resistor = design.LoadSymbol("RESISTOR", CString(symbols), false);
    ASSERT_NE(resistor, nullptr);
    EXPECT_EQ(resistor->GetPadCount(), 2);
    CComponent* r1 = design.AddComponent("R1", part, part->GetBody()->GetDefaultPartRep(), nullptr, false, nullptr);
    ASSERT_NE(r1, nullptr);
    EXPECT_FALSE(design.DeletePart(part)) << "R1 uses it";
    EXPECT_FALSE(design.DeleteSymbol(resistor)) << "R1's gate uses it";
    EXPECT_EQ(design.CountPins(), 2);
    // The component has to go first. While R1 exists, deleting its part or its symbol is refused
    // with false and changes nothing. Afterwards both can be deleted, the part also by name.
    design.DeleteComponent(r1);
    EXPECT_TRUE(design.DeleteSymbol(resistor));
    EXPECT_TRUE(design.DeletePart("R0805"));
}

TEST_F(LibraryFile, APartCopyFromAGroupSharesItsBody) {
    CPart first("A");
    first.AddBody()->AddGate("G");
    CScmDesign design;
    // The design takes a copy, so the part passed in stays with the caller, who may change or
    // destroy it.
    CPart* a = design.AddPart(&first);
    EXPECT_NE(a->GetBody(), first.GetBody()) << "the design's copy owns its own body";
    CPart second("B");
    CPart* b = design.AddPart(&second);
    // Parts of a group share one body, so a change made through one is seen by the other. Shared
    // ownership is what lets the body survive the deletion of a on the next lines.
    b->SetBody(a->GetSharedBody());
    EXPECT_EQ(a->GetBody(), b->GetBody());
    design.DeletePart(a);
    EXPECT_EQ(b->GetBody()->GetGateCount(), 1) << "the body lives while a part of the group holds it";
}

} // namespace

// A pad is given either as a plain name or as an object with a name and attributes, and one list
// may mix the two. The fixture from the unnamed namespace above can still be used here, as this is
// the same source file.
TEST_F(LibraryFile, PadsMayCarryAttributesOfTheirOwn) {
    const std::string path = Write("fp.psl", R"({"kind": "pcb-symbols", "items": [
        {"name": "SOT23", "pads": ["1", {"name": "2", "attributes": {"BrenmoorPinName": "E"}}]}]})");
    CSymbolLibrary* library = CSymbolLibrary::OpenReadOnly(CString(path));
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->GetIndexAttribute("SOT23", 0).str(), "2");
    std::unique_ptr<CDesign> sot(library->Read("SOT23"));
    library->OnCloseDocument();
    ASSERT_TRUE(sot);
    EXPECT_EQ(sot->PadNames(), (std::vector<CString>{"1", "2"}));
    // The attribute list runs parallel to the pad names, so a pad without attributes still takes
    // an empty entry. Leaving it out would give "E" to pad 1.
    ASSERT_EQ(sot->PadAttributes().size(), 2u);
    EXPECT_TRUE(sot->PadAttributes()[0].empty());
    ASSERT_EQ(sot->PadAttributes()[1].size(), 1u);
    EXPECT_EQ(sot->PadAttributes()[1][0].second, "E");
    // Pads without attributes are written back as plain names. Type and version were not given and
    // appear as 0, while an empty attribute or associated-part list is left out altogether.
    EXPECT_EQ(LibraryForm::WriteSymbol(*sot).dump(),
              R"({"name":"SOT23","type":0,"version":0,"pads":["1",{"name":"2","attributes":{"BrenmoorPinName":"E"}}]})");

    const std::string bad = Write("bad.psl", "{\"kind\": \"pcb-symbols\", \"items\": [{\"name\": \"A\",\n"
                                             " \"pads\": [{\"name\": \"1\", \"size\": 3}]}]}");
    std::string error;
    EXPECT_EQ(CLibraryContent::Load(bad, error), nullptr);
    EXPECT_NE(error.find(":2: unknown key \"size\" in a pad"), std::string::npos) << error;
}
