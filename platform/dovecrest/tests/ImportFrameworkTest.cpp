/*
 * Exercises the import framework from opening a file to its result, messages and cancellation,
 * using a small importer that sums numbers. The fixture registers the schematic document template
 * and writes the input files into a scratch folder. Most tests go through OpenDesign, Import,
 * Transfer or IsValidFile and then look at what the importer recorded; the token test drives a
 * reader directly. Tests that swap the dialog runner or the window factory put the previous one
 * back, because these hooks outlast a single import. The pair mapping and the ordered map are
 * tested on their own, without the fixture.
 */
#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/dovecrest/CImportDialog.h"
#include "platform/dovecrest/CPartMapList.h"
#include "platform/dovecrest/CSectionImport.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CMap.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/StringTable.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CTypedDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The first pattern covers an insert with a conversion, a plain insert and an escaped percent sign
// in one message.
const StringResource kStrings[] = {{64100, "Count %1!d! of %2, 100%% done"}, {64101, "Reading"}};
// Defined at namespace scope so that the strings are registered before the tests run.
const StringTableRegistration kRegistration(kStrings);

// A line reader whose file is "TEST" followed by lines of numbers; it sums
// them, lengths in the file's unit, and can be told what its dialogs and
// readers do.
class TestImport : public CSectionImport {
public:
    // Opens the file anew on each call and leaves the reader on the "TEST" line, so that
    // ReadImport begins with the line after it. An unreadable or foreign file is reported by
    // throwing, not by returning false.
    bool IsMyFile(const CString& path, UINT, CTypedDocTemplate*& docTemplate, void*&, bool) override {
        ++m_isMyFileCalls;
        CImportReader* reader = CreateReader();
        if (!reader->Open(path)) CFileException::ThrowErrno(reader->GetOpenError(), path);
        if (!reader->FirstLine() || reader->GetLine() != "TEST") CFileException::ThrowErrno(5, path);
        docTemplate = CTypedDocTemplate::Find(RUNTIME_CLASS(CScmDocument));
        return true;
    }
    // The result is set only after the last line, so each early way out leaves the import without
    // MerrowbyComplete.
    void ReadImport() override {
        while (GetReader()->NextLine()) {
            // Comes before any number of the line is added, so a stop on the first line leaves
            // m_sum at 0.
            SetPos();
            int length = 0;
            while (ReadLength(length)) m_sum += length;
            // ReadLength fails both at the end of the line and on a token that is no length; a
            // token still waiting tells the two apart.
            if (GetReader()->Peek()) {
                Warning(64100, 3, "lines");
                return;
            }
        }
        m_Result = MerrowbyComplete;
    }
    UINT GetImportTypeString() override { return 64101; }
    CImportDialog* GetCreateDesignDialog(const CString& name) override {
        m_dialogName = name;
        return m_withDialog ? new CImportDialog(1) : nullptr;
    }
    // Counts the call and still closes the reader through the base class.
    void Close() override {
        ++m_closeCalls;
        CSectionImport::Close();
    }

    long long m_sum = 0;
    int m_isMyFileCalls = 0;
    int m_closeCalls = 0;
    bool m_withDialog = true;
    CString m_dialogName;
};

class ImportFramework : public ::testing::Test {
protected:
    // IsMyFile looks this template up, so it has to be registered before a test opens a file.
    void SetUp() override { CTypedDocTemplate::Add(RUNTIME_CLASS(CScmDocument), "\nSchematic\n"); }
    // Each call writes to the same path, so a second call within a test replaces the first file.
    std::string File(const std::string& text) {
        std::string path = m_folder / "Sheet1.txt";
        ScratchFolder::WriteFile(path, text);
        return path;
    }
    ScratchFolder m_folder;
};

TEST_F(ImportFramework, OpenDesignRunsTheReaderAsAProgressJob) {
    TestImport import;
    import.m_LengthUnit = 2.5;
    CScmDesign design;
    void* handle = nullptr;
    // The blank line adds nothing, and the rounded lengths sum to 3 + 5 - 3 = 5.
    EXPECT_EQ(import.OpenDesign(CString(File("TEST\n1 2\n\n-1\n")), &design, 0x8000, handle, nullptr), MerrowbyComplete);
    // 2.5 -> 3, 5, -2.5 -> -3
    EXPECT_EQ(import.m_sum, 5);
    EXPECT_EQ(import.m_Design, &design);
    // The dialog gets the file's name without folder and extension.
    EXPECT_EQ(import.m_dialogName, "Sheet1");
    EXPECT_EQ(import.GetWindowTitle(), "Reading");
    EXPECT_EQ(import.GetBar(0).upper, CSectionImport::kProgressSteps);
    EXPECT_GT(import.GetBar(0).position, 0);
    EXPECT_TRUE(import.GetMessages().empty());
    // Only a lower limit, so the framework may close the reader more than once.
    EXPECT_GE(import.m_closeCalls, 1);
}

// With a null design, the kind to create follows from the template that IsMyFile found.
TEST_F(ImportFramework, WithoutADesignTheImportMakesOneOfTheTemplatesKind) {
    TestImport import;
    void* handle = nullptr;
    EXPECT_EQ(import.OpenDesign(CString(File("TEST\n4\n")), nullptr, 0x8000, handle, nullptr), MerrowbyComplete);
    ASSERT_NE(import.m_Design, nullptr);
    EXPECT_TRUE(import.m_Design->IsKindOf(RUNTIME_CLASS(CScmDesign)));
}

TEST_F(ImportFramework, MessagesNameFileAndLineAndTakeTheirInserts) {
    TestImport import;
    CScmDesign design;
    void* handle = nullptr;
    const std::string path = File("TEST\n1\n2 x\n");
    EXPECT_EQ(import.OpenDesign(CString(path), &design, 0x8000, handle, nullptr), MerrowbyNone);
    ASSERT_EQ(import.GetMessages().size(), 1u);
    const ImportMessage& m = import.GetMessages()[0];
    EXPECT_EQ(m.kind, ImportMessage::kWarning);
    EXPECT_EQ(m.id, 64100u);
    EXPECT_EQ(m.file, path);
    EXPECT_EQ(m.line, 3);
    // This 3 is the insert passed by ReadImport, not the line number, which merely has the same
    // value.
    EXPECT_EQ(m.text, "Count 3 of lines, 100% done");
    // A warning does not count as an error, even though the read ended early.
    EXPECT_FALSE(import.HasError());
}

TEST_F(ImportFramework, FormattingOfMessagePatterns) {
    struct Case {
        const char* pattern;
        const char* text;
    };
    // Two inserts are supplied, so "%3" shows what becomes of a missing one.
    const Case cases[] = {
        {"%1 and %2", "a and b"},
        {"%2!d! before %1!s!", "b before a"},
        {"%3 missing", " missing"},
        {"100%%", "100%"},
        {"%1!unclosed", "a!unclosed"},
        {"trailing %", "trailing %"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatImportMessage(c.pattern, {"a", "b"}), c.text) << c.pattern;
}

TEST_F(ImportFramework, ACancelledDialogOrAForeignFileReadsNothing) {
    // Answers each dialog with Cancel until the previous runner is put back below.
    CImportDialog::Runner previous = CImportDialog::SetRunner([](CImportDialog&) { return IDCANCEL; });
    TestImport cancelled;
    CScmDesign design;
    void* handle = nullptr;
    EXPECT_EQ(cancelled.OpenDesign(CString(File("TEST\n1\n")), &design, 0x8000, handle, nullptr), MerrowbyNone);
    EXPECT_TRUE(cancelled.WasCancelled());
    EXPECT_EQ(cancelled.m_sum, 0);

    // Layer mapping only: no dialog, the reader runs.
    TestImport mapping;
    CMapStringToString layers;
    // The cancelling runner is still installed here, so a complete read shows that no dialog was
    // run.
    EXPECT_EQ(mapping.Transfer(CString(File("TEST\n1\n")), &design, 0x8000, true, "Name", &layers), MerrowbyComplete);
    EXPECT_TRUE(mapping.m_dialogName.IsEmpty());
    EXPECT_EQ(mapping.GetLayerMappings(), &layers);
    CImportDialog::SetRunner(previous);

    TestImport foreign;
    // The first line is not "TEST", so IsMyFile throws and the framework turns that into a single
    // error message.
    EXPECT_EQ(foreign.Import(CString(File("OTHER\n")), &design, 0x8000, nullptr), MerrowbyNone);
    ASSERT_EQ(foreign.GetMessages().size(), 1u);
    EXPECT_TRUE(foreign.HasError());
    EXPECT_EQ(foreign.GetMessages()[0].file, m_folder / "Sheet1.txt");
}

// Covers a valid file, a foreign one and a missing one.
TEST_F(ImportFramework, IsValidFileAnswersAndCloses) {
    TestImport import;
    CTypedDocTemplate* docTemplate = nullptr;
    void* handle = nullptr;
    EXPECT_TRUE(import.IsValidFile(CString(File("TEST\n")), 0x8000, docTemplate, handle));
    EXPECT_EQ(docTemplate, CTypedDocTemplate::Find(RUNTIME_CLASS(CScmDocument)));
    EXPECT_FALSE(import.IsValidFile(CString(File("NOT\n")), 0x8000, docTemplate, handle));
    EXPECT_FALSE(import.IsValidFile(CString(m_folder / "missing.txt"), 0x8000, docTemplate, handle));
    // One close for each of the three calls, including the one whose file could not be opened.
    EXPECT_EQ(import.m_closeCalls, 3);
}

// A window that asks to stop on its first poll.
class StoppingWindow : public CProgressWindow {
public:
    void Show(int) override {}
    void Hide() override {}
    void SetTitle(const CString&) override {}
    void SetRange(int, int, int) override {}
    void SetPos(int, int) override {}
    void SetMessage(int, const CString&) override {}
    // Reports a stop at once, so the first progress check ends the job.
    bool PollCancel() override { return true; }
};

TEST_F(ImportFramework, StoppingTheProgressJobEndsTheReadQuietly) {
    CProgressDialog::WindowFactory previous =
        CProgressDialog::SetWindowFactory([](CProgressDialog&) { return std::make_unique<StoppingWindow>(); });
    TestImport import;
    CScmDesign design;
    void* handle = nullptr;
    EXPECT_EQ(import.OpenDesign(CString(File("TEST\n1\n2\n")), &design, 0x8000, handle, nullptr), MerrowbyNone);
    // Put back right after the run so that later tests get their usual window.
    CProgressDialog::SetWindowFactory(previous);
    EXPECT_TRUE(import.WasCancelled());
    // A stop by the user is marked by WasCancelled alone and leaves no message.
    EXPECT_TRUE(import.GetMessages().empty());
    EXPECT_EQ(import.m_sum, 0);
}

TEST_F(ImportFramework, LengthsPointsAndAngles) {
    // Has no "TEST" line, because the reader is opened directly and IsMyFile is not involved.
    const std::string path = File("2.5 -2.5 1e300 x\n10 20 30\n450 -90 90 90 10 350\n");
    TestImport import;
    CImportReader* reader = import.CreateReader();
    ASSERT_TRUE(reader->Open(CString(path)));
    import.m_LengthUnit = 1.0;
    int length = 0;
    ASSERT_TRUE(reader->NextLine());
    ASSERT_TRUE(import.ReadLength(length));
    EXPECT_EQ(length, 3);
    ASSERT_TRUE(import.ReadLength(length));
    EXPECT_EQ(length, -3);
    EXPECT_FALSE(import.ReadLength(length)) << "beyond int";
    CString token;
    // Reading the token again as text shows that the reader went back to its start.
    ASSERT_TRUE(reader->Read(token));
    EXPECT_EQ(token, "1e300") << "a failed length takes nothing";
    EXPECT_FALSE(import.ReadLength(length));

    ASSERT_TRUE(reader->NextLine());
    CPoint point;
    ASSERT_TRUE(import.ReadPoint(point));
    EXPECT_EQ(point, CPoint(10, 20));
    // Only 30 is left on the line: it is read as x, y fails, and the reader returns to before the
    // 30.
    EXPECT_FALSE(import.ReadPoint(point)) << "one value is no point";
    ASSERT_TRUE(reader->Read(token));
    EXPECT_EQ(token, "30") << "a failed point takes nothing";

    ASSERT_TRUE(reader->NextLine());
    CAngle angle;
    ASSERT_TRUE(import.ReadRotation(angle));
    // Angles count 100000 units to the degree: 450 degrees become 90, hence 9000000.
    EXPECT_EQ(angle.Value(), 9000000);
    ASSERT_TRUE(import.ReadRotation(angle));
    // -90 degrees come out as 270.
    EXPECT_EQ(angle.Value(), 27000000);
    CAngle start;
    CAngle sweep;
    ASSERT_TRUE(import.ReadArcAngle(start, sweep));
    EXPECT_EQ(start.Value(), 9000000);
    EXPECT_EQ(sweep.Value(), CAngle::kFullTurn) << "equal ends: a full circle";
    ASSERT_TRUE(import.ReadArcAngle(start, sweep));
    EXPECT_EQ(start.Value(), 1000000);
    // Anticlockwise from 10 to 350 degrees is 340 degrees.
    EXPECT_EQ(sweep.Value(), 34000000);
}

TEST(PartMapList, MapsPairsAddedOnce) {
    CPartMapList maps;
    EXPECT_EQ(maps.AddMap("7400", "DIP14"), 0);
    EXPECT_EQ(maps.AddMap("RES", "AXIAL0.4"), 1);
    // Adding the pair again gives back its first index and creates no entry.
    EXPECT_EQ(maps.AddMap("7400", "DIP14"), 0);
    // The same part with another footprint is a pair of its own.
    EXPECT_EQ(maps.AddMap("7400", "SO14"), 2);
    maps.SetMap(0, "74LS00", "DIP-14");
    CString part = "7400";
    CString footprint = "DIP14";
    EXPECT_TRUE(maps.MapPart(part, footprint));
    EXPECT_EQ(part, "74LS00");
    EXPECT_EQ(footprint, "DIP-14");
    part = "res";
    footprint = "AXIAL0.4";
    // "res" does not match "RES", so the lookup fails and the name passed in stays as it was.
    EXPECT_FALSE(maps.MapPart(part, footprint)) << "part names are case-sensitive";
    EXPECT_EQ(part, "res");
    EXPECT_EQ(maps.GetCount(), 3);
}

TEST(CMap, WalksInTheOrderAdded) {
    CMapStringToString map;
    map.SetAt("b", "1");
    map.SetAt("a", "2");
    map["c"] = "3";
    // Setting an existing key changes its value but not its place, so "b" still comes first in the
    // walk.
    map.SetAt("b", "4");
    EXPECT_TRUE(map.RemoveKey("a"));
    EXPECT_FALSE(map.RemoveKey("a"));
    std::vector<std::string> walked;
    CString key;
    CString value;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        // Moves pos on to the next entry; it becomes null after the last, which ends the loop.
        map.GetNextAssoc(pos, key, value);
        walked.push_back(key.str() + "=" + value.str());
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"b=4", "c=3"}));
    EXPECT_TRUE(map.Lookup("c", value));
    EXPECT_EQ(value, "3");
    EXPECT_FALSE(map.Lookup("a", value));
    map.RemoveAll();
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

} // namespace
