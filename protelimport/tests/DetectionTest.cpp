#include "protelimport/tests/StandInReaders.h"

#include "protelimport/entry/CImportProtel.h"
#include "protelimport/entry/EntryPoints.h"

#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using standin::Log;

class Detection : public ::testing::Test {
protected:
    std::string File(const std::string& name, const std::string& text) {
        std::string path = m_folder / name;
        ScratchFolder::WriteFile(path, text);
        return path;
    }
    // The code IsValidImportFile gives, 0 when declined; the handle is
    // freed here (or must be null already).
    int Detect(const std::string& path, UINT mask) {
        CTypedDocTemplate* docTemplate = nullptr;
        // A non-null start value proves that a declined file has its handle set to null by the
        // entry point, not merely left as it was.
        void* handle = reinterpret_cast<void*>(0x1); // whatever the caller held before
        const bool taken = IsValidImportFile(CString(path), mask, docTemplate, handle);
        if (!taken) {
            EXPECT_EQ(handle, nullptr) << "a declined file leaves no handle";
            return 0;
        }
        EXPECT_NE(handle, nullptr);
        // The handle points to a heap int holding the reader code, and the caller owns it; -1
        // stands in when the check above has already failed, so a null handle is not dereferenced.
        const int code = handle ? *static_cast<int*>(handle) : -1;
        delete static_cast<int*>(handle);
        return code;
    }
    // The "try N" entries of the log.
    static std::vector<std::string> Tried() {
        // Dropping the "close" and other entries lets a test compare the order of attempts alone.
        std::vector<std::string> tried;
        for (const std::string& entry : Log())
            if (entry.rfind("try ", 0) == 0) tried.push_back(entry);
        return tried;
    }
    ScratchFolder m_folder;
};

TEST_F(Detection, MaskGroupsAndTheirOrder) {
    standin::Registered readers{1, 2, 3, 4, 5, 6};
    struct Case {
        const char* name;
        const char* firstLine;
        UINT mask;
        int code;
        std::vector<std::string> tried;
    };
    // A reader that accepts ends the search, so the list stops at the winner. With mask 0x4 the
    // order is 2, then 1: "CODE 1 2" stops at 2, while "CODE 1" is declined by 2 and taken by 1.
    // With every bit set the groups run one after another without removing repeats, which is why
    // 1, 3 and 4 appear twice.
    const Case cases[] = {
        {"PCB file, netlist mask: the Pcb group first", "CODE 1", 0x8, 1, {"try 1"}},
        {"netlist, netlist mask", "CODE 5", 0x8, 5, {"try 1", "try 5"}},
        {"PcbSymLib tries 2 before 1", "CODE 1 2", 0x4, 2, {"try 2"}},
        {"PcbSymLib, PCB library", "CODE 1", 0x4, 1, {"try 2", "try 1"}},
        {"Scm group: 3, 4, 6", "CODE 6", 0x8000, 6, {"try 3", "try 4", "try 6"}},
        {"ScmSymLib never tries 6", "CODE 6", 0x40, 0, {"try 3", "try 4"}},
        {"CompLib: 1, then 3 and 4", "CODE 4", 0x1, 4, {"try 1", "try 3", "try 4"}},
        {"PcbDocLib: 2, 1", "CODE 1", 0x10000, 1, {"try 2", "try 1"}},
        {"nothing takes it: a code named again is tried again", "CODE 9", 0xFFFFFFFF, 0,
         {"try 1", "try 3", "try 4", "try 6", "try 2", "try 5", "try 1", "try 3", "try 4"}},
        {"mask 0 opens nothing", "CODE 1", 0, 0, {}},
    };
    for (const Case& c : cases) {
        Log().clear();
        EXPECT_EQ(Detect(File("f.txt", std::string(c.firstLine) + "\n"), c.mask), c.code) << c.name;
        EXPECT_EQ(Tried(), c.tried) << c.name;
    }
}

TEST_F(Detection, ADecliningOrThrowingReaderIsClosedAndTheNextTried) {
    standin::Registered readers{3, 4, 6};
    Log().clear();
    EXPECT_EQ(Detect(File("p.prj", "CODE 6\n"), 0x8000), 6);
    // Each thrower is closed once before the next is made; the one that
    // takes the file is closed after detection.
    const std::vector<std::string> expected = {"try 3", "close 3", "try 4", "close 4", "try 6", "close 6"};
    // The whole log is compared here, since the order of closes against tries is the point: 3 must
    // be closed before 4 is attempted.
    EXPECT_EQ(Log(), expected);

    // A reader that answers false without throwing declines as well.
    Log().clear();
    EXPECT_EQ(Detect(File("d.txt", "DECLINE\n"), 0x8000), 0);
    EXPECT_EQ(Tried(), (std::vector<std::string>{"try 3", "try 4", "try 6"}));
}

TEST_F(Detection, AStandardExceptionOfAReaderEndsDetectionWithoutCrossingTheEntryPoint) {
    standin::Registered readers{3, 4, 6};
    Log().clear();
    // Readers 4 and 6 are registered as well, so a single attempt in the log means the search was
    // abandoned and not that it ran out of readers.
    EXPECT_EQ(Detect(File("x.sch", "BROKEN\n"), 0x8000), 0);
    // Not a file exception: the detection stops at the first reader.
    EXPECT_EQ(Tried(), (std::vector<std::string>{"try 3"}));
}

TEST_F(Detection, MissingFilesAndMissingReadersDecline) {
    {
        standin::Registered readers{1, 5};
        EXPECT_EQ(Detect(m_folder / "none.pcb", 0xFFFFFFFF), 0);
    }
    // Codes without a registered reader are passed over.
    standin::Registered readers{5};
    // The line names code 1 too, so reader 1 would have won had it been registered; with only 5
    // present, the codes before it leave no trace in the log.
    Log().clear();
    EXPECT_EQ(Detect(File("n.net", "CODE 1 5\n"), 0x8 | 0x4), 5);
    EXPECT_EQ(Tried(), (std::vector<std::string>{"try 5"}));
}

TEST_F(Detection, DetectorGivesTheTemplateOfTheAcceptedReader) {
    standin::Registered readers{1};
    // The template has to be registered before detection, which is expected to return this very
    // pointer.
    CTypedDocTemplate* pcb = CTypedDocTemplate::Add(RUNTIME_CLASS(CPcbDocument), "\nPCB\n");
    CImportProtel detector;
    CTypedDocTemplate* docTemplate = nullptr;
    // Unlike the entry point, the detector writes the code through the handle it is given, here a
    // local int that must not be deleted.
    int code = 0;
    void* handle = &code;
    ASSERT_TRUE(detector.Detect(CString(File("b.pcb", "CODE 1\n")), 0x4000, docTemplate, handle));
    EXPECT_EQ(code, 1);
    EXPECT_EQ(docTemplate, pcb);
}

} // namespace
