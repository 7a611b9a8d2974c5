// Reading part types and CAE decals: components, gates, pin names,
// attributes, special parts, CAE pins and their errors.

#include "padstranslator/OrliskStrings.h"
#include "padstranslator/tests/ImportFixture.h"
#include "platform/corlow/LibraryFiles.h"

#include <gtest/gtest.h>

namespace {

// Checks the readers for part types and CAE decals by importing short texts or whole test files
// and looking at the library that results. The short texts cover header forms, special parts, pin
// maps and terminal flags, and the error cases compare messages of the form line number, colon,
// code. The two tests on demo files read the exported text and compare it with the library it
// belongs to, so they tie the readers to the format the exporter writes.
std::vector<std::string> Names(const PadsLibrary& lib) {
    std::vector<std::string> names;
    // An empty package leaves the slash at the end, as in "7400/".
    for (const auto& c : lib.Components()) names.push_back(c->name.str() + "/" + c->package.str());
    return names;
}

TEST(PartTypeReader, DecalListMakesOneComponentPerPackage) {
    // PCBNULL stands for no package but still makes a component, with an empty package name. In
    // the pin names the backslash and the closing quote each become ~~, and a pin token that ends
    // after its third field has an empty name.
    auto run = ImportText("two.p", "7400 DIP14:SO14:PCBNULL I TTL 0 1 0 0 0\n"
                                   "G: NAND2 0 3\n1.0.U.A 2.0.U.A\\B' 3.0.S\n"
                                   "*END*\n");
    ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
    const PadsLibrary& lib = run->Library();
    EXPECT_EQ(Names(lib), (std::vector<std::string>{"7400/DIP14", "7400/SO14", "7400/"}));
    const PadsLibrary::Component& c = *lib.Components()[0];
    EXPECT_EQ(c.reference, "U");
    ASSERT_EQ(c.gates.size(), 1u);
    EXPECT_EQ(c.gates[0].symbol, "NAND2");
    EXPECT_EQ(c.gates[0].pinNames, (std::vector<CString>{"A", "A~~B~~", ""}));
    EXPECT_EQ(c.gates[0].pinNumbers, (std::vector<CString>{"1", "2", "3"}));
}

TEST(PartTypeReader, HeaderFormsAndFamilies) {
    // With five integers the first is the number of attribute lines that follow; with four there
    // are none. The reference comes from the family: RES gives R, CAP gives C, QOR_ and VOR_ are
    // cut off and the rest is kept, UND gives nothing and an unknown family gives U. A
    // QOR_NAMESTEM attribute wins over the family, so XYZ with VR gives VR. The two characters \n
    // in a description become a carriage return and a line feed.
    struct Case {
        const char* name;
        const char* text;
        const char* reference;
        const char* description;
    } cases[] = {
        {"four integers, no attributes", "R1 0805 RES 0 0 0 0\n", "R", ""},
        {"five integers, attribute lines", "R1 0805 I RES 1 0 0 0 0\nPART DESC:Two\\nwords\n", "R", "Two\r\nwords"},
        {"QOR_ family", "Q1 SOT23 I QOR_TR 0 0 0 0\n", "TR", ""},
        {"VOR_ family as written", "Q1 SOT23 I VOR_IC 0 0 0 0\n", "IC", ""},
        {"UND keeps no prefix", "Q1 SOT23 I UND 0 0 0 0\n", "", ""},
        {"unknown family", "Q1 SOT23 I XYZ 0 0 0 0\n", "U", ""},
        {"name stem attribute", "Q1 SOT23 I XYZ 1 0 0 0 0\nQOR_NAMESTEM:VR\n", "VR", ""},
        {"comma cuts the name", "Q1,extra SOT23 I CAP 0 0 0 0\n", "C", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = ImportText("h.p", std::string(c.text) + "*END*\n");
        ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
        ASSERT_EQ(run->Library().Components().size(), 1u);
        const PadsLibrary::Component& comp = *run->Library().Components()[0];
        // The name is cut at the comma, so "Q1,extra" is stored without the rest.
        EXPECT_EQ(comp.name.Find(','), -1);
        EXPECT_EQ(comp.reference, c.reference);
        EXPECT_EQ(comp.description, c.description);
    }
}

TEST(PartTypeReader, SpecialPartsAreCopiedPerName) {
    // A name that starts with a backslash is a suffix, and the one line announced by the first
    // count holds prefixes instead of an attribute. "@74LS" gives 74LS00, while "?4HC" stands for
    // two parts, 54HC00 and 74HC00.
    auto run = ImportText("s.p", "\\00 DIP14 I TTL 1 0 0 0 0\n@74LS ?4HC\n*END*\n");
    ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
    EXPECT_EQ(Names(run->Library()), (std::vector<std::string>{"74LS00/DIP14", "54HC00/DIP14", "74HC00/DIP14"}));
}

TEST(PartTypeReader, PinMapTokensOverTwoLinesAreFollowedByTheNextPart) {
    // The fourth of the five integers counts pin map values, not lines. The reader must take 8
    // values from one line and 4 from the next and then stop; otherwise part B would be read as
    // pin map values or the 9 as a header.
    auto run = ImportText("m.p", "A DIP I TTL 0 0 0 12 0\n1 2 3 4 5 6 7 8\n9 10 11 12\n"
                                 "B DIP I TTL 0 0 0 0 0\n*END*\n");
    ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
    EXPECT_EQ(Names(run->Library()), (std::vector<std::string>{"A/DIP", "B/DIP"}));
}

TEST(PartTypeReader, ErrorsNameTheirLine) {
    struct Case {
        const char* name;
        const char* text;
        const char* messages;
    } cases[] = {
        {"header", "A DIP I TTL 0 0\n", "2: 1638"},
        {"header with a word", "A DIP I TTL 0 TIMESTAMP 0 0\n", "2: 1638"},
        {"special line", "\\00 DIP I TTL 1 0 0 0 0\n74LS\n", "3: 1648"},
        {"gate line", "A DIP I TTL 0 1 0 0 0\nG: X one 2\n", "3: 1720"},
        {"pin token", "A DIP I TTL 0 1 0 0 0\nG: X 0 2\n1.0\n", "4: 1720"},
        {"signal pin", "A DIP I TTL 0 0 1 0 0\nSIGPIN 7\n", "3: 1721"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first part type is sound: the file is taken.
        auto run = ImportText("e.p", std::string("OK DIP I TTL 0 0 0 0\n") + c.text + "*END*\n");
        EXPECT_EQ(run->Messages(), c.messages);
        // Parts read before the error stay in the library.
        EXPECT_EQ(Names(run->Library()).front(), "OK/DIP");
    }
    // An attribute line that the file ends before.
    auto run = ImportText("e.p", "A DIP I TTL 2 0 0 0 0\nX:1\n");
    EXPECT_EQ(run->Messages(), "3: 1723");
}

TEST(PartTypeReader, WriterOutputReadsBack) {
    auto run = ImportFile(TestData("demo.p"));
    ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
    const PadsLibrary& lib = run->Library();
    // The connector was split into (A) and (B) on export because its packages map pins
    // differently, so it returns as two part names with three packages.
    EXPECT_EQ(Names(lib), (std::vector<std::string>{"7400/DIP14", "7400/SO14", "CONN(A)/HDR16A", "CONN(A)/HDR16C",
                                                   "CONN(B)/HDR16B", "REG 5V/TO220"}));
    CComponentLibrary source(CString(TestData("demo.cml")));
    ASSERT_TRUE(source.OpenRead());
    // CONN is not in this list because its parts come back with a suffix and would match no name
    // below.
    for (const char* name : {"7400", "REG 5V"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<CScmComponent> want(source.Read(CString(name)));
        ASSERT_TRUE(want);
        for (const auto& got : lib.Components()) {
            // A name can match several components, one for each package, so 7400 is compared once
            // for DIP14 and once for SO14.
            if (got->name != name) continue;
            EXPECT_EQ(got->reference, want->GetDefaultReference());
            EXPECT_EQ(got->description, want->GetDescription());
            ASSERT_EQ(static_cast<int>(got->gates.size()), want->CountGates());
            for (int g = 0; g < want->CountGates(); ++g) {
                EXPECT_EQ(got->gates[g].symbol, want->GetGate(g).GetSymbol());
                // This has to stop the test on a mismatch, since the loop below uses the library's
                // pin count to index the names that were read.
                ASSERT_EQ(static_cast<int>(got->gates[g].pinNames.size()), want->GetGate(g).CountPins());
                // The library counts pins from 1, while the names that were read are indexed from
                // 0.
                for (int p = 1; p <= want->GetGate(g).CountPins(); ++p)
                    EXPECT_EQ(got->gates[g].pinNames[p - 1], want->GetGate(g).GetPinName(p)) << g << "." << p;
            }
        }
    }
    EXPECT_EQ(lib.Components()[0]->attributes,
              (std::vector<std::pair<CString, CString>>{{"Value", "7400"}}));
}

TEST(CaeDecalReader, WriterOutputReadsBackAtFullSize) {
    auto run = ImportFile(TestData("demo.c"));
    ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
    CSymbolLibraryFile source(CString(TestData("demo.ssl")));
    ASSERT_TRUE(source.OpenRead());
    POSITION pos = nullptr;
    std::size_t index = 0;
    // The library's symbols and the decals read from the file are walked in step, so the test
    // relies on both having the same order. An empty name ends the walk.
    for (CString name = source.FirstSymbolName(pos); !name.IsEmpty(); name = source.NextSymbolName(pos), ++index) {
        SCOPED_TRACE(name.str());
        std::unique_ptr<CSymbol> want(source.Read(name));
        ASSERT_LT(index, run->Library().Symbols().size());
        const CSymbol& got = *run->Library().Symbols()[index];
        EXPECT_EQ(got.GetName(), want->GetName());
        // An equal origin also shows that the scale survived the export and the import.
        EXPECT_EQ(got.GetOrigin(), want->GetOrigin());
        // The writer leaves out pins it cannot number; those it writes are
        // where they were.
        EXPECT_GT(got.CountPads(), 0);
        for (int i = 0; i < got.CountPads(); ++i) {
            bool found = false;
            // Pads are matched by position and not by index, because pins left out by the writer
            // shift the indexes.
            for (int j = 0; j < want->CountPads(); ++j)
                found = found || got.GetPad(i)->GetPosition() == want->GetPad(j)->GetPosition();
            EXPECT_TRUE(found) << i;
        }
        ASSERT_EQ(got.CountCoppers(), want->CountCoppers());
        // Coppers, unlike pads, are compared index by index, so they must come back in the same
        // order.
        for (int i = 0; i < got.CountCoppers(); ++i)
            EXPECT_EQ(got.GetCopper(i)->GetShape().StartPoint(), want->GetCopper(i)->GetShape().StartPoint()) << i;
    }
}

TEST(CaeDecalReader, TerminalFlagsAndStyles) {
    // Points of a file without a header are in units of two mils.
    auto run = ImportText("t.c", "S 0 0 0 3\n0 0 0 0\nX 10 5\n"
                                 "T10 0 5 0 -5 0 1 ROUND 60 0 0\nP\n"
                                 "T20 0 5 0 -5 0 2 ROUND 60 -1 0\nP\n"
                                 "T30 0 5 0 -5 0 0 Round60\nP\n"
                                 "*END*\n");
    ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
    const PadsLibrary& lib = run->Library();
    ASSERT_EQ(lib.Symbols().size(), 1u);
    const CSymbol& s = *lib.Symbols()[0];
    ASSERT_EQ(s.CountPads(), 3);
    EXPECT_EQ(s.GetPad(0)->GetPosition(), CPoint(20 * kMil, 0));
    EXPECT_EQ(s.GetPad(0)->GetStyle()->GetName(), "Round60");
    // The 1 before ROUND is one quarter turn, which is 90 degrees in hundred-thousandths of a
    // degree.
    EXPECT_EQ(s.GetPad(0)->GetAngle().Value(), 9000000);
    // Label points are offsets from the pin and turn with it: 10 mils
    // right of it becomes 10 above.
    EXPECT_EQ(s.GetPad(0)->FindValuePosition(64)->position, CPoint(20 * kMil, 10 * kMil));
    // The flag -1 after the size removes the first label of this pin, while the 0 behind it keeps
    // the second.
    EXPECT_EQ(s.GetPad(1)->FindValuePosition(64), nullptr);
    // The second label point is -5, so 10 mils left of the pin. The half turn puts it on the
    // right: 40 + 10 = 50 mils.
    EXPECT_EQ(s.GetPad(1)->FindValuePosition(32)->position, CPoint(50 * kMil, 0));
    // The pointers are equal, so both spellings of the style lead to one shared object and not to
    // two copies.
    EXPECT_EQ(s.GetPad(2)->GetStyle(), s.GetPad(0)->GetStyle());
    // The cross that pins without a style get, and the round one.
    EXPECT_EQ(lib.PadStyles().size(), 2u);
    EXPECT_EQ(lib.PadStyles()[0]->GetName(), "Cross");
}

TEST(CaeDecalReader, ErrorsAndRepeatedDecals) {
    struct Case {
        const char* name;
        const char* text;
        const char* messages;
        // A second decal S adds nothing, but its lines must still be read in full for R to be
        // found, which makes 2 symbols and no message. An error in the name label line keeps the
        // decal read so far; an incomplete terminal drops it, so no symbol is left.
        std::size_t symbols;
    } cases[] = {
        {"repeated decal is passed over", "S 0 0 0 1\n0 0 0 0\nX 10 5\nT0 0 0 0 0 0\nP\nS 0 0 0 1\n0 0 0 0\nX 10 5\nT0 0 0 0 0 0\nP\nR 0 0 0 0\n0 0 0 0\nX 10 5\n",
         "", 2},
        {"name label without sizes", "S 0 0 0 0\n0 0 0 0\nX\n", "3: 1725", 1},
        {"terminal without points", "S 0 0 0 1\n0 0 0 0\nX 10 5\nT0 0\n", "4: 1637", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = ImportText("e.c", std::string(c.text) + "*END*\n");
        EXPECT_EQ(run->Messages(), c.messages);
        EXPECT_EQ(run->Library().Symbols().size(), c.symbols);
    }
}

} // namespace
