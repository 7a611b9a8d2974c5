// The record schematic reader: file format, tokenizer, values and passes.
#include "protelimport/schematic/tests/ScmV5Fixture.h"

#include "platform/wistram/CTypedDocument.h"

namespace {

using ScmV5Format = ScmV5Read;

// The header text is matched as a prefix: the file may stop right after it or go on with a version
// and further keys. Its letters must agree in case, so "ASCII" in place of "Ascii" is refused, as
// is a first line that holds a RECORD pair instead.
TEST_F(ScmV5Format, HeaderLiteralIsCaseSensitiveAndMayGoOn) {
    struct Case {
        const char* header;
        bool taken;
    };
    const Case cases[] = {
        {"|HEADER=Protel for Windows - Schematic Capture Ascii File Version 5.0|WEIGHT=9", true},
        {"|HEADER=Protel for Windows - Schematic Capture Ascii File", true},
        {"|HEADER=Protel for Windows - Schematic Capture ASCII File Version 5.0", false},
        {"|RECORD=Board|KIND=Protel_Advanced_PCB", false},
    };
    for (const Case& c : cases) {
        // Read serves here to put a sheet with this header and no records at Path(); its result is
        // left unchecked, since half of the headers are meant to be refused. The question itself
        // goes to a fresh reader.
        Read({}, c.header);
        ScmV5Reader reader;
        CTypedDocTemplate* docTemplate = nullptr;
        void* handle = nullptr;
        EXPECT_EQ(reader.IsValidFile(CString(Path()), 0, docTemplate, handle), c.taken) << c.header;
    }
}

TEST_F(ScmV5Format, KeysMatchInAnyCase) {
    // The part lookup depends on the lower-case libreference, the position on both spellings of
    // the location keys, so one key that matched only in upper case would fail the test.
    ASSERT_EQ(Read({"|record=1|libreference=RES|partcount=2|location.x=10|Location.Y=20"}), MerrowbyComplete);
    ASSERT_NE(Part("RES"), nullptr);
    ASSERT_EQ(m_reader->Owners().size(), 1u);
    EXPECT_EQ(m_reader->Owners()[0]->GetPosition(), CPoint(10 * kScmUnit, 20 * kScmUnit));
}

TEST_F(ScmV5Format, FractionsAddTheirDigitsAfterThePoint) {
    struct Case {
        const char* record;
        int x;
    };
    // The digits of a _FRAC key are read as decimals, not as a number: "5" and "50000" both add a
    // half, "25" a quarter. A reader that divided by a fixed scale would get only one of the first
    // two right. The last case has the key without its dot and a negative value.
    const Case cases[] = {
        {"|RECORD=1|LIBREFERENCE=A|LOCATION.X=10|LOCATION.X_FRAC=5", 10 * kScmUnit + kScmUnit / 2},
        {"|RECORD=1|LIBREFERENCE=A|LOCATION.X=10|LOCATION.X_FRAC=50000", 10 * kScmUnit + kScmUnit / 2},
        {"|RECORD=1|LIBREFERENCE=A|LOCATION.X=10|LOCATION.X_FRAC=25", 10 * kScmUnit + kScmUnit / 4},
        {"|RECORD=1|LIBREFERENCE=A|LOCATIONX=-3", -3 * kScmUnit},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Read({c.record}), MerrowbyComplete) << c.record;
        EXPECT_EQ(m_reader->Owners().at(0)->GetPosition().x, c.x) << c.record;
    }
}

TEST_F(ScmV5Format, BooleansAreTOrFInAnyCase) {
    struct Case {
        const char* value;
        bool ok;
        bool mirrored;
    };
    const Case cases[] = {{"T", true, true}, {"t", true, true}, {"F", true, false}, {"f", true, false},
                          {"1", false, false}, {"", false, false}};
    for (const Case& c : cases) {
        const MerrowbyResult result = Read({std::string("|RECORD=1|LIBREFERENCE=A|ISMIRRORED=") + c.value});
        EXPECT_EQ(result == MerrowbyComplete, c.ok) << c.value;
        // Owners are looked at only after a complete read; a refused value such as "1" or the
        // empty string must instead give exactly one 21604 error.
        if (c.ok) {
            EXPECT_EQ(m_reader->Owners().at(0)->IsBottom(), c.mirrored) << c.value;
        } else {
            const auto errors = MessagesOf(21604);
            ASSERT_EQ(errors.size(), 1u) << c.value;
            EXPECT_EQ(errors[0]->line, 2) << c.value;
        }
    }
}

TEST_F(ScmV5Format, RecordLastIsDispatchedWithDefaults) {
    // Keys that come before RECORD have no effect: the component gets neither its library
    // reference nor X=10. It still takes its place in the owner table, at the origin.
    ASSERT_EQ(Read({"|LIBREFERENCE=RES|LOCATION.X=10|RECORD=1"}), MerrowbyComplete);
    ASSERT_EQ(m_reader->Owners().size(), 1u);
    ASSERT_NE(m_reader->Owners()[0], nullptr);
    EXPECT_EQ(m_reader->Owners()[0]->GetPosition(), CPoint());
    EXPECT_EQ(Part("RES"), nullptr);
}

TEST_F(ScmV5Format, BinaryUnknownKindsAndEmptyLines) {
    struct Case {
        const char* name;
        std::vector<std::string> records;
        std::vector<std::string> components;
        int warningLine; // 0: no warning
    };
    // CURRENTPARTID=1 is set on A in every case, and A1 must come out every time, so what varies
    // is only how the line put in between is treated.
    const std::string a = Comp("A", 0, 0) + "|CURRENTPARTID=1";
    const Case cases[] = {
        {"binary", {a, Designator(0, "A1"), "|BINARY=1", Comp("B", 50, 0), Designator(3, "B1")}, {"A1"}, 0},
        {"unknown kind", {a, "|RECORD=22|LOCATION.X=5", Designator(0, "A1")}, {"A1"}, 0},
        {"one empty line", {a, "", Designator(0, "A1")}, {"A1"}, 0},
        {"line without pairs", {a, "garbage", Designator(0, "A1")}, {"A1"}, 0},
        {"two empty lines", {a, Designator(0, "A1"), "", "", Comp("B", 50, 0), Designator(4, "B1")}, {"A1"}, 5},
        {"two empty lines at the end", {a, Designator(0, "A1"), "", ""}, {"A1"}, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Read(c.records), MerrowbyComplete) << c.name;
        EXPECT_EQ(ComponentNames(), c.components) << c.name;
        // Stopping early is not a failure: the read is complete, and no 21604 error may come with
        // it.
        EXPECT_TRUE(MessagesOf(21604).empty()) << c.name;
        const auto warnings = MessagesOf(21690);
        if (c.warningLine == 0) {
            EXPECT_TRUE(warnings.empty()) << c.name;
        } else {
            ASSERT_EQ(warnings.size(), 1u) << c.name;
            EXPECT_EQ(warnings[0]->line, c.warningLine) << c.name;
            EXPECT_NE(warnings[0]->file.Find("sheet.sch"), -1) << c.name;
        }
    }
}

TEST_F(ScmV5Format, TwoLineDescriptionKeepsOwnerIndexes) {
    // Owner indexes count from 0 at the first record after the header. The second line of the
    // description takes no index of its own: A is 0, its pin 1 and B 2, so Pin(2) must land on B.
    // Were the line counted, B would be 3 and lose its pin.
    ASSERT_EQ(Read({"|RECORD=1|LIBREFERENCE=A|PARTCOUNT=2|CURRENTPARTID=1|COMPONENTDESCRIPTION=first line",
                    "and the rest|LOCATION.X=0", Pin(0, "1", 0, 0), "|RECORD=1|LIBREFERENCE=B|PARTCOUNT=2",
                    Pin(2, "7", 0, 0)}),
              MerrowbyComplete);
    // The two pieces are joined with nothing between them, so the words run together where the
    // line broke.
    EXPECT_EQ(Part("A")->GetDescription(), "first lineand the rest");
    ASSERT_EQ(Symbol("A")->GetPadCount(), 1);
    ASSERT_EQ(Symbol("B")->GetPadCount(), 1);
    EXPECT_EQ(Part("B")->GetBody()->GetGate(0)->Pins().at(0).GetName(), "7");
}

// A parameter's text that goes on in a line without "|": the line is text
// and counts, so the records after it keep the writer's indexes.
TEST_F(ScmV5Format, ParameterContinuationWithoutBarIsCountedText) {
    // The parameter and its second line together advance the index by one: A is 0 and B is 2, the
    // owner that the pin names.
    ASSERT_EQ(Read({Comp("A", 0, 0), "|RECORD=41|OWNERINDEX=0|NAME=Value|TEXT=first", " second",
                    Comp("B", 50, 0), Pin(2, "1", 50, 0)}),
              MerrowbyComplete);
    CString value;
    ASSERT_TRUE(Part("A")->GetAttributeValue("Value", value));
    // The space comes from the start of the second line; it must not be trimmed, as the join adds
    // none.
    EXPECT_EQ(value, "first second");
    EXPECT_EQ(Symbol("B")->GetPadCount(), 1);
    EXPECT_EQ(Symbol("A")->GetPadCount(), 0);
}

// Numbers that index or size something: outside what a file holds they
// are the record's illegal-data error, with the file and the line.
TEST_F(ScmV5Format, IndexAndSizeNumbersOutOfRangeAreIllegalData) {
    struct Case {
        const char* name;
        std::string record;
        UINT error;
    };
    // The error number goes with the kind of record, not with the kind of mistake: an owner index
    // out of range is 21605 on a pin but 21612 on a line. Points and fonts are numbered from 1, so
    // X0 and FONTNAME0 are refused. The huge values must be caught before anything is sized by
    // them.
    const Case cases[] = {
        {"owner below -1", Pin(-5, "1", 0, 0), 21605},
        {"owner beyond the table", Pin(40, "1", 0, 0), 21605},
        {"owner of a line", "|RECORD=13|OWNERINDEX=-2|CORNER.X=5", 21612},
        {"owner of a parameter", "|RECORD=41|OWNERINDEX=-7|NAME=Value|TEXT=1|UNIQUEID=A", 21606},
        {"point 0", "|RECORD=6|LOCATIONCOUNT=1|X0=5|Y1=5", 21612},
        {"huge point", "|RECORD=6|X2000000000=5", 21612},
        {"negative point", "|RECORD=27|Y-3=5", 21612},
        {"huge count", "|RECORD=26|LOCATIONCOUNT=2000000000", 21612},
        {"huge font size", "|RECORD=31|SIZE2000000000=10|FONTNAME1=Arial", 21606},
        {"font number 0", "|RECORD=31|FONTNAME0=Arial", 21606},
        {"huge font id", "|RECORD=25|LOCATION.X=5|TEXT=N|FONTID=2000000000", 21604},
        {"width code", "|RECORD=27|LINEWIDTH=4|LOCATIONCOUNT=2|X2=5", 21612},
        {"huge part count", "|RECORD=1|LIBREFERENCE=A|PARTCOUNT=2000000000", 21604},
    };
    for (const Case& c : cases) {
        EXPECT_NE(Read({Comp("A", 0, 0), c.record}), MerrowbyComplete) << c.name;
        const auto errors = MessagesOf(c.error);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0]->line, 3) << c.name;
        EXPECT_NE(errors[0]->file.Find("sheet.sch"), -1) << c.name;
    }
}

// What other writers put in their files reads without an error.
TEST_F(ScmV5Format, FilesOfOtherWritersRead) {
    // DISPLAYMODE holds a name instead of a number, keys come twice with a %UTF8% prefix, a
    // parameter names owner 99, which does not exist, and a header line comes last. The text
    // literal is split after \xb5 because a hex escape takes in all hex digits that follow, and
    // the F would become part of it.
    ASSERT_EQ(Read({"|RECORD=1|LIBREFERENCE=LED|DISPLAYMODE=LED-0805|CURRENTPARTID=1|%UTF8%LIBREFERENCE=LED",
                    Pin(0, "1", 0, 0, 10, 24, "|%UTF8%NAME=A"), Designator(0, "D1"),
                    "|RECORD=4|LOCATION.X=5|LOCATION.Y=5|TEXT=\xc2\xb5" "F caf\xc3\xa9",
                    "|RECORD=41|OWNERINDEX=99|NAME=ModelParam|TEXT=x|UNIQUEID=C",
                    "|HEADER=Protel for Windows - Schematic Capture Ascii File Version 5.0"}),
              MerrowbyComplete);
    // Only the missing font table is told.
    for (const ImportMessage& m : Messages()) EXPECT_EQ(m.id, 21667u) << m.text.str();
    ASSERT_NE(Instance("D1"), nullptr);
    // A display mode that is not a number must leave the component on its main symbol, not on an
    // alternate.
    EXPECT_EQ(Instance("D1")->GetSymbol(), Symbol("LED"));
    EXPECT_EQ(Symbol("LED")->GetPadCount(), 1);
}

TEST_F(ScmV5Format, WiresWithoutPointsAndLineStylesBeyondTwo) {
    // The wire has a width but no points, the first polyline a style number beyond the known ones,
    // and the second a key numbered above its own LOCATIONCOUNT.
    ASSERT_EQ(Read({"|RECORD=27|LINEWIDTH=1", "|RECORD=6|LINESTYLE=7|LOCATIONCOUNT=2|X1=0|Y1=0|X2=10|Y2=0",
                    "|RECORD=6|LOCATIONCOUNT=3|X4=10|Y4=10"}),
              MerrowbyComplete);
    // A wire without points is dropped quietly; the read is still complete.
    EXPECT_TRUE(Items().Wires().empty());
    const auto shapes = PageShapes();
    ASSERT_EQ(shapes.size(), 2u);
    // Style 7 must still end up as some line style rather than none.
    EXPECT_NE(shapes[0]->lineStyle, nullptr);
    // Four points: the count grows with the numbered key; missing ones are 0.
    EXPECT_EQ(shapes[1]->CountSegments(), 3);
}

} // namespace
