// Reading part decals: the header test, units, shapes, layers, pad stacks
// and pad styles, and the round trip of what the writer writes.

#include "padstranslator/OrliskStrings.h"
#include "padstranslator/tests/ImportFixture.h"
#include "platform/corlow/LibraryFiles.h"

#include <gtest/gtest.h>

namespace {

// Header words match in either case, as the lower case part types row shows. Kind None has two
// meanings here: design headers are accepted with it, unknown words are refused, so the kind is
// compared for accepted files only.
TEST(DecalReader, HeaderWordsSelectTheKind) {
    struct Case {
        const char* name;
        const char* header;
        CImportPads::Kind kind;
        bool accepted;
    } cases[] = {
        {"decals", "*PADS-LIBRARY-PCB-DECALS-V9*", CImportPads::Kind::Decals, true},
        {"parts", "*pads-library-part-types-v9*", CImportPads::Kind::PartTypes, true},
        {"cae", "*PADS-LIBRARY-SCH-DECALS-V9*", CImportPads::Kind::CaeDecals, true},
        {"no dash", "!PADS!", CImportPads::Kind::None, true},
        {"pcb design", "!PADS-POWERPCB-V9.0-MILS!", CImportPads::Kind::None, true},
        {"perform", "!PADS-PERFORM-V1!", CImportPads::Kind::None, true},
        {"unknown library", "*PADS-LIBRARY-LINES-V9*", CImportPads::Kind::None, false},
        {"unknown word", "*PADS-LOGIC-V9*", CImportPads::Kind::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file. The extension .asc is the same for all of them, so
        // the difference between the kinds can come only from the header.
        const std::string path = *TestSandbox::Folder() / "header.asc";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it. Binary mode keeps the CR LF as written.
        std::ofstream(path, std::ios::binary) << c.header << "\r\n*END*\r\n";
        // A new reader for each case keeps the kind found in one header from carrying over to the
        // next.
        CImportPads reader;
        CTypedDocTemplate* docTemplate = nullptr;
        void* handle = nullptr;
        EXPECT_EQ(reader.IsValidFile(CString(path), 0, docTemplate, handle), c.accepted);
        if (c.accepted) { EXPECT_EQ(reader.GetKind(), c.kind); }
    }
}

// Without a header the extension picks the kind, in either case of the letter, and the first item
// then has to fit it. The units letter may be absent, but a word in place of a number or too few
// numbers refuses the file. The .txt row holds a valid decal and fails on its extension alone.
TEST(DecalReader, ExtensionDecidesWithoutHeaderAndTheFirstItemIsChecked) {
    struct Case {
        const char* file;
        const char* text;
        bool accepted;
    } cases[] = {
        {"a.d", "DIP I 0 0 0 0 0 0 0 0\n", true},
        {"b.D", "DIP 0 0 0 0 0 0 0 0\n", true},
        {"c.d", "DIP I 0 0 0 0 0 zero 0 0\n", false},
        {"d.p", "7400 DIP14 I TTL 0 0 0 0\n", true},
        {"e.p", "7400 DIP14 I TTL 0 0 0\n", false},
        {"f.c", "NAND 0 0 0 0\n", true},
        {"g.c", "NAND 0 0\n", false},
        {"h.txt", "DIP I 0 0 0 0 0 0 0 0\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = *TestSandbox::Folder() / c.file;
        std::ofstream(path, std::ios::binary) << c.text;
        CImportPads reader;
        CTypedDocTemplate* docTemplate = nullptr;
        void* handle = nullptr;
        EXPECT_EQ(reader.IsValidFile(CString(path), 0, docTemplate, handle), c.accepted);
    }
}

TEST(DecalReader, DesignFileHeaderIsAcceptedButReportedAsNoLibrary) {
    auto run = ImportText("board.asc", "!PADS-POWERPCB-V9.0-MILS!\r\n*PCB*\r\n");
    EXPECT_NE(run->result, MerrowbyComplete);
    EXPECT_EQ(run->Messages(), "1: 1726");
}

TEST(DecalReader, LengthsFollowTheUnitsLetter) {
    struct Case {
        const char* letter;
        int expected;
    } cases[] = {{"I", 3810 * kMil}, {"M", 3810 * 100000}, {"", 3810 * kMil}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        // An empty letter leaves two blanks in a row, which the reader has to take as a single
        // separator.
        auto run = ImportText("u.d", std::string("D ") + c.letter + " 3810 0 0 0 0 0 0 0\n*END*\n");
        ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
        ASSERT_EQ(run->Library().Symbols().size(), 1u);
        EXPECT_EQ(run->Library().Symbols()[0]->GetOrigin().x, c.expected);
    }
}

TEST(DecalReader, HalfUnitsRoundAwayFromZero) {
    // 0.0002 mil is 0.508 database units: 1; -0.0002 mil is -1.
    auto run = ImportText("r.d", "D I 0.0002 -0.0002 0 0 0 0 0 0\n*END*\n");
    // Cutting off the fraction would give 0 for both coordinates, so the test tells rounding from
    // truncation on either side of zero.
    ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
    EXPECT_EQ(run->Library().Symbols()[0]->GetOrigin(), CPoint(1, -1));
}

// A stack for pin 0 with three lines: layer -2 is the top, -1 the inner layers and 0 the bottom.
// Each line gives a size and a shape, and the first also the hole, 35.
const char* const kPin0Stack = "PAD 0 3\n-2 60 R 35\n-1 60 R\n0 60 R\n";

// Builds one decal in mils: header, pieces, terminals, stacks. The last four header fields count
// pieces, terminals, stacks and texts, and the reader goes by them, so the caller's counts have to
// match the pieces and stacks passed in. Terminals lie 100 mil apart, each with its label on the
// same point. Without pieces and with the default two terminals a decal takes three lines before
// its stacks, which the expected line numbers further down rely on.
std::string Decal(const std::string& name, const std::string& pieces, int pieceCount, const std::string& stacks,
                  int stackCount, int terminals = 2) {
    std::string text = name + " I 0 0 0 0 0 " + std::to_string(pieceCount) + " " + std::to_string(terminals) + " " +
                       std::to_string(stackCount) + " 0\n" + pieces;
    for (int i = 0; i < terminals; ++i) text += "T" + std::to_string(100 * i) + " 0 " + std::to_string(100 * i) + " 0\n";
    return text + stacks;
}

// A stack for pin 0 applies to every pad that has no stack of its own, so both terminals end up
// with the same style object.
TEST(DecalReader, PadStackForPinZeroGivesEveryPadOneRoundStyle) {
    auto run = ImportText("s.d", Decal("D", "", 0, kPin0Stack, 1) + "*END*\n");
    ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
    const PadsLibrary& lib = run->Library();
    ASSERT_EQ(lib.PadStyles().size(), 1u);
    const CPadStyle& style = *lib.PadStyles()[0];
    EXPECT_EQ(style.GetName(), "PadStyle1");
    EXPECT_EQ(style.GetShape(), 0);
    EXPECT_EQ(style.GetSize(), 60 * kMil);
    EXPECT_EQ(style.GetHoleDiameter(), 35 * kMil);
    // All three layers have the same size and shape, so the style needs no exception for any of
    // them.
    EXPECT_EQ(style.CountExceptions(), 0);
    const CSymbol& symbol = *lib.Symbols()[0];
    ASSERT_EQ(symbol.CountPads(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(symbol.GetPad(i)->GetStyle(), &style);
        // A null layer means that the pad is on every layer.
        EXPECT_EQ(symbol.GetPad(i)->GetLayer(), nullptr);
        EXPECT_EQ(symbol.GetPad(i)->GetAngle().Value(), 0);
    }
}

// Size 0 on a layer means no pad there: with only one outer layer left, the pad is placed on that
// layer instead of getting exceptions. A finger at 90 degrees turned by a further 270 makes a full
// turn, so its angle is 0. The two round 50 pads below a square 60 top together count as one
// exception, and a thermal line adds none although its size differs.
TEST(DecalReader, PadStackEdgeCases) {
    struct Case {
        const char* name;
        const char* stack;
        int size;
        int angle;
        const char* padLayer; // "" for every layer
        int exceptions;
    } cases[] = {
        {"bottom only is mirrored", "PAD 0 3\n-2 0 R\n-1 0 R\n0 60 R\n", 60 * kMil, 0, "Bottom", 0},
        {"top only", "PAD 0 3\n-2 60 R\n-1 0 R\n0 0 R\n", 60 * kMil, 0, "Top", 0},
        {"finger turned by 270", "PAD 0 3\n-2 60 OF 90 30 0\n-1 60 OF 90 30 0\n0 60 OF 90 30 0\n", 60 * kMil, 0, "",
         0},
        {"square top with round inner and bottom", "PAD 0 3\n-2 60 S\n-1 50 R\n0 50 R\n", 60 * kMil, 0, "", 1},
        {"thermal lines are passed over", "PAD 0 2\n-2 60 R\n-1 70 RT\n", 60 * kMil, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = ImportText("e.d", Decal("D", "", 0, c.stack, 1) + "*END*\n");
        ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
        const CFreePad& pad = *run->Library().Symbols()[0]->GetPad(0);
        ASSERT_NE(pad.GetStyle(), nullptr);
        EXPECT_EQ(pad.GetStyle()->GetSize(), c.size);
        EXPECT_EQ(pad.GetAngle().Value(), c.angle);
        // A pad on every layer has no layer object, so null is mapped to the empty name that the
        // table uses for it.
        EXPECT_EQ(pad.GetLayer() ? pad.GetLayer()->GetName().str() : std::string(), c.padLayer);
        EXPECT_EQ(pad.GetStyle()->CountExceptions(), c.exceptions);
    }
}

TEST(DecalReader, EqualStacksShareOneStyleAndRepeatedDecalsArePassedOver) {
    // Four decals go in and three come out. The second A carries an outline that the first lacks,
    // so the check for zero coppers shows that the first one was kept and not replaced or merged.
    // C has no stack and must not add a style.
    const std::string text = Decal("A", "", 0, kPin0Stack, 1) + Decal("B", "", 0, kPin0Stack, 1) +
                             Decal("A", "OPEN 2 10 26\n0 0\n10 0\n", 1, kPin0Stack, 1) + Decal("C", "", 0, "", 0) +
                             "*END*\n";
    auto run = ImportText("share.d", text);
    ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
    const PadsLibrary& lib = run->Library();
    ASSERT_EQ(lib.Symbols().size(), 3u);
    // Symbols keep the order of the file, and the repeated decal leaves no gap, so C follows B
    // directly.
    EXPECT_EQ(lib.Symbols()[2]->GetName(), "C");
    EXPECT_EQ(lib.Symbols()[0]->CountCoppers(), 0);
    ASSERT_EQ(lib.PadStyles().size(), 1u);
    // Compares addresses, not contents: B has to point at the style that A created, not at an
    // equal copy.
    EXPECT_EQ(lib.Symbols()[1]->GetPad(0)->GetStyle(), lib.PadStyles()[0].get());
}

TEST(DecalReader, FailuresNameTheDecalAndKeepWhatWasRead) {
    struct Case {
        const char* name;
        std::string text;
        const char* messages;
    } cases[] = {
        {"unknown shape word", Decal("A", "", 0, "", 0) + Decal("B", "", 0, "PAD 0 1\n-2 60 OC\n", 1), "8: 1637"},
        {"word where a number belongs", Decal("A", "", 0, "", 0) + "B I 0 0 0 0 TIMESTAMP 0 0 0\n", "4: 1637"},
        {"corner without a point", Decal("A", "", 0, "", 0) + Decal("B", "OPEN 2 10 26\n0 0\nx\n", 1, "", 0),
         "7: 1637"},
        {"terminal without a point", Decal("A", "", 0, "", 0) + "B I 0 0 0 0 0 0 1 0 0\nT0\n", "5: 1637"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = ImportText("fail.d", c.text + "*END*\n");
        EXPECT_NE(run->result, MerrowbyComplete);
        EXPECT_EQ(run->Messages(), c.messages);
        // The decal that failed is left out altogether, while the one completed before it stays in
        // the library.
        ASSERT_EQ(run->Library().Symbols().size(), 1u);
        EXPECT_EQ(run->Library().Symbols()[0]->GetName(), "A");
    }
}

TEST(DecalReader, PiecesTextsAndLayers) {
    // The header announces four pieces, one terminal, no stacks and two texts, with the origin at
    // x 100. After it come the pieces, then the texts, then the terminal.
    const std::string text = "D I 100 0 0 0 0 4 1 0 2\n"
                             "CIRCLE 2 10 1\n0 0\n20 0\n"
                             "OPEN 3 5 26\n0 0 0 900\n10 10\n20 0\n"
                             "COPCLS 3 0 1\n0 0\n10 0\n10 10\n"
                             "CLOSED 3 5 40\n0 0\n10 0\n10 10\n"
                             "0 50 90 26 40 8 M\nHello\n"
                             "0 60 0 26 40 8\n\n"
                             "T0 0 0 0 0 [bottom]\n"
                             "*END*\n";
    auto run = ImportText("pieces.d", text);
    ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
    const CSymbol& s = *run->Library().Symbols()[0];
    ASSERT_EQ(s.CountCoppers(), 4);
    EXPECT_TRUE(s.GetCopper(0)->GetShape().IsClosed());
    // A circle is given in the file by two opposite points and becomes two arc segments.
    EXPECT_EQ(s.GetCopper(0)->GetShape().CountSegments(), 2);
    EXPECT_FALSE(s.GetCopper(1)->GetShape().IsClosed());
    // Points in the file are relative to the origin, so a corner at 0 0 comes back at x 100 mil.
    EXPECT_EQ(s.GetCopper(1)->GetShape().StartPoint(), CPoint(100 * kMil, 0));
    // Layer number 1 depends on the kind of piece: copper goes to Top, while the plain CIRCLE with
    // the same number goes to Top Silk. The numbers 26 and 40 become Non-Electrical1 and
    // Non-Electrical2.
    EXPECT_EQ(s.GetCopper(2)->GetLayer()->GetName(), "Top");
    EXPECT_TRUE(s.GetCopper(2)->IsFilled());
    EXPECT_EQ(s.GetCopper(1)->GetLayer()->GetName(), "Non-Electrical1");
    EXPECT_EQ(s.GetCopper(3)->GetLayer()->GetName(), "Non-Electrical2");
    EXPECT_EQ(s.GetCopper(0)->GetLayer()->GetName(), "Top Silk");
    // The header counts two texts, but the second has an empty line as its content and is not
    // added.
    ASSERT_EQ(s.CountTexts(), 1);
    EXPECT_EQ(s.GetText(0)->GetText(), "Hello");
    EXPECT_TRUE(s.GetText(0)->IsMirrored());
    // Text angles are in whole degrees at 100000 units each, so 90 gives 9000000. Arc angles in
    // the same file are in tenths.
    EXPECT_EQ(s.GetText(0)->GetAngle().Value(), 9000000);
    // The layer name in brackets is matched without regard to case.
    EXPECT_EQ(s.GetPad(0)->GetLayer()->GetName(), "Bottom");
}

// Part decals give arc angles in tenths of a degree, so 900 is 90 degrees or 9000000 units, and a
// negative value turns clockwise. A CAE file with a header gives whole degrees, so there 90 leads
// to the same sweep.
TEST(DecalReader, ArcAnglesFollowTheFileKind) {
    struct Case {
        const char* name;
        const char* file;
        const char* text;
        int sweep;
    } cases[] = {
        {"decal tenths", "a.d", "D I 0 0 0 0 0 1 0 0 0\nOPEN 2 10 26\n0 0 0 900\n10 0\n", 9000000},
        {"decal clockwise", "b.d", "D I 0 0 0 0 0 1 0 0 0\nOPEN 2 10 26\n0 0 0 -900\n10 0\n", -9000000},
        {"CAE with a header in degrees", "c.c",
         "*PADS-LIBRARY-SCH-DECALS-V9*\nS 0 0 0 1 0 0 0\nOPEN 2 10\n0 0 0 90\n10 0\n", 9000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = ImportText(c.file, std::string(c.text) + "*END*\n");
        ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
        // The checked access at(0) throws when no symbol was read, so the test fails instead of
        // reading past the end.
        const CShape& shape = run->Library().Symbols().at(0)->GetCopper(0)->GetShape();
        POSITION pos = nullptr;
        const CSegment* segment = shape.FirstSegment(pos);
        ASSERT_NE(segment, nullptr);
        EXPECT_EQ(segment->Sweep(), c.sweep);
        // The arc values stand on the corner where the arc starts; its end is the point on the
        // following line.
        EXPECT_EQ(segment->End(), CPoint(10 * kMil, 0));
    }
}

// What the writer wrote from demo.psl reads back into the same pads,
// styles, outlines and texts.
TEST(DecalReader, WriterOutputReadsBackUnchanged) {
    auto run = ImportFile(TestData("demo.d"));
    ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
    CSymbolLibraryFile source(CString(TestData("demo.psl")));
    ASSERT_TRUE(source.OpenRead()) << source.GetErrorText().str();
    POSITION pos = nullptr;
    std::size_t index = 0;
    // The name walk and the index advance together, so the symbols have to come back in the order
    // of the source library. An empty name ends the walk.
    for (CString name = source.FirstSymbolName(pos); !name.IsEmpty(); name = source.NextSymbolName(pos), ++index) {
        SCOPED_TRACE(name.str());
        // Read hands over a new symbol that the caller owns. The text pointers collected below
        // point into it and are valid for this round only.
        std::unique_ptr<CSymbol> want(source.Read(name));
        ASSERT_LT(index, run->Library().Symbols().size());
        const CSymbol& got = *run->Library().Symbols()[index];
        EXPECT_EQ(got.GetName(), want->GetName());
        EXPECT_EQ(got.GetOrigin(), want->GetOrigin());
        // Pads numbered 1 .. n in order read back one for one; others are
        // renumbered by the writer (a shared number keeps the later pad).
        bool numbered = true;
        // One pad out of order is enough to skip the pad comparison for the whole symbol; its
        // outlines and texts are still compared.
        for (int i = 0; i < want->CountPads(); ++i) numbered = numbered && want->GetPad(i)->GetNumber() == i + 1;
        if (numbered) { ASSERT_EQ(got.CountPads(), want->CountPads()); }
        for (int i = 0; numbered && i < got.CountPads(); ++i) {
            const CFreePad& g = *got.GetPad(i);
            const CFreePad& w = *want->GetPad(i);
            EXPECT_EQ(g.GetPosition(), w.GetPosition()) << i;
            // A source pad without a style has nothing to compare with, so only its position is
            // checked.
            if (!w.GetStyle()) continue;
            ASSERT_NE(g.GetStyle(), nullptr) << i;
            EXPECT_EQ(g.GetStyle()->GetShape(), w.GetStyle()->GetShape()) << i;
            EXPECT_EQ(g.GetStyle()->GetSize(), w.GetStyle()->GetSize()) << i;
            EXPECT_EQ(g.GetStyle()->GetHoleDiameter(), w.GetStyle()->GetHoleDiameter()) << i;
        }
        ASSERT_EQ(got.CountCoppers(), want->CountCoppers());
        for (int i = 0; i < got.CountCoppers(); ++i) {
            EXPECT_EQ(got.GetCopper(i)->GetShape().StartPoint(), want->GetCopper(i)->GetShape().StartPoint()) << i;
            EXPECT_EQ(got.GetCopper(i)->GetShape().CountSegments(), want->GetCopper(i)->GetShape().CountSegments())
                << i;
            EXPECT_EQ(got.GetCopper(i)->GetLayer()->GetName(), want->GetCopper(i)->GetLayer()->GetName()) << i;
            EXPECT_EQ(got.GetCopper(i)->IsFilled(), want->GetCopper(i)->IsFilled()) << i;
            EXPECT_EQ(got.GetCopper(i)->GetShape().CountCutouts(), want->GetCopper(i)->GetShape().CountCutouts()) << i;
        }
        // An empty text is not written.
        std::vector<const CFreeText*> texts;
        for (int i = 0; i < want->CountTexts(); ++i)
            if (!want->GetText(i)->GetText().IsEmpty()) texts.push_back(want->GetText(i));
        // The lists have to be of equal length before the loop runs, since it uses one index for
        // both.
        ASSERT_EQ(got.CountTexts(), static_cast<int>(texts.size()));
        for (int i = 0; i < got.CountTexts(); ++i) {
            EXPECT_EQ(got.GetText(i)->GetText(), texts[i]->GetText()) << i;
            EXPECT_EQ(got.GetText(i)->GetPosition(), texts[i]->GetPosition()) << i;
            EXPECT_EQ(got.GetText(i)->GetAngle().Value(), texts[i]->GetAngle().Value()) << i;
            EXPECT_EQ(got.GetText(i)->GetStyle()->GetHeight(), texts[i]->GetStyle()->GetHeight()) << i;
        }
    }
    // The loop looks only at symbols that the source has; this catches extra ones that the reader
    // may have produced.
    EXPECT_EQ(index, run->Library().Symbols().size());
}

} // namespace
