// The package library text file: reading, writing and their edge cases.

#include "librarybasics/packages/CCompPackageDefList.h"

#include "platform/corlow/CSegment.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

// GetNext hands back the entry at pos and moves pos on to the next one, so the walk ends when pos
// turns null and an empty list gives an empty vector. The texts are copied into std::string so
// that a whole vector can be compared, and printed, by one EXPECT_EQ.
std::vector<std::string> Errors(const CCompPackageDefList& list) {
    std::vector<std::string> errors;
    for (POSITION pos = list.GetErrors().GetHeadPosition(); pos;) errors.push_back(list.GetErrors().GetNext(pos).str());
    return errors;
}

// The pointers are the list's own entries, in list order; use them only while the list is alive
// and unchanged.
std::vector<CCompPackageDef*> Defs(const CCompPackageDefList& list) {
    std::vector<CCompPackageDef*> defs;
    for (POSITION pos = list.GetHeadPosition(); pos;) defs.push_back(list.GetNext(pos));
    return defs;
}

// FirstPrimitive sets pos and NextPrimitive moves it on; a null primitive, not a null pos, ends
// the walk.
std::vector<const CCompDefPrim*> Prims(const CCompPackageDef& def) {
    std::vector<const CCompDefPrim*> prims;
    POSITION pos = nullptr;
    for (const CCompDefPrim* p = def.FirstPrimitive(pos); p; p = def.NextPrimitive(pos)) prims.push_back(p);
    return prims;
}

// GoogleTest builds a new fixture object for each test, and m_folder exists before SetUp runs, so
// SetUp can already build paths from it.
class PackageFile : public ::testing::Test {
protected:
    // Reading writes a trace into the cache folder, which this variable moves below the scratch
    // folder. The 1 replaces a value already set; without it the trace could land in the cache of
    // whoever runs the tests.
    void SetUp() override { ::setenv("XDG_CACHE_HOME", (m_folder / "cache").c_str(), 1); }
    void TearDown() override { ::unsetenv("XDG_CACHE_HOME"); }

    // Reads a file of the given text into the list; its name is lib.pkg.
    bool Read(CCompPackageDefList& list, const std::string& text) {
        // A second call in the same test overwrites the file, which lets the table tests below
        // read case after case under one name, the name the expected messages contain.
        ScratchFolder::WriteFile(m_folder / "lib.pkg", text);
        return list.Read(CString(m_folder / "lib.pkg"));
    }
    ScratchFolder m_folder;
};

TEST_F(PackageFile, KeywordsAndBadLines) {
    struct Case {
        const char* name;
        const char* line;
        bool ok;
        const char* message; // empty: none
        // Primitives the line adds to U1; looked at only for cases that expect no message.
        int primitives;
    };
    // Worked values: 30000 mm at 100000 units each is 3,000,000,000, above the 32-bit limit of
    // 2,147,483,647. The doubled comma line has a colour, six numbers and two empty values;
    // counted, they would make nine and be too many, as in the case before it, so empty values are
    // skipped. The blank in "STYLE =" belongs to the keyword, hence unrecognised. The shape that
    // fails announces 400 and has two values left.
    const Case cases[] = {
        {"lower-case keyword", "style=User", true, "", 0},
        {"blank before =", "STYLE =User", false, "File lib.pkg Line 3 : unrecognised command", 0},
        {"unknown keyword", "COLOR=Red", false, "File lib.pkg Line 3 : unrecognised command", 0},
        {"no =", "STYLE User", false, "File lib.pkg Line 3 : no '=' on line", 0},
        {"= first", "=User", false, "File lib.pkg Line 3 : no '=' on line", 0},
        {"box without a name", "BOX=#FF,0,0,0,1,1,1", true, "", 1},
        {"box too few", "BOX=#FF,0,0,0,1,1", false, "File lib.pkg Line 3 : too few values on line", 0},
        {"box too many", "BOX=#FF,0,0,0,1,1,1,a,b", false, "File lib.pkg Line 3 : too many values on line", 0},
        {"doubled comma", "BOX=#FF,,0,0,0,1,1,1,", true, "", 1},
        {"length beyond 32 bits", "BOX=#FF,0,0,0,1,1,30000", false, "File lib.pkg Line 3 : number out of range", 0},
        {"shape reaching past the values", "SHAPE=#FF,0,1,@@,400,0,0", false,
         "File lib.pkg Line 3 : too few values on line", 0},
        {"shape within the values", "SHAPE=#FF,0,1,@@,2,0,0,0,1,0", true, "", 1},
        {"comment", "// BOX=1", true, "", 0},
        {"hash comment", "#BOX=1", true, "", 0},
    };
    // One number stands behind the @@ here and the loop adds 1000 more, so 1001 follow it, just
    // past the limit the case is named for.
    std::string longShape = "SHAPE=#FF,0,1,@@,0";
    for (int i = 0; i < 1000; ++i) longShape += ",0";
    // The case holds only a pointer into longShape, so the string must neither change nor go away
    // until the loop below is done.
    const Case overlong = {"more than 1000 numbers", longShape.c_str(), false,
                           "File lib.pkg Line 3 : too many values on line", 0};
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back(overlong);
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        // A new list per case, so that the definitions and errors counted below come from this
        // line alone.
        CCompPackageDefList exact;
        // U1 receives whatever the tested line sets or adds; AFTER is there only to be reached or
        // not.
        bool exactOk = Read(exact, std::string("VER=3\r\nNAME=U1\r\n") + c.line + "\r\nNAME=AFTER\r\n");
        EXPECT_EQ(exactOk, c.ok);
        std::vector<std::string> errors = Errors(exact);
        if (*c.message) {
            // Comparing the whole vector also proves that there is just one error: reading stops
            // at the first bad line.
            EXPECT_EQ(errors, std::vector<std::string>{c.message});
            // Definitions before the bad line stay; none after it come.
            ASSERT_EQ(Defs(exact).size(), 1u);
            EXPECT_EQ(Defs(exact)[0]->GetName().str(), "U1");
        } else {
            EXPECT_TRUE(errors.empty());
            ASSERT_EQ(Defs(exact).size(), 2u);
            // Reading sorts by name, so AFTER is entry 0 and U1, which got the tested line, is
            // entry 1.
            EXPECT_EQ(static_cast<int>(Prims(*Defs(exact)[1]).size()), c.primitives);
        }
    }
}

// Checks how the values of each primitive keyword are stored. Lengths are given in millimetres and
// kept as whole numbers of 1/100000 mm, while counts, angles and similar values are kept as
// written.
TEST_F(PackageFile, PrimitiveLines) {
    CCompPackageDefList list;
    ASSERT_TRUE(Read(list,
                     "NAME=U1\r\nSTYLE=User\r\nMATERIAL=Plastic\r\nSTANDOFF=0.5\r\nHEIGHT=1\r\n"
                     "BOX=#FF,-1,-2,0,1,2,3,body\r\n"
                     "STACK=#FF00,0,0,0,0.5,4,1\r\n"
                     "PIPE=#FF0000,1,1,1,0.25,3,90000,1,wire\r\n"
                     "ELBOW=#10,0,0,0,1,2,3,0.1\r\n"
                     "QUAD=#0,0,0,2,0,0,9,0\r\n"
                     "SHAPE=#FFFFFF,0.5,1,@@,3,0,0,0,2,0,1,1,2,2,1,1,0,0,0\r\n"));
    ASSERT_EQ(Defs(list).size(), 1u);
    const CCompPackageDef& def = *Defs(list)[0];
    std::vector<const CCompDefPrim*> prims = Prims(def);
    // Six primitive lines give five entries because QUAD adds none; SHAPE is therefore entry 4,
    // not 5.
    ASSERT_EQ(prims.size(), 5u);
    EXPECT_EQ(prims[0]->GetType(), CCompDefPrim::eBox);
    // A primitive's # value is a plain hexadecimal number with the first colour byte lowest: #FF
    // sets byte 0, #FF00 byte 1 and #FF0000 byte 2, as the checks below show. The COLOUR keyword
    // of a definition reads its digits the other way round.
    EXPECT_EQ(prims[0]->GetColourRef(), 0xFFu);
    // The BOX line names no material; the primitive carries the one its definition was given by
    // MATERIAL=Plastic.
    EXPECT_EQ(prims[0]->GetMaterial(), 1);
    EXPECT_EQ(prims[0]->GetName().str(), "body");
    const int box[6] = {-100000, -200000, 0, 100000, 200000, 300000};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(prims[0]->GetNumbers()[i], box[i]) << i;
    // 0.5 mm becomes 50000, but the last STACK value stays 1: it is not a length and must not be
    // scaled.
    EXPECT_EQ(prims[1]->GetNumbers()[3], 50000);
    EXPECT_EQ(prims[1]->GetNumbers()[5], 1);
    EXPECT_EQ(prims[1]->GetColour()[1], 255);
    // Kept as written; scaled like a length, 90000 would not fit into 32 bits.
    EXPECT_EQ(prims[2]->GetNumbers()[5], 90000);
    EXPECT_EQ(prims[2]->GetNumbers()[6], 1);
    EXPECT_EQ(prims[2]->GetColour()[2], 255);
    // The seventh ELBOW value is a length again, 0.1 mm, unlike the seventh of PIPE, which stays
    // 1.
    EXPECT_EQ(prims[3]->GetNumbers()[6], 10000);
    // Max height: raised by each primitive to at least its top; QUAD adds
    // no primitive but raises it to its values 3 and 6: 2 + 9 mm.
    EXPECT_EQ(def.GetMaxHeight(), 1100000);
    const CCompDefPrim& shape = *prims[4];
    EXPECT_EQ(shape.GetType(), CCompDefPrim::eShape);
    EXPECT_EQ(shape.GetName().str(), "");
    // The second number in front of the @@, 1 mm; the outline behind the @@ is held apart, in
    // GetShape.
    EXPECT_EQ(shape.GetNumbers()[1], 100000);
    EXPECT_TRUE(shape.GetShape().IsAntiClockwise());
    EXPECT_TRUE(shape.GetShape().IsClosed());
    EXPECT_EQ(shape.GetShape().CountSegments(), 3);
    // The trace went to the user's cache folder.
    EXPECT_TRUE(std::filesystem::exists(m_folder / "cache/pcbsuite/inbound.txt"));
}

// Sends one definition through its keywords and checks each stored value, including odd input that
// is accepted without an error.
TEST_F(PackageFile, DefinitionKeywords) {
    CCompPackageDefList list;
    // STANDOFF=9 comes before any NAME and leaves no mark on the definition, whose standoff ends
    // as 0.25 mm. The byte 6 stands for a comma inside a name, since the comma separates values.
    // The literals are split after \x06 because a hexadecimal escape takes in every hex digit that
    // follows, and B and D are such digits.
    ASSERT_TRUE(Read(list,
                     "; a library\r\nSTANDOFF=9\r\nNAME=A\x06" "B\r\nALIAS=C\x06" "D\r\nSTYLE=dil\r\nORIENT=v\r\n"
                     "STANDOFF=0.25\r\nHEIGHT=3\r\nINSIDE=0.1\r\nCOLOUR=#102030\r\nSTEM=U\r\nMOUNTS=2.9\r\n"
                     "MOUNTCOLOUR=1,2\r\nMOUNTLENGTH=1\r\nMOUNTOFFSET=-1\r\nMOUNTSTYLE=Bolt\r\nSHAPEINSIDE=-1\r\n"
                     "PINS=Gullwing,1.5\r\nPINCOLOUR=DodgerBlue\r\nPINOFFSET=0.2\r\nTOPCLOSED=0\r\nTOPCOLOURED=1\r\n"
                     "TOPCOLOUR=#12\r\nBANDING=0\r\nSTRIPEPIN1=0\r\nSTRIPE5BAND=1\r\nBANDCOLOUR=Red\r\n"
                     "ROUNDEDENDS=1\r\nMATERIAL=ceramic\r\nORI=1,2\r\nSTYLE=Nonsense\r\n"));
    ASSERT_EQ(Defs(list).size(), 1u);
    const CCompPackageDef& d = *Defs(list)[0];
    EXPECT_EQ(d.GetName().str(), "A,B");
    EXPECT_EQ(d.GetPath().str(), "lib.pkg");
    EXPECT_TRUE(d.IsRule());
    POSITION pos = nullptr;
    EXPECT_EQ(d.FirstAlias(pos).str(), "C,D");
    // The closing STYLE=Nonsense is not known and leaves the earlier style in place.
    EXPECT_EQ(d.GetStyle(), CCompPackageDef::eDIL);
    EXPECT_EQ(d.GetOrient(), 1);
    EXPECT_EQ(d.GetStandoff(), 25000);
    EXPECT_EQ(d.GetHeight(), 300000);
    // Standoff plus height: 25000 + 300000.
    EXPECT_EQ(d.GetMaxHeight(), 325000);
    EXPECT_EQ(d.GetInside(), 10000);
    // Here the digits run red, green, blue: 10, 20 and 30 hexadecimal are 16, 32 and 48.
    EXPECT_EQ(d.GetBodyColour(), RGB(16, 32, 48));
    // The spelling is remembered beside the colour, 1 for the # form, so that writing can use the
    // same form again.
    EXPECT_EQ(d.GetBodyColourFormat(), 1);
    EXPECT_EQ(d.GetStem().str(), "U");
    // A fraction is cut off, not rounded: 2.9 gives 2.
    EXPECT_EQ(d.GetMountCount(), 2);
    // The text 1,2 has no third part, which counts as 0.
    EXPECT_EQ(d.GetMountColour(), RGB(1, 2, 0));
    EXPECT_EQ(d.GetMountOffset(), -100000);
    // Bolt is no known mount style; it gives -1 and no error.
    EXPECT_EQ(d.GetMountStyle(), -1);
    // Any value but 0 switches a flag on, -1 included.
    EXPECT_TRUE(d.GetShapeInside());
    // PINS carries two values: the style name and, after the comma, the pin length checked next.
    EXPECT_EQ(d.GetPinStyle(), 2);
    EXPECT_EQ(d.GetPinLength(), 150000);
    EXPECT_EQ(d.GetPinColour(), RGB(0x1E, 0x90, 0xFF));
    EXPECT_EQ(d.GetPinOffset(), 20000);
    EXPECT_FALSE(d.GetTopClosed());
    EXPECT_TRUE(d.GetTopColoured());
    // A "#" colour shorter than seven characters is no colour.
    EXPECT_EQ(d.GetTopColour(), RGB(40, 40, 40));
    EXPECT_FALSE(d.GetStriped());
    EXPECT_FALSE(d.GetStripePin1());
    EXPECT_TRUE(d.GetStripe5Band());
    EXPECT_EQ(d.GetStripeColour(), RGB(255, 0, 0));
    EXPECT_TRUE(d.GetRoundedEnds());
    EXPECT_EQ(d.GetMaterial(), 2);
}

// Covers what reading does beyond single lines: the order of the result, the definition named *
// and the effect of an older VER.
TEST_F(PackageFile, VersionDefaultsAndSorting) {
    CCompPackageDefList list;
    ASSERT_TRUE(Read(list, "VER=2\r\nNAME=zeta\r\nSTYLE=User\r\nBOX=#FF,0,0,0,1,1,1\r\nNAME=*\r\nHEIGHT=1\r\n"
                           "NAME=Alpha\r\nNAME=*\r\nHEIGHT=2\r\nNAME=beta\r\n"));
    std::vector<CCompPackageDef*> defs = Defs(list);
    // Five NAME lines, three entries: the two named * are kept apart as the default and do not
    // count as list entries.
    ASSERT_EQ(defs.size(), 3u);
    EXPECT_EQ(defs[0]->GetName().str(), "Alpha");
    EXPECT_EQ(defs[1]->GetName().str(), "beta");
    EXPECT_EQ(defs[2]->GetName().str(), "zeta");
    // The BOX line under VER=2 is accepted but gives no primitive.
    EXPECT_TRUE(Prims(*defs[2]).empty());
    ASSERT_NE(list.GetDefault(), nullptr);
    // With two defaults in a file the later one wins: HEIGHT=2, not 1.
    EXPECT_EQ(list.GetDefault()->GetHeight(), 200000);
    EXPECT_FALSE(list.Read(CString(m_folder / "missing.pkg")));
}

// Under a locale with a decimal comma the C library's own number functions stop at the point and
// would read 7.62 as 7, and would print 7,62.
TEST_F(PackageFile, NumbersInTheCLocaleWhateverTheProcessLocale) {
    // Systems spell and install locales differently, so the first one that setlocale accepts is
    // taken.
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"};
    const char* chosen = nullptr;
    for (const char* l : locales)
        if (std::setlocale(LC_NUMERIC, l)) {
            chosen = l;
            break;
        }
    if (!chosen) GTEST_SKIP() << "no locale with a decimal comma installed";
    CCompPackageDefList list;
    // Both results are only stored here. An ASSERT leaves the test at once, and one placed before
    // the locale is set back would leave the decimal comma to the tests that follow.
    bool ok = Read(list, "NAME=X\r\nHEIGHT=7.62\r\n");
    CString path(m_folder / "out.pkg");
    bool written = list.Write(path);
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_TRUE(ok && written);
    EXPECT_EQ(Defs(list)[0]->GetHeight(), 762000);
    EXPECT_NE(ScratchFolder::ReadFile(path.str()).find("HEIGHT=7.62\r\n"), std::string::npos);
}

// Follows values through reading, writing and reading again, looking at the written text as well
// as at the second list.
TEST_F(PackageFile, ColoursAndNamesWrittenBackAsRead) {
    CCompPackageDefList list;
    ASSERT_TRUE(Read(list, "NAME=A\x06" "B\r\nCOLOUR=#102030\r\nNAME=M\r\nCOLOUR=magenta\r\nNAME=T\r\nCOLOUR=1,2,3\r\n"
                           "NAME=L\r\nHEIGHT=12.34567\r\nMOUNTSTYLE=Bolt\r\nNAME=W\xE9rk\xB5\r\n"));
    CString out(m_folder / "out.pkg");
    ASSERT_TRUE(list.Write(out));
    std::string text = ScratchFolder::ReadFile(out.str());
    // Two lines differ from the input on purpose: magenta is written under the table's name for
    // that colour, whose spelling must be matched as it stands, and the unknown mount style Bolt,
    // held as -1, is written as None. Five decimals are enough for one unit, so 12.34567 mm
    // returns as 1234567.
    for (const char* line : {"NAME=A\x06" "B\r\n", "COLOUR=#102030\r\n", "COLOUR=Fuschia\r\n", "COLOUR=1,2,3\r\n",
                             "HEIGHT=12.34567\r\n", "MOUNTSTYLE=None\r\n",
                             // Bytes of the Windows world stay as they are.
                             "NAME=W\xE9rk\xB5\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    CCompPackageDefList again;
    ASSERT_TRUE(again.Read(out)) << (Errors(again).empty() ? "" : Errors(again)[0]);
    EXPECT_EQ(Defs(again)[0]->GetName().str(), "A,B");
    // Sorted by name, L follows A,B and comes before M, T and the last one.
    EXPECT_EQ(Defs(again)[1]->GetHeight(), 1234567);
    EXPECT_EQ(Defs(again)[1]->GetMountStyle(), -1);
    // No temporary file may stay beside the target after a successful write.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "out_tmp.pkg"));
}

TEST_F(PackageFile, AFailedWriteKeepsTheTargetAndLeavesNoTemporaryFile) {
    CCompPackageDefList list;
    ASSERT_TRUE(Read(list, "NAME=X\r\n"));
    // A folder in the target's place cannot be replaced.
    std::filesystem::create_directories(m_folder / "taken.pkg");
    EXPECT_FALSE(list.Write(CString(m_folder / "taken.pkg")));
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "taken.pkg"));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "taken_tmp.pkg"));
    // Missing parent folders make the write fail; they are not created.
    EXPECT_FALSE(list.Write(CString(m_folder / "no/such/folder.pkg")));
}

// Golden file: every keyword and primitive, written deterministically.
// Regenerate with PACKAGE_GOLDEN_UPDATE=1 after a deliberate change.
TEST_F(PackageFile, GoldenFile) {
    CCompPackageDefList list;
    std::string source = std::string(TEST_DATA_DIR) + "/every_keyword.pkg";
    ASSERT_TRUE(list.Read(CString(source))) << (Errors(list).empty() ? "" : Errors(list)[0]);
    CString out(m_folder / "written.pkg");
    ASSERT_TRUE(list.Write(out));
    std::string golden = std::string(TEST_DATA_DIR) + "/every_keyword_written.pkg";
    // The copy comes before the comparison, so an update run passes and the new golden file has to
    // be judged by its difference from the old one.
    if (std::getenv("PACKAGE_GOLDEN_UPDATE")) std::filesystem::copy_file(out.str(), golden, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(ScratchFolder::ReadFile(out.str()), ScratchFolder::ReadFile(golden));
    // Written again, it stays the same.
    CCompPackageDefList again;
    // Reading the written file must lose nothing that writing puts out, or the second file would
    // differ from the first.
    ASSERT_TRUE(again.Read(out));
    CString second(m_folder / "again.pkg");
    ASSERT_TRUE(again.Write(second));
    EXPECT_EQ(ScratchFolder::ReadFile(second.str()), ScratchFolder::ReadFile(out.str()));
}

// Inputs found by fuzzing: a library written and read back writes the same
// bytes again (outlines whose arcs are off their circles; texts that end
// their line with a blank).
TEST_F(PackageFile, FuzzFindingsWriteTheSameTwice) {
    // The two outputs are compared with each other and not with the input, since the first write
    // may put the same content in another form.
    for (const char* name : {"fuzz_inconsistent_arcs.pkg", "fuzz_trailing_blank.pkg"}) {
        SCOPED_TRACE(name);
        CCompPackageDefList list;
        ASSERT_TRUE(list.Read(CString(std::string(TEST_DATA_DIR) + "/" + name)));
        CString first(m_folder / "first.pkg");
        ASSERT_TRUE(list.Write(first));
        CCompPackageDefList again;
        ASSERT_TRUE(again.Read(first));
        CString second(m_folder / "second.pkg");
        ASSERT_TRUE(again.Write(second));
        EXPECT_EQ(ScratchFolder::ReadFile(first.str()), ScratchFolder::ReadFile(second.str()));
    }
}

// Random definitions written and read back are equal to the database unit.
TEST_F(PackageFile, RandomDefinitionsSurviveWritingAndReading) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Printed at once, so the seed is known even when the program ends before SCOPED_TRACE can
        // report it.
        std::cout << "[ seed ] " << seed << "\n";
        std::mt19937 random(seed);
        // Up to 50 mm either way, in database units, so negative lengths are covered too.
        auto length = [&] { return std::uniform_int_distribution<int>(-5000000, 5000000)(random); };
        auto flag = [&] { return random() % 2 == 0; };
        CCompPackageDefList list;
        int count = std::uniform_int_distribution<int>(1, 6)(random);
        for (int i = 0; i < count; ++i) {
            // The comma in the name makes each definition pass through the replacement of commas
            // on writing and back on reading.
            auto* def = new CCompPackageDef("x.pkg", CString::Formatted("P%d,%u", i, seed));
            def->SetRule();
            def->AddAlias(CString::Formatted("AL%d", i));
            bool user = flag();
            def->SetStyle(user ? CCompPackageDef::eUser : std::uniform_int_distribution<int>(1, 12)(random));
            def->SetHeight(length());
            def->SetStandoff(length());
            def->SetInside(length());
            def->SetPinLength(length());
            def->SetPinOffset(length());
            def->SetMountLength(length());
            def->SetMountOffset(length());
            def->SetMountCount(static_cast<int>(random() % 9));
            def->SetPinStyle(static_cast<int>(random() % 7));
            def->SetBodyColour(RGB(random() % 256, random() % 256, random() % 256));
            def->SetBodyColourFormat(static_cast<int>(random() % 3));
            def->SetStriped(flag());
            def->SetRoundedEnds(flag());
            def->SetTopColoured(flag());
            def->SetTopColour(RGB(random() % 256, 7, 9));
            if (user) {
                // Per type: the lengths it writes, then its integer numbers.
                struct Layout {
                    // The first so many numbers, counted from 0, are lengths; integers lists the
                    // indexes of numbers kept unscaled. Type 2, for example, has lengths at 0 to 4
                    // and whole numbers at 5 and 6.
                    int type, lengths;
                    std::vector<int> integers;
                };
                // Types 4, 9 and 10 are absent, so this test says nothing about them. A new type
                // needs its row here to be covered.
                const Layout layouts[] = {{0, 6, {}}, {1, 5, {5}}, {2, 5, {5, 6}}, {3, 4, {}}, {5, 6, {}},
                                          {6, 5, {5}}, {7, 5, {}},     {8, 7, {}},     {11, 6, {6}}};
                for (const Layout& layout : layouts) {
                    const int type = layout.type;
                    CCompDefPrim p;
                    p.SetType(type);
                    p.SetColour(random() & 0xFFFFFF);
                    for (int k = 0; k < layout.lengths; ++k) p.SetNumber(k, length());
                    for (int k : layout.integers) p.SetNumber(k, static_cast<long>(random() % 360000));
                    // About half the primitives go without a name, to try lines with and without
                    // that optional last value.
                    if (flag()) p.SetName(CString::Formatted("n%d", type));
                    // p ends with this pass of the loop, while the primitives are read from def
                    // later, so this rests on AddPrimitive not keeping the address.
                    def->AddPrimitive(&p);
                }
            }
            list.Add(def);
        }
        // Reading sorts, so the list is sorted too before entries are compared by index.
        list.Sort();
        CString out(m_folder / "random.pkg");
        ASSERT_TRUE(list.Write(out));
        CCompPackageDefList back;
        ASSERT_TRUE(back.Read(out)) << (Errors(back).empty() ? "" : Errors(back)[0]);
        std::vector<CCompPackageDef*> a = Defs(list), b = Defs(back);
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            const CCompPackageDef& x = *a[i];
            const CCompPackageDef& y = *b[i];
            EXPECT_EQ(x.GetName(), y.GetName());
            EXPECT_EQ(x.GetStyle(), y.GetStyle());
            POSITION pa = nullptr, pb = nullptr;
            EXPECT_EQ(x.FirstAlias(pa), y.FirstAlias(pb));
            // User definitions are compared by their primitives alone; the fields further down are
            // checked only for the other styles.
            if (x.GetStyle() == CCompPackageDef::eUser) {
                auto px = Prims(x), py = Prims(y);
                ASSERT_EQ(px.size(), py.size());
                for (std::size_t k = 0; k < px.size(); ++k) {
                    EXPECT_EQ(px[k]->GetType(), py[k]->GetType());
                    EXPECT_EQ(px[k]->GetColourRef(), py[k]->GetColourRef());
                    EXPECT_EQ(px[k]->GetName(), py[k]->GetName());
                    // All ten numbers are compared, also those the type does not write: these must
                    // come back as a new primitive has them.
                    for (int n = 0; n < 10; ++n) EXPECT_EQ(px[k]->GetNumbers()[n], py[k]->GetNumbers()[n]) << k << " " << n;
                }
                continue;
            }
            EXPECT_EQ(x.GetHeight(), y.GetHeight());
            EXPECT_EQ(x.GetStandoff(), y.GetStandoff());
            EXPECT_EQ(x.GetInside(), y.GetInside());
            EXPECT_EQ(x.GetPinLength(), y.GetPinLength());
            EXPECT_EQ(x.GetPinOffset(), y.GetPinOffset());
            EXPECT_EQ(x.GetMountLength(), y.GetMountLength());
            EXPECT_EQ(x.GetMountOffset(), y.GetMountOffset());
            EXPECT_EQ(x.GetMountCount(), y.GetMountCount());
            // Compared by name, so two style numbers that share a name count as equal.
            EXPECT_EQ(CCompPackageDef::GetPinStyleName(x.GetPinStyle()), CCompPackageDef::GetPinStyleName(y.GetPinStyle()));
            EXPECT_EQ(x.GetBodyColour(), y.GetBodyColour());
            EXPECT_EQ(x.GetStriped(), y.GetStriped());
            EXPECT_EQ(x.GetRoundedEnds(), y.GetRoundedEnds());
            EXPECT_EQ(x.GetTopColoured(), y.GetTopColoured());
            // The top colour matters only with the flag set; a difference without it is let pass.
            if (x.GetTopColoured()) {
                EXPECT_EQ(x.GetTopColour(), y.GetTopColour());
            }
        }
    }
}

} // namespace
