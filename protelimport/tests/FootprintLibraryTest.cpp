// The binary footprint library reader: its conversion into PCB ASCII, the
// import through the PCB ASCII reader and the temporary file it needs.
#include "protelimport/entry/CImportFootprints.h"
#include "protelimport/entry/EntryPoints.h"

#include "platform/corlow/CDesign.h"
#include "platform/dovecrest/ImportMessage.h"
#include "platform/mfc/CFile.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A binary library built byte by byte.
class LibraryBytes {
public:
    // Writes the file header: a block of 256 bytes, six zero words, the length of the board text
    // and the text itself. With the default text of 25 bytes that makes 256 + 12 + 2 + 25 = 295
    // bytes.
    explicit LibraryBytes(const std::string& board = "|KIND=Protel_Advanced_PCB") {
        m_bytes.assign(256, '\0');
        // The mark sits at offset 1, after one leading byte, and is what IsValidFile looks for.
        m_bytes.replace(1, 3, "PCB");
        for (int i = 0; i < 6; ++i) Word(0);
        Word(static_cast<int>(board.size()));
        m_bytes += board;
    }
    // Appends a footprint header: the name field, a zero word, the record count and three more
    // zero words. The count is written as given and is not tied to the Record calls that follow,
    // so a test can make the two disagree.
    LibraryBytes& Footprint(const std::string& name, int count) {
        // One byte holds the length, so a name may have at most 255 bytes; a longer one would also
        // make the padding below wrap around to a huge size.
        m_bytes += static_cast<char>(name.size());
        m_bytes += name;
        // Padding brings the field to 256 bytes including the length byte, whatever the name: "R1"
        // is followed by 253 zeros, a name of 255 bytes by none.
        m_bytes.append(255 - name.size(), '\0');
        Word(0);
        Word(count);
        for (int i = 0; i < 3; ++i) Word(0);
        return *this;
    }
    // Appends a type word, a length word and the text without a terminator, so the length alone
    // tells where the next record starts.
    LibraryBytes& Record(int type, const std::string& text) {
        Word(type);
        Word(static_cast<int>(text.size()));
        m_bytes += text;
        return *this;
    }
    // Cuts the end off after the lengths were written, which leaves them promising more bytes than
    // the file has.
    LibraryBytes& CutBy(std::size_t count) {
        m_bytes.resize(m_bytes.size() - count);
        return *this;
    }
    const std::string& Bytes() const { return m_bytes; }

private:
    // Writes 16 bits, low byte first. A negative value keeps its two's complement bits, so -3
    // becomes FD FF, and anything above 16 bits is lost.
    void Word(int value) {
        m_bytes += static_cast<char>(value & 0xFF);
        m_bytes += static_cast<char>((value >> 8) & 0xFF);
    }
    std::string m_bytes;
};

const char* kPad = "|LAYER=MULTILAYER|NAME=1|X=0mil|Y=0mil|XSIZE=60mil|YSIZE=60mil|HOLESIZE=30mil";
const char* kTrack = "|LAYER=TOPOVERLAY|X1=0mil|Y1=50mil|X2=100mil|Y2=50mil|WIDTH=5mil";

class FootprintLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // The reader's temporary files go into a folder of the test's own.
        std::filesystem::create_directories(m_temporary);
        // The value is copied into a string before setenv runs, since setenv may invalidate the
        // pointer that getenv returned. m_hadTmp tells an unset variable from an empty one.
        const char* previous = std::getenv("TMPDIR");
        m_previousTmp = previous ? previous : "";
        m_hadTmp = previous != nullptr;
        ::setenv("TMPDIR", m_temporary.c_str(), 1);
    }
    // Restores the process-wide variable, also after a test that has pointed it elsewhere itself.
    void TearDown() override {
        if (m_hadTmp) ::setenv("TMPDIR", m_previousTmp.c_str(), 1);
        else ::unsetenv("TMPDIR");
    }

    // The path is the same for each library, so a later call overwrites the earlier file.
    std::string Write(const LibraryBytes& library) {
        const std::string path = m_folder / "lib.lib";
        ScratchFolder::WriteFile(path, library.Bytes());
        return path;
    }
    // Binary mode keeps the bytes as they were built, without any translation of line ends.
    std::string Convert(const LibraryBytes& library) {
        CFile file(CString(Write(library)), CFile::modeRead | CFile::typeBinary);
        return CImportFootprints::Convert(file);
    }
    // Calls the reader's own OpenDesign, so the null handle is no obstacle here as it would be at
    // the entry point.
    MerrowbyResult Import(CImportFootprints& reader, const LibraryBytes& library) {
        void* handle = nullptr;
        return reader.OpenDesign(CString(Write(library)), &m_design, 0x4, handle, nullptr);
    }
    bool TemporaryFolderIsEmpty() const { return std::filesystem::is_empty(m_temporary); }

    ScratchFolder m_folder;
    // Must stay below m_folder, because members are initialised in order of declaration and this
    // path is built from it. The folder itself is made in SetUp.
    std::string m_temporary = m_folder / "tmp";
    std::string m_previousTmp;
    bool m_hadTmp = false;
    CPcbDesign m_design;
};

TEST_F(FootprintLibrary, ConversionWritesOneLinePerRecord) {
    struct Case {
        const char* name;
        LibraryBytes library;
        std::string text;
    };
    const std::string longName(255, 'N');
    // Each result shows where conversion stops or goes on. Types 2 and 4 become Pad and Track, and
    // type 3 gives an Unknown line but still keeps its text. Cutting 40 of the 295 header bytes
    // leaves 255, one short of the first block, so nothing is written. The shortened track has its
    // name written before its text is found incomplete, hence neither text nor line end. The name
    // with a zero inside is given an explicit size of 5, as a plain literal would already stop at
    // "AB".
    const Case cases[] = {
        {"ends inside the header", LibraryBytes().CutBy(40), ""},
        {"a footprint and its records",
         LibraryBytes().Footprint("R1", 2).Record(2, kPad).Record(4, kTrack),
         "|RECORD=Board|KIND=Protel_Advanced_PCB\n|RECORD=Pattern|Name=R1\n|RECORD=Pad" + std::string(kPad) +
             "\n|RECORD=Track" + kTrack + "\n"},
        {"a name of 255 bytes leaves nothing to skip",
         LibraryBytes().Footprint(longName, 0).Footprint("B", 0),
         "|RECORD=Board|KIND=Protel_Advanced_PCB\n|RECORD=Pattern|Name=" + longName + "\n|RECORD=Pattern|Name=B\n"},
        {"type 3 is unknown", LibraryBytes().Footprint("V", 1).Record(3, "|X=0|Y=0"),
         "|RECORD=Board|KIND=Protel_Advanced_PCB\n|RECORD=Pattern|Name=V\n|RECORD=Unknown|X=0|Y=0\n"},
        {"a negative count reads no records", LibraryBytes().Footprint("A", -3).Footprint("B", 0),
         "|RECORD=Board|KIND=Protel_Advanced_PCB\n|RECORD=Pattern|Name=A\n|RECORD=Pattern|Name=B\n"},
        {"a record cut short keeps its name", LibraryBytes().Footprint("A", 1).Record(4, kTrack).CutBy(5),
         "|RECORD=Board|KIND=Protel_Advanced_PCB\n|RECORD=Pattern|Name=A\n|RECORD=Track"},
        {"texts end at their first zero byte", LibraryBytes().Footprint(std::string("AB\0CD", 5), 0),
         "|RECORD=Board|KIND=Protel_Advanced_PCB\n|RECORD=Pattern|Name=AB\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Convert(c.library), c.text) << c.name;
}

TEST_F(FootprintLibrary, FootprintsAreImportedAndTheTemporaryFileGoes) {
    CImportFootprints reader;
    // The second footprint is found only if exactly two records are consumed after the first, so
    // this also checks that the reader stays in step.
    ASSERT_EQ(Import(reader, LibraryBytes().Footprint("R1", 2).Record(2, kPad).Record(4, kTrack).Footprint("TP", 1)
                                 .Record(2, kPad)),
              MerrowbyComplete);
    const CSymbol* r1 = m_design.FindSymbol("R1");
    ASSERT_NE(r1, nullptr);
    EXPECT_EQ(r1->GetPadCount(), 1);
    // The track lies on the overlay layer and is expected among the document shapes, apart from
    // the pad.
    EXPECT_EQ(r1->DocShapes().size(), 1u);
    EXPECT_NE(m_design.FindSymbol("TP"), nullptr);
    EXPECT_TRUE(TemporaryFolderIsEmpty());
}

// The result is the inner import's: records that fail make the import fail,
// and the footprints finished before them stay.
TEST_F(FootprintLibrary, FailingRecordsFailTheImportAndKeepWhatWasRead) {
    std::vector<ImportMessage> messages;
    // The listener holds a reference to the local vector, so the previous one has to be put back
    // before the vector goes out of scope.
    ImportMessageListener previous =
        SetImportMessageListener([&](const ImportMessage& m) { messages.push_back(m); });
    CImportFootprints reader;
    // GOOD is complete before the failure; the only record of BAD has the coordinate "5um", which
    // the import rejects.
    const MerrowbyResult result =
        Import(reader, LibraryBytes().Footprint("GOOD", 1).Record(2, kPad).Footprint("BAD", 1).Record(2, "|X=5um"));
    SetImportMessageListener(previous);
    EXPECT_NE(result, MerrowbyComplete);
    EXPECT_NE(m_design.FindSymbol("GOOD"), nullptr);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().id, 21605u);
    // Messages name the library, not the temporary file.
    EXPECT_EQ(messages.back().file, CString(m_folder / "lib.lib"));
    EXPECT_TRUE(TemporaryFolderIsEmpty());
}

TEST_F(FootprintLibrary, ALibraryEndingInItsHeaderImportsNothing) {
    CImportFootprints reader;
    // The 255 bytes left still carry the mark but convert to an empty text, and that must not
    // count as a successful import.
    EXPECT_NE(Import(reader, LibraryBytes().CutBy(40)), MerrowbyComplete);
    POSITION pos = nullptr;
    EXPECT_EQ(m_design.FirstSymbol(pos), nullptr);
    EXPECT_TRUE(TemporaryFolderIsEmpty());
}

class ThrowingImport : public CImportFootprints {
protected:
    // Replaces just the import of the converted text, so conversion and cleanup remain those of
    // the base class. The exception must be caught there and turned into a message, as the test
    // below expects a result and not a throw.
    MerrowbyResult ImportConverted(const CString&) override { throw std::runtime_error("inner import failed"); }
};

TEST_F(FootprintLibrary, TheTemporaryFileGoesWhenTheImportThrows) {
    ThrowingImport reader;
    EXPECT_NE(Import(reader, LibraryBytes().Footprint("A", 0)), MerrowbyComplete);
    ASSERT_FALSE(reader.GetMessages().empty());
    EXPECT_EQ(reader.GetMessages().back().text, "inner import failed");
    EXPECT_TRUE(TemporaryFolderIsEmpty());
}

TEST_F(FootprintLibrary, AnUnwritableTemporaryFolderIsAnErrorNamingIt) {
    ::setenv("TMPDIR", (m_folder / "missing").c_str(), 1);
    // TMPDIR now names a folder that the test does not create, so the converted text cannot be
    // stored. TearDown puts the variable back.
    CImportFootprints reader;
    EXPECT_NE(Import(reader, LibraryBytes().Footprint("A", 0)), MerrowbyComplete);
    ASSERT_FALSE(reader.GetMessages().empty());
    EXPECT_NE(reader.GetMessages().back().text.str().find(m_folder / "missing"), std::string::npos);
}

TEST_F(FootprintLibrary, OnlyFilesWithThePcbMarkAreTaken) {
    CImportFootprints reader;
    CTypedDocTemplate* docTemplate = nullptr;
    void* handle = nullptr;
    // The library has a header and no footprints, so acceptance rests on the header alone.
    EXPECT_TRUE(reader.IsValidFile(CString(Write(LibraryBytes())), 0x4, docTemplate, handle));
    reader.Close();
    const std::string other = m_folder / "other.lib";
    // Bytes 1 to 3 are "PCX", which differs from the mark only in its last letter, so all three
    // have to be compared.
    ScratchFolder::WriteFile(other, "xPCX rest");
    CImportFootprints second;
    EXPECT_FALSE(second.IsValidFile(CString(other), 0x4, docTemplate, handle));
}

// With the footprint library mask the binary reader is asked first; a PCB
// ASCII library is then taken by the PCB ASCII reader.
TEST_F(FootprintLibrary, TheDetectorTriesTheBinaryReaderBeforeThePcbAsciiReader) {
    const std::string ascii = m_folder / "ascii.lib";
    // Here bytes 1 to 3 are "REC", so the binary reader declines and the search moves on to code
    // 1.
    ScratchFolder::WriteFile(ascii, "|RECORD=Board|KIND=Protel_Advanced_PCB\n");
    struct Case {
        std::string path;
        int code;
    };
    for (const Case& c : {Case{Write(LibraryBytes()), 2}, Case{ascii, 1}}) {
        CTypedDocTemplate* docTemplate = nullptr;
        void* handle = nullptr;
        // The assertion has to stop the test on failure, because the handle is dereferenced next.
        ASSERT_TRUE(IsValidImportFile(CString(c.path), 0x4, docTemplate, handle)) << c.path;
        EXPECT_EQ(*static_cast<int*>(handle), c.code);
        delete static_cast<int*>(handle);
    }
}

} // namespace
