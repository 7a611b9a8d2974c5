/*
 * Checks how parts and symbols are copied from designs and libraries into library files by
 * CPartToLibrary, CSymbolToLibrary and AddFootprintToLibrarySet. A typical test writes a target
 * library as JSON, runs a job on it and reads the file back, so the checks rest on what was saved
 * and not on objects in memory. Overwrite questions take their answers from m_answers in order and
 * are kept in m_questions, while messages to the user end up in m_messages. The job's log tells
 * what became of the items, one line for each that was written, kept or failed.
 */
#include "EditHostFixture.h"

#include "librarybasics/libraries/CPartToLibrary.h"
#include "librarybasics/libraries/CSymbolToLibrary.h"
#include "librarybasics/libraries/FootprintLibraryWriter.h"
#include "platform/corlow/CLibraryContent.h"
#include "platform/corlow/CPart.h"

#include <filesystem>
#include <fstream>

namespace {

class LibraryCopyTest : public EditHostFixture {
protected:
    // The items of a library file as written.
    static Json ItemsOf(const std::string& path) {
        std::ifstream in(path);
        // A file without an item list counts as an empty library.
        return Json::parse(in).value("items", Json::array());
    }
    static Json ItemNamed(const std::string& path, const std::string& name) {
        for (const Json& item : ItemsOf(path))
            if (item["name"] == name) return item;
        // A missing item gives a null value, so a check of its version fails instead of passing by
        // accident. The name has to match exactly, including case.
        return Json();
    }
    // The parts of a part library as the library reads them, in order.
    static Json PartsRead(const std::string& path) {
        ClosingLibrary<CPartLibrary> library(CPartLibrary::OpenReadOnly(CString(path)));
        Json parts = Json::array();
        // A library that cannot be opened reads as having no parts, so a caller comparing two
        // libraries should also check the number of parts.
        if (!library) return parts;
        for (const CLibraryContent::Entry& entry : library->GetFile()->Entries()) {
            // Read hands the part over to the caller, so it is held by an owning pointer.
            std::unique_ptr<CPart> part(library->Read(entry.name, true));
            // Writing each part to its JSON form lets two parts be compared by content.
            parts.push_back(Json::parse(LibraryForm::WritePart(*part).dump()));
        }
        return parts;
    }
    static std::vector<std::string> Log(const std::vector<CString>& log) {
        std::vector<std::string> lines;
        for (const CString& line : log) lines.push_back(line.str());
        return lines;
    }
    static CPart* AddPart(CDesign& design, const char* name, const char* group, const char* gate, int version = 2) {
        CPart* part = design.NewPart(name);
        part->SetGroupName(group);
        part->SetVersion(version);
        // A null gate leaves the part without a body of its own.
        if (gate) part->AddBody()->AddGate(gate);
        return part;
    }
};

TEST_F(LibraryCopyTest, AGroupIsWrittenWithTheFirstPartsBodyAndAPartWithoutOneAlone) {
    const std::string target = Library("libs/a/target.plb", "parts", Json::array());
    CPartDesign design;
    AddPart(design, "A", "G", "NAND");
    AddPart(design, "B", "G", "NOR");
    AddPart(design, "C", "", "INV");
    CPartToLibrary job;
    // A and B share group G, so B is written with A's body and its own NOR gate is not used. C
    // belongs to no group and keeps its INV.
    job.AddDesignToLibrary(&design, CString(target), RUNTIME_CLASS(CPartLibrary), false);

    EXPECT_EQ(job.GetWindowTitle().str(), "Add Parts To Library");
    // The progress bar runs over the parts, not over the groups: three parts in two steps of work
    // still give an upper end of 3.
    EXPECT_EQ(job.GetBar(0).upper, 3);
    EXPECT_EQ(job.GetBar(0).position, 3);
    EXPECT_EQ(Log(job.GetLog()), (std::vector<std::string>{"written A", "written B", "written C"}));
    const Json items = ItemsOf(target);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]["group"], "G");
    EXPECT_EQ(items[1]["group"], "G");
    EXPECT_EQ(items[1]["gates"], items[0]["gates"]) << "B shares A's body";
    EXPECT_EQ(items[0]["gates"][0]["symbol"], "NAND");
    // A part without a group is written without the key, not with an empty group.
    EXPECT_FALSE(items[2].contains("group"));
    EXPECT_EQ(items[2]["gates"][0]["symbol"], "INV");
    EXPECT_TRUE(m_questions.empty());
}

TEST_F(LibraryCopyTest, AnswersHoldForTheRestOfTheJob) {
    struct Case {
        const char* name;
        std::vector<int> answers;
        std::vector<std::string> log;
        int questions;
        std::vector<int> versions; // of P1..P3 in the target afterwards
    };
    // The library holds version 1 and the design version 7, so the versions show which parts were
    // replaced. An answer for all is asked for once, while plain answers are needed for each part.
    // After the cancel P1 stays replaced, P2 gets no log line and P3 is not asked about.
    const Case cases[] = {
        {"no to all", {CYesNoAllNo::IDNOTOALL}, {"kept P1", "kept P2", "kept P3"}, 1, {1, 1, 1}},
        {"yes to all", {CYesNoAllNo::IDYESTOALL}, {"written P1", "written P2", "written P3"}, 1, {7, 7, 7}},
        {"yes, no, yes", {IDYES, IDNO, IDYES}, {"written P1", "kept P2", "written P3"}, 3, {7, 1, 7}},
        {"cancel stops", {IDYES, IDCANCEL}, {"written P1"}, 2, {7, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is written anew for each case; otherwise parts replaced by the case before
        // would already have version 7.
        const std::string target = Library("libs/a/target.plb", "parts", {Part("P1"), Part("P2"), Part("P3")});
        CPartDesign design;
        for (const char* name : {"P1", "P2", "P3"}) AddPart(design, name, "", nullptr, 7);
        m_answers.assign(c.answers.begin(), c.answers.end());
        m_questions.clear();
        CPartToLibrary job;
        job.AddDesignToLibrary(&design, CString(target), RUNTIME_CLASS(CPartLibrary), false);
        EXPECT_EQ(Log(job.GetLog()), c.log);
        EXPECT_EQ(static_cast<int>(m_questions.size()), c.questions);
        ASSERT_FALSE(m_questions.empty());
        EXPECT_EQ(m_questions[0], "Part \"P1\" already exists in the library.\n\nUpdate this part?");
        EXPECT_EQ(m_captions[0], "Confirm Overwrite");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ItemNamed(target, "P" + std::to_string(i + 1))["version"], c.versions[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(m_messages.empty()) << "a cancel with no error to report shows none";
    }
}

TEST_F(LibraryCopyTest, APartWrittenAgainByTheSameJobIsNotAskedAbout) {
    const std::string target = Library("libs/a/target.plb", "parts", {Part("P1")});
    CPartToLibrary job;
    ClosingLibrary<CPartLibrary> library(CPartLibrary::Open(CString(target)));
    ASSERT_TRUE(library);
    CPart part("P1");
    part.SetVersion(5);
    // These flags are passed by reference and kept by the caller between calls, which is how an
    // answer for all can reach the next part.
    bool yesToAll = false, written = false, noToAll = false;
    // A single plain yes is queued, so the silence at the second write cannot come from an answer
    // for all.
    m_answers = {IDYES};
    EXPECT_TRUE(job.AddPartToLibrary(library.get(), &part, yesToAll, written, noToAll, false, nullptr));
    EXPECT_TRUE(written);
    EXPECT_EQ(m_questions.size(), 1u);
    part.SetVersion(6);
    EXPECT_TRUE(job.AddPartToLibrary(library.get(), &part, yesToAll, written, noToAll, false, nullptr));
    EXPECT_TRUE(written);
    EXPECT_EQ(m_questions.size(), 1u) << "the part carries the job's mark";
    // Closes the library first, so that the file read next holds the second write.
    library.reset();
    EXPECT_EQ(ItemNamed(target, "P1")["version"], 6);
}

TEST_F(LibraryCopyTest, APartThatCannotBeWrittenTwiceLeavesTheOldPartAndStopsTheJob) {
    const std::string target = Library("libs/a/target.plb", "parts", {Part("BAD", 1), Part("LATER", 1)});
    CPartDesign design;
    // The order of the parts matters here: one before the failure, the failing one and one after
    // it, each with version 3 against version 1 in the library.
    AddPart(design, "FIRST", "", nullptr, 3);
    CPart* bad = AddPart(design, "BAD", "", nullptr, 3);
    bad->SetScmOnly(true);
    bad->SetPcbOnly(true); // not both: the library refuses it
    AddPart(design, "LATER", "", nullptr, 3);
    CPartToLibrary job;
    job.AddDesignToLibrary(&design, CString(target), RUNTIME_CLASS(CPartLibrary), true);

    // Two lines and no third: LATER was not even tried.
    ASSERT_EQ(job.GetLog().size(), 2u);
    EXPECT_EQ(job.GetLog()[0].str(), "written FIRST");
    // Compares only the first ten characters, the length of "failed BAD", and so leaves the rest
    // of the line open.
    EXPECT_EQ(job.GetLog()[1].Left(10).str(), "failed BAD");
    EXPECT_EQ(m_messages, std::vector<std::string>{"Error writing part - giving up"});
    EXPECT_EQ(ItemNamed(target, "BAD")["version"], 1) << "the old part stays";
    EXPECT_EQ(ItemNamed(target, "LATER")["version"], 1) << "the job stopped";
    EXPECT_EQ(ItemNamed(target, "FIRST")["version"], 3) << "what was written before is kept";
}

TEST_F(LibraryCopyTest, ATargetThatCannotBeOpenedIsReportedAndNothingIsCopied) {
    CPartDesign design;
    AddPart(design, "A", "", nullptr);
    CPartToLibrary job;
    // This file was never created. The job has to report it by name and must not create it as a
    // side effect of opening.
    job.AddDesignToLibrary(&design, CString(Path("libs/a/none.plb")), RUNTIME_CLASS(CPartLibrary), true);
    EXPECT_TRUE(job.GetLog().empty());
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("none.plb"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(Path("libs/a/none.plb")));
}

TEST_F(LibraryCopyTest, ALibraryThatCannotBeSavedKeepsWhatItHeldAndIsNamed) {
    const std::string target = Library("libs/c/target.plb", "parts", {Part("P1", 1)});
    CPartDesign design;
    AddPart(design, "P1", "", nullptr, 9);
    // While the question is asked the library's folder goes away.
    CYesNoAllNo::SetAnswerer([this](const CString&, const CString&) {
        std::filesystem::rename(Path("libs/c"), Path("libs/moved"));
        return static_cast<int>(IDYES);
    });
    CPartToLibrary job;
    job.AddDesignToLibrary(&design, CString(target), RUNTIME_CLASS(CPartLibrary), false);
    ASSERT_FALSE(m_messages.empty());
    EXPECT_NE(m_messages[0].find("The library '" + target + "' was not saved"), std::string::npos) << m_messages[0];
    // The old file now lies in the renamed folder and must still hold version 1, not the design's
    // 9.
    EXPECT_EQ(ItemNamed(Path("libs/moved/target.plb"), "P1")["version"], 1);
}

TEST_F(LibraryCopyTest, EveryPartOfALibraryCopiesIntoAnEmptyOneAsItWas) {
    // The parts cover different shapes: one alone with attributes, three that share a group with
    // gates and associated parts, and one with flags only.
    Json parts = Json::array();
    parts.push_back(Json{{"name", "R0805"}, {"nameStem", "R"}, {"pins", 2}, {"defaultFootprint", "0805"},
                         {"attributes", {{"Value", "10k"}}}, {"version", 3}});
    for (const char* name : {"7400", "74HC00", "74LS00"})
        parts.push_back(Json{{"name", name},
                             {"group", "QUADNAND"},
                             {"pins", 14},
                             {"gates", Json::array({Json{{"symbol", "NAND"}}, Json{{"symbol", "NAND"}}})},
                             {"reps", Json::array({Json{{"name", "normal"}, {"gates", {0, 1}}}})},
                             {"assocParts", Json::array({Json{{"name", "SOCKET14"}, {"quantity", 1}, {"minQuantity", 0}}})}});
    parts.push_back(Json{{"name", "LM358"}, {"scmOnly", true}, {"flag", 1}});
    const std::string source = Library("libs/a/source.plb", "parts", parts);
    const std::string target = Library("libs/b/target.plb", "parts", Json::array());
    ClosingLibrary<CPartLibrary> sourceLibrary(CPartLibrary::OpenReadOnly(CString(source)));
    CPartToLibrary job;
    job.AddLibraryToLibrary(sourceLibrary.get(), CString(target), RUNTIME_CLASS(CPartLibrary), false);
    // One single part, three of the group and one more make 5; the members of a group are counted
    // one by one.
    EXPECT_EQ(job.GetBar(0).position, 5);
    EXPECT_EQ(PartsRead(target), PartsRead(source));
    // Needed beside the comparison, because two libraries that could not be opened would both read
    // as empty and count as equal.
    EXPECT_EQ(PartsRead(target).size(), 5u);
    EXPECT_TRUE(m_questions.empty());
}

TEST_F(LibraryCopyTest, DocumentSymbolsGoToDocumentSymbolLibrariesAndFootprintsElsewhere) {
    CPcbDesign design;
    design.NewSymbol("SO8")->AddPad("1");
    CSymbol* frame = design.NewSymbol("FRAME");
    frame->SetDocSymbol(true);
    // A symbol with version -1 is copied by neither job, although it is not a document symbol and
    // would otherwise go with SO8.
    design.NewSymbol("UNSAVED")->SetVersion(-1);
    struct Case {
        const char* kind;
        const CRuntimeClass* libraryClass;
        std::vector<std::string> log;
    };
    for (const Case& c : {Case{"pcb-doc-symbols", RUNTIME_CLASS(CPcbDocSymbolLibrary), {"written FRAME"}},
                          Case{"pcb-symbols", RUNTIME_CLASS(CPcbSymbolLibrary), {"written SO8"}}}) {
        SCOPED_TRACE(c.kind);
        const std::string target = Library(std::string("libs/a/") + c.kind + ".lib", c.kind, Json::array());
        CSymbolToLibrary job;
        // The job takes a class that is not const, while the table stores it as const.
        job.AddDesignToLibrary(&design, CString(target), const_cast<CRuntimeClass*>(c.libraryClass), false);
        EXPECT_EQ(job.GetWindowTitle().str(), "Add Symbols To Library");
        EXPECT_EQ(Log(job.GetLog()), c.log);
        EXPECT_EQ(ItemsOf(target).size(), 1u);
    }
    EXPECT_EQ(ItemNamed(Path("libs/a/pcb-symbols.lib"), "SO8")["pads"], Json::array({"1"}));
}

TEST_F(LibraryCopyTest, ASymbolThatCannotBeWrittenIsReportedAndTheJobGoesOn) {
    const std::string target = Library("libs/a/target.ssl", "scm-symbols", Json::array());
    CScmDesign design;
    // A symbol with an empty name is refused. It comes first, so NAND in the file proves that the
    // job went on, where a part that fails stops its job.
    design.NewSymbol("");
    design.NewSymbol("NAND");
    CSymbolToLibrary job;
    job.AddDesignToLibrary(&design, CString(target), RUNTIME_CLASS(CScmSymbolLibrary), false);
    ASSERT_EQ(m_messages.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // message begins and leaves its ending open.
    EXPECT_EQ(m_messages[0].rfind("Symbol \"\" could not be written to the library '" + target + "'", 0), 0u)
        << m_messages[0];
    EXPECT_EQ(ItemsOf(target).size(), 1u);
    EXPECT_EQ(ItemNamed(target, "NAND")["name"], "NAND");
}

TEST_F(LibraryCopyTest, SymbolsOfALibraryAskBeforeReplacing) {
    const std::string source = Library("libs/a/source.psl", "pcb-symbols", {Symbol("SO8", 4, 8), Symbol("SO14", 4, 14), Symbol("NEW", 4, 2)});
    // The target has so8 in lower case. It counts as the same symbol as SO8, and the question
    // names it as the source spells it.
    const std::string target = Library("libs/b/target.psl", "pcb-symbols", {Symbol("so8", 1, 8), Symbol("SO14", 1, 14)});
    ClosingLibrary<CSymbolLibrary> sourceLibrary(CSymbolLibrary::OpenReadOnly(CString(source)));
    // One no for all, given for SO8, also keeps SO14. NEW is still written, since it replaces
    // nothing.
    m_answers = {CYesNoAllNo::IDNOTOALL};
    CSymbolToLibrary job;
    job.AddLibraryToLibrary(sourceLibrary.get(), CString(target), RUNTIME_CLASS(CPcbSymbolLibrary), false);
    EXPECT_EQ(Log(job.GetLog()), (std::vector<std::string>{"kept SO8", "kept SO14", "written NEW"}));
    EXPECT_EQ(m_questions, std::vector<std::string>{"Symbol \"SO8\" already exists in the library.\n\nOverwrite?"});
    EXPECT_EQ(ItemNamed(target, "so8")["version"], 1);
    // Two old symbols and the new one; a fourth would mean that SO8 had been added beside so8.
    EXPECT_EQ(ItemsOf(target).size(), 3u);
}

TEST_F(LibraryCopyTest, ImportedFootprintsGoToTheFirstEnabledFootprintLibraryAndNeverReplaceOne) {
    CPcbDesign design;
    CSymbol* dip = design.NewSymbol("DIP8");
    for (const char* pad : {"1", "2", "3", "4", "5", "6", "7", "8"}) dip->AddPad(pad);
    // No library exists at this point, so the call fails with a reason for the caller to show.
    FootprintWriteResult none = AddFootprintToLibrarySet(design, *dip);
    EXPECT_EQ(none.outcome, FootprintWrite::kFailed);
    EXPECT_EQ(none.reason.str(), "No libraries defined for PCB footprints.");

    // Created before the footprint libraries but of another kind, so it must be passed over, and
    // the first pcb-symbols library receives the footprint.
    Library("libs/a/doc.pdl", "pcb-doc-symbols", Json::array());
    const std::string first = Library("libs/a/first.psl", "pcb-symbols", {Symbol("SO8", 1, 8)});
    const std::string second = Library("libs/b/second.psl", "pcb-symbols", Json::array());
    FootprintWriteResult written = AddFootprintToLibrarySet(design, *dip);
    EXPECT_EQ(written.outcome, FootprintWrite::kWritten) << written.reason.str();
    EXPECT_EQ(written.libraryFile.str(), first);
    EXPECT_EQ(ItemNamed(first, "DIP8")["pads"].size(), 8u);
    EXPECT_TRUE(ItemsOf(second).empty());

    // This footprint has no pads and differs from the library's SO8 in case only. Had it replaced
    // SO8, the eight pads checked below would be gone.
    CSymbol* so8 = design.NewSymbol("so8");
    FootprintWriteResult kept = AddFootprintToLibrarySet(design, *so8);
    EXPECT_EQ(kept.outcome, FootprintWrite::kKept);
    EXPECT_EQ(ItemNamed(first, "SO8")["pads"].size(), 8u) << "the library's footprint stays";
}

} // namespace
