// The text schematic reader: the header line, the sections (font table,
// organisation, library, sheet) and every object record of a sheet.
#include "protelimport/schematic/tests/ScmTextFixture.h"

#include "platform/corlow/CColourSet.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/ItemClasses.h"
#include "platform/dovecrest/CImportReader.h"
#include "protelimport/entry/CReaderTable.h"

#include <algorithm>
#include <map>
#include <memory>

namespace {

using TextLines = ScmTextRead::Lines;

// Adds two page-level views to the text reader's fixture. Both look at what the last Read left
// behind, so a sheet must be read before PageTexts is called, while ReadShapes does its own read.
// The pointers they return are borrowed and must not be kept across another Read.
class ScmTextSheet : public ScmTextRead {
protected:
    // Page shapes of the one-record sheet.
    std::vector<CDesignShape*> ReadShapes(const std::string& record) {
        // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand
        // in a function that returns one. After a failed read the shapes are still returned, and
        // the caller's own count check has to catch that.
        EXPECT_EQ(Read(Sheet({record})), MerrowbyComplete) << record;
        return PageShapes();
    }
    std::vector<CScmText*> PageTexts() {
        std::vector<CScmText*> texts;
        // Texts that have an owner are left out, so the counts in the tests below cover the free
        // texts of the sheet.
        for (const auto& t : Items().Texts())
            if (!t->owner) texts.push_back(t.get());
        return texts;
    }
};

TEST(ScmTextHeader, FormatAndVersionFromTheHeaderLine) {
    struct Case {
        const char* line;
        const char* format;
        const char* version;
    };
    // The format runs from the first "-" to "Ascii", and the version is what follows the last "-".
    // In the first line that gives "Schematic Capture" and "2.0". The third line has a single "-"
    // and no "Ascii" in that spelling, so both results are the whole text after the dash.
    const Case cases[] = {
        {"Protel for Windows - Schematic Capture Ascii File Version 1.2 - 2.0", "Schematic Capture", "2.0"},
        // "Ascii" is looked for as written: in capitals the format runs to
        // the next "-".
        {"PROTEL FOR WINDOWS - SCHEMATIC CAPTURE ASCII FILE VERSION 1.2 - 2.0",
         "SCHEMATIC CAPTURE ASCII FILE VERSION 1.2", "2.0"},
        {"Protel for Windows - Schematic Capture ASCII File", "Schematic Capture ASCII File",
         "Schematic Capture ASCII File"},
    };
    for (const Case& c : cases) {
        // The version starts with a marker value, so a parse that leaves it untouched shows up as
        // "kept" and not as an empty string.
        CString format, version = "kept";
        CImportScm::ParseHeader(c.line, format, version);
        EXPECT_EQ(format, c.format) << c.line;
        EXPECT_EQ(version, c.version) << c.line;
    }
    // Without a "-" there is nothing to split, and the caller's version must survive as it was
    // passed in. The format is not checked here.
    CString format, version = "kept";
    CImportScm::ParseHeader("no dash here", format, version);
    EXPECT_EQ(version, "kept");
}

// The first argument of Create picks the reader and the second becomes its template mode. The
// caller owns the result, hence the unique_ptr; the cast pointer is just a view of the same
// object.
TEST(ScmTextHeader, CodeThreeMakesTheTextReaderInTemplateModeWhenAsked) {
    std::unique_ptr<CImport> reader(CReaderTable::Create(3, true));
    auto* text = dynamic_cast<CImportScm*>(reader.get());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsTemplateMode());
    std::unique_ptr<CImport> plain(CReaderTable::Create(3, false));
    EXPECT_FALSE(dynamic_cast<CImportScm*>(plain.get())->IsTemplateMode());
}

TEST_F(ScmTextSheet, CapitalHeaderIsAcceptedAndAForeignFileIsNot) {
    EXPECT_EQ(Read(Sheet({}), "PROTEL FOR WINDOWS - SCHEMATIC CAPTURE ASCII FILE VERSION 1.2 - 2.0"), MerrowbyComplete);
    EXPECT_EQ(m_reader->GetFormat(), "SCHEMATIC CAPTURE ASCII FILE VERSION 1.2");
    EXPECT_EQ(m_reader->GetProduct(), "Altium/Protel");
    // The sheet is the same empty one as above, so the header alone makes this read fail, even
    // though it has a "-" and a format could be split from it.
    EXPECT_NE(Read(Sheet({}), "Protel for DOS - Schematic"), MerrowbyComplete);
}

TEST_F(ScmTextSheet, FontTableMakesStylesAndWarnsOfAMissingFont) {
    // The line after the section name is the number of fonts. Each entry then starts with its size
    // and ends with its name, and the second entry has no name at all.
    TextLines lines = {"[Font_Table]", "4", "10 0 0 0 0 0 Times New Roman", "20 0 0 0 0 0", "8 0 0 0 0 0 Wingdings",
                       "9 0 0 0 0 0 wingdings"};
    Append(lines, Sheet({}));
    ASSERT_EQ(Read(lines), MerrowbyComplete);
    // At least four styles are needed before the indexes 0 to 3 are used below. Style names count
    // from 1, so index 0 is "Font1".
    ASSERT_GE(m_reader->m_FontStyles.size(), 4u);
    EXPECT_EQ(m_reader->m_FontStyles[0]->GetName(), "Font1");
    // Size 10 becomes 10 * 25400 = 254000 database units.
    EXPECT_EQ(m_reader->m_FontStyles[0]->GetHeight(), 10 * kScmUnit);
    ASSERT_NE(m_reader->m_FontStyles[0]->GetTypeFont(), nullptr);
    EXPECT_EQ(m_reader->m_FontStyles[0]->GetTypeFont()->GetFile(), "/fonts/times.ttf");
    EXPECT_EQ(m_reader->m_FontStyles[1]->GetName(), "Font2");
    EXPECT_EQ(m_reader->m_FontStyles[3]->GetTypeFont(), nullptr);
    // The nameless entry, then Wingdings once.
    const auto missing = MessagesOf(21620);
    // Three of the four entries find no font, but "Wingdings" and "wingdings" count as one name
    // regardless of case, so two warnings remain. The style of the repeated name is still made,
    // without a type font.
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[1]->text, "Font Wingdings cannot be found. Using default stroke font.");
}

TEST_F(ScmTextSheet, UnreadableFontTableStopsTheImportWithAnError) {
    // "big" stands where the size number belongs. The good wire in the sheet that follows is there
    // to show that reading did not go on after the error.
    TextLines lines = {"[Font_Table]", "1", "big 0 0 0 0 0 Arial"};
    Append(lines, Sheet({WireLine(0, 0, 10, 0)}));
    EXPECT_NE(Read(lines), MerrowbyComplete);
    const auto errors = MessagesOf(21691);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0]->text, "Illegal [Font_Table] Data.");
    EXPECT_TRUE(Items().Wires().empty());
}

TEST_F(ScmTextSheet, OrganizationSetsDesignAttributesAndTitle) {
    TextLines lines = {"Organization", "Acme", "Street 1", "", "", "", "Amplifier", "D-17", "B", "x", "End"};
    Append(lines, Sheet({}));
    ASSERT_EQ(Read(lines), MerrowbyComplete);
    CString value;
    EXPECT_TRUE(m_design->GetAttributeValue("Company", value));
    EXPECT_EQ(value, "Acme");
    EXPECT_TRUE(m_design->GetAttributeValue("DocumentNumber", value));
    EXPECT_EQ(value, "D-17");
    EXPECT_TRUE(m_design->GetAttributeValue("Revision", value));
    EXPECT_EQ(value, "B");
    // The title goes to the design's summary, unlike the three values above, which are looked up
    // as attributes.
    EXPECT_EQ(m_design->GetSummaryTitle(), "Amplifier");
}

TEST_F(ScmTextSheet, OrganizationWithoutEndStopsTheImport) {
    // The nine values are complete, and the tenth line is where "End" must stand. Any change to
    // the number of values here would test something else.
    TextLines lines = {"Organization", "a", "b", "c", "d", "e", "f", "g", "h", "i", "Not end"};
    Append(lines, Sheet({WireLine(0, 0, 10, 0)}));
    EXPECT_NE(Read(lines), MerrowbyComplete);
    EXPECT_EQ(MessagesOf(21637).size(), 1u);
    EXPECT_TRUE(Items().Wires().empty());
}

TEST_F(ScmTextSheet, TemplateWithObjectsIsPlacedAndAnEmptyOneLeavesNoSymbol) {
    // The line after "Template" is passed over, so the first object is the "Line" record. The
    // symbol made from it must be placed as well as defined, which IsSymbolInUse shows.
    ASSERT_EQ(Read(Sheet({"Template", "skipped", "Line 0 0 100 0 1 0 0", "EndTemplate"})), MerrowbyComplete);
    CSymbol* frame = m_design->FindDocSymbol("Template1");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Shapes(frame).size(), 1u);
    EXPECT_TRUE(m_design->IsSymbolInUse(frame));

    // With no object between the passed-over line and "EndTemplate", no "Template1" may remain in
    // the design.
    ASSERT_EQ(Read(Sheet({"Template", "skipped", "EndTemplate"})), MerrowbyComplete);
    EXPECT_EQ(m_design->FindDocSymbol("Template1"), nullptr);
}

TEST_F(ScmTextSheet, SecondLibrarySectionIsIgnored) {
    // Both sections are well formed and differ in the part name, so the missing "CAP" can come
    // from nothing but the section being the second one. The read still completes.
    TextLines lines = Library({Resistor("RES")});
    Append(lines, Library({Resistor("CAP")}));
    Append(lines, Sheet({}));
    ASSERT_EQ(Read(lines), MerrowbyComplete);
    EXPECT_NE(Part("RES"), nullptr);
    EXPECT_EQ(Part("CAP"), nullptr);
}

TEST_F(ScmTextSheet, DrawingRecordsBecomePageShapes) {
    struct Case {
        const char* record;
        int segments;
        bool closed;
    };
    // A closed outline has as many segments as corners, so the 3-point polygon gives 3 and the
    // open 3-point polyline gives 2. A full turn is closed and made of two arcs. Equal start and
    // end angles, 0 and 0, also mean a full turn, and a radius of 0 still yields one open segment.
    const Case cases[] = {
        {"Line 0 0 100 0 1 0 255", 1, false},
        {"Rectangle 0 0 100 50 0 0 0 0 1", 4, true},
        {"Polygon 0 0 0 1 0 3 0 0 100 0 50 50", 3, true},
        {"Polyline 1 2 0 0 3 0 0 100 0 50 50", 2, false},
        // A style code the format does not know draws solid.
        {"Polyline 1 7 0 0 2 0 0 100 0", 1, false},
        {"Arc 50 50 20 0 0 90 0", 1, false},
        {"Arc 50 50 20 0 0 360 0", 2, true},
        {"EllipticalArc 50 50 20 20 0 0 0 0", 2, true},
        {"EllipticalArc 50 50 40 20 0 30 200 0", 1, false},
        {"EllipticalArc 50 50 0 20 0 30 200 0", 1, false},
    };
    for (const Case& c : cases) {
        // Each record gets its own read, so the shapes and the page compared below must both come
        // from the current pass.
        const std::vector<CDesignShape*> shapes = ReadShapes(c.record);
        ASSERT_EQ(shapes.size(), 1u) << c.record;
        EXPECT_EQ(shapes[0]->CountSegments(), c.segments) << c.record;
        EXPECT_EQ(shapes[0]->IsClosed(), c.closed) << c.record;
        EXPECT_EQ(shapes[0]->page, m_reader->GetPage()) << c.record;
    }
    // An ellipse is a predefined outline about its centre.
    const std::vector<CDesignShape*> ellipse = ReadShapes("Ellipse 50 50 40 20 0 0 0 1");
    // The centre (50, 50) with radii 40 and 20 gives a box from 50 - 40 = 10 and 50 - 20 = 30 to
    // 50 + 40 = 90 and 50 + 20 = 70.
    ASSERT_EQ(ellipse.size(), 1u);
    EXPECT_EQ(ellipse[0]->Box(), CBox(At(10, 30), At(90, 70)));
    EXPECT_TRUE(ellipse[0]->filled);
}

TEST_F(ScmTextSheet, EllipticalArcEndsLieOnTheEllipse) {
    // The radii are 40 and 20 and the angles run from 0 to 90, so the arc starts on the x axis at
    // 40 and ends on the y axis at 20.
    const std::vector<CDesignShape*> shapes = ReadShapes("EllipticalArc 0 0 40 20 0 0 90 0");
    ASSERT_EQ(shapes.size(), 1u);
    POSITION pos = nullptr;
    const CSegment* segment = shapes[0]->FirstSegment(pos);
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->Start(), At(40, 0));
    EXPECT_EQ(segment->End(), At(0, 20));
}

TEST_F(ScmTextSheet, BadFieldsGiveTheRecordsErrorAndEndTheSheet) {
    struct Case {
        const char* record;
        UINT error;
    };
    // Most of these records stop before their fields are complete: the polygon announces 3 points
    // and gives one, and the wire announces 2 and gives one. The rectangle has its full length but
    // ends in 2, where the accepted one above ends in 1.
    const Case cases[] = {
        {"Arc 50 50 x", 21608},       {"Line 0 0 100", 21617},          {"Rectangle 0 0 1 1 0 0 0 0 2", 21617},
        {"Polygon 0 0 0 1 0 3 0 0", 21625}, {"Ellipse 1 1", 21608},     {"Label 0 0 0 0", 21628},
        {"TextFrame 0 0", 21628},
        // Records whose failures have no message of their own are named by
        // their keyword.
        {"Wire 0 0 0 2 0 0", 21691}, {"Junction x", 21691}, {"PowerObject 0 0", 21691},
    };
    for (const Case& c : cases) {
        // A valid wire follows the bad record. Finding no wire afterwards proves that the rest of
        // the sheet was not read.
        EXPECT_NE(Read(Sheet({c.record, WireLine(0, 0, 10, 0)})), MerrowbyComplete) << c.record;
        EXPECT_EQ(MessagesOf(c.error).size(), 1u) << c.record;
        EXPECT_TRUE(Items().Wires().empty()) << c.record;
    }
}

TEST_F(ScmTextSheet, WidthCodeOutsideTheFourEndsTheReadNamingTheLine) {
    // The 4 after the two end points is the width code. The record has its full number of fields,
    // so nothing but that value is wrong.
    EXPECT_NE(Read(Sheet({"Line 0 0 100 0 4 0 0"})), MerrowbyComplete);
    bool named = false;
    // Any error on the record's line will do; the message number is deliberately left open by this
    // check.
    for (const ImportMessage& m : Messages()) named = named || (m.kind == ImportMessage::kError && m.line == 4);
    EXPECT_TRUE(named);
}

TEST_F(ScmTextSheet, LabelsAreTextsAndSpecialNamesPlaceAttributes) {
    TextLines lines = {"Organization", "Acme", "", "", "", "", "", "", "", "", "End"};
    // Five labels leave two free texts. The names of the company and the document number turn into
    // value positions on the page, and the empty label produces no text. The third field is the
    // orientation, where 1 is a quarter turn.
    Append(lines, Sheet({"Label 10 10 1 0 1 0 'Hello world'", "Label 10 20 0 0 1 0 .ORGANIZATION",
                         "Label 10 30 0 0 1 0 .DOCUMENTNUMBER", "Label 10 40 0 0 1 0 ''",
                         "Label 10 50 0 0 1 0 .SHEETTOTAL"}));
    ASSERT_EQ(Read(lines), MerrowbyComplete);
    const std::vector<CScmText*> texts = PageTexts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "Hello world");
    EXPECT_EQ(texts[0]->angle, CAngle::kQuarterTurn);
    // A special name whose attribute the design lacks stays a text.
    EXPECT_EQ(texts[1]->text, ".SHEETTOTAL");
    // The Organization block added the name, empty as its value is.
    EXPECT_NE(m_reader->GetPage()->ValuePositions().FindValuePosition(CString("DocumentNumber")), nullptr);
    // The ".ORGANIZATION" label places the attribute "Company", so its value position is that
    // label's point, 10 20.
    const CValuePosition* company = m_reader->GetPage()->ValuePositions().FindValuePosition(CString("Company"));
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->position, At(10, 20));
}

TEST_F(ScmTextSheet, NetLabelsNameNetsAndBusRangesStayTexts) {
    // Every label sits at the middle of its own wire. The parentheses of "(VCC)" and the trailing
    // apostrophe of "CLK'" are not part of the net names.
    ASSERT_EQ(Read(Sheet({WireLine(0, 0, 100, 0), NetLabelLine("(VCC)", 50, 0), WireLine(0, 50, 100, 50),
                          NetLabelLine("D[0..7]", 50, 50), WireLine(0, 90, 100, 90), NetLabelLine("CLK'", 50, 90)})),
              MerrowbyComplete);
    EXPECT_NE(Net("VCC"), nullptr);
    EXPECT_NE(Net("CLK"), nullptr);
    EXPECT_EQ(Net("D[0..7]"), nullptr);
    bool shown = false;
    // The bus range must not name a net, yet its text has to stay visible on the sheet.
    for (const auto& t : Items().Texts()) shown = shown || t->text == "D[0..7]";
    EXPECT_TRUE(shown);
}

TEST_F(ScmTextSheet, PortsPowerObjectsAndJunctionsJoinNets) {
    ASSERT_EQ(Read(Sheet({WireLine(0, 0, 100, 0), PortLine("IN", 0, 0), PowerLine("GND", 100, 0, 0, 1),
                          "Junction 50 0 0", WireLine(50, 0, 50, -50)})),
              MerrowbyComplete);
    CNet* in = Net("IN");
    CNet* gnd = Net("GND");
    // The joined net may keep either name, so one of the two lookups may find nothing. If both
    // find a net, the comparison below requires it to be the same one.
    ASSERT_TRUE(in || gnd);
    // The port and the power object share the wire: one net holds both.
    EXPECT_EQ(in ? in : gnd, gnd ? gnd : in);
    // The port and the power object are each placed as a symbol instance; the junction and the
    // wires add none.
    int instances = 0;
    POSITION pos = nullptr;
    for (CSymbolInstance* i = m_design->FirstSymbolInstance(pos); i; i = m_design->NextSymbolInstance(pos)) ++instances;
    EXPECT_EQ(instances, 2);
    // The power object's net name stands 10 units above it (orientation 1).
    bool nameText = false;
    for (const auto& t : Items().Texts())
        nameText = nameText || (t->kind == DesignAttributeId::kNetName && t->position == At(100, 10));
    EXPECT_TRUE(nameText);
}

TEST_F(ScmTextSheet, PortNamesTheWireItStandsOn) {
    // The wire is read first: its net has no name until the port gives it.
    ASSERT_EQ(Read(Sheet({WireLine(60, 0, 100, 0), PortLine("IN", 30, 0)})), MerrowbyComplete);
    // The port is placed at x 30 while the wire begins at x 60, so the join is away from the
    // port's own point. The tracks checked below show that the name reached the wire's net.
    CNet* in = Net("IN");
    ASSERT_NE(in, nullptr);
    EXPECT_FALSE(in->Items(CNet::kTrack).empty());
}

TEST_F(ScmTextSheet, BusesAndBusEntriesConnect) {
    // The entry leaves the bus at (0, 50) and ends at (10, 60), exactly where the wire begins.
    // Moving one of these points alone would break the connection.
    ASSERT_EQ(Read(Sheet({"Bus 0 0 0 2 0 0 0 100", "BusEntry 0 50 10 60 0", WireLine(10, 60, 50, 60),
                          NetLabelLine("D[0..7]", 0, 80)})),
              MerrowbyComplete);
    EXPECT_EQ(Items().BusesOn(m_reader->GetPage()).size(), 1u);
    EXPECT_EQ(Items().BusTerminals().size(), 1u);
}

TEST_F(ScmTextSheet, TextFrameJoinsItsLinesInTheFrame) {
    // The line after the record is passed over, and the text then runs up to "End". The lines are
    // joined with a line break between them and none at the end.
    ASSERT_EQ(Read(Sheet({"TextFrame 0 0 100 50 1 0 0 0 1 0 0 1", "skipped", "first line", "second line", "End",
                          WireLine(0, 0, 10, 0)})),
              MerrowbyComplete);
    const std::vector<CScmText*> texts = PageTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "first line\r\nsecond line");
    EXPECT_EQ(texts[0]->alignment, 0);
    // The frame's border is a shape of its own beside the text.
    EXPECT_EQ(PageShapes().size(), 1u);
    // The records after the frame are read.
    EXPECT_EQ(Items().Wires().size(), 1u);
}

TEST_F(ScmTextSheet, ColoursOfKindsGoToTheDesignAndFreeTextsKeepTheirOwn) {
    SubPart pin;
    pin.normal = {"Pin 0 0 0 0 1 1 10 -10 0 2 33023 'A' '1'"};
    TextLines lines = Library({ComponentDraw("RES", {pin}, "R?")});
    TextLines part = PartAt("RES", "R1", 50, 50);
    // Replaces the part's designator line with one that carries a colour, which is expected below
    // for kind 1. This relies on PartAt putting the designator second.
    part[1] = "Designator 50 60 0 0 1 4194304 0 'R1'";
    TextLines records = part;
    Append(records, {"Wire 0 128 0 2 0 0 100 0", "Bus 0 255 0 2 0 80 100 80", "NetLabel 10 80 0 65280 1 0 'D[0..7]'",
                     "Port 0 1 0 30 200 0 0 0 4227072 0 'IN'", "Label 300 300 0 16711935 1 0 'free'",
                     "TextFrame 0 200 100 250 1 0 0 8421504 1 0 0 1", "skipped", "framed", "End"});
    Append(lines, Sheet(records));
    ASSERT_EQ(Read(lines), MerrowbyComplete);
    const CColourSet& colours = *m_design->GetDesignColours();
    EXPECT_EQ(colours.GetVisibility(0), 16777215u);
    EXPECT_EQ(colours.GetVisibility(1), 255u);
    EXPECT_EQ(colours.GetVisibility(ItemClass<CTrack>(), 0), 128u);
    EXPECT_EQ(colours.GetVisibility(ItemClass<CBus>(), 0), 255u);
    EXPECT_EQ(colours.GetVisibility(ItemClass<CPad>(), 0), 33023u);
    struct Case {
        int kind;
        DWORD colour;
    };
    // The net name colour is the port's 4227072 and not the net label's 65280, because that label
    // is a bus range and stays a text. Kinds 6 and 7 are the pin's number and name, and both take
    // the pin's colour.
    const Case kinds[] = {{6, 33023}, {7, 33023}, {1, 4194304}, {5, 0}, {DesignAttributeId::kNetName, 4227072}};
    for (const Case& c : kinds) {
        EXPECT_EQ(colours.GetVisibility(KindName(c.kind)), c.colour) << c.kind;
        // The kind's name must also be listed among the attribute words. For kind 5 the expected
        // colour is 0, which by itself says little about whether an entry was made.
        EXPECT_NE(colours.GetAttributeWords().end(),
                  std::find_if(colours.GetAttributeWords().begin(), colours.GetAttributeWords().end(),
                               [&](const auto& w) { return w.first == KindName(c.kind); }))
            << c.kind;
    }
    // Comparing the whole map also catches a coloured text that should not be there, such as one
    // whose colour belongs to its kind.
    std::map<std::string, unsigned> textColours;
    for (CScmText* t : PageTexts())
        if (t->coloured) textColours[t->text.str()] = t->colour;
    EXPECT_EQ(textColours, (std::map<std::string, unsigned>{{"D[0..7]", 65280}, {"free", 16711935}, {"framed", 8421504}}));
}

TEST_F(ScmTextSheet, ImagesAreReportedAndUnknownRecordsSkipped) {
    // The image keyword is recognised in lower case and gives one message, while the unknown
    // record is passed over. Neither stops the read, as the wire after them shows.
    ASSERT_EQ(Read(Sheet({"image 0 0 10 10 'a.bmp'", "Hologram 1 2 3", WireLine(0, 0, 10, 0)})), MerrowbyComplete);
    EXPECT_EQ(MessagesOf(21641).size(), 1u);
    EXPECT_EQ(Items().Wires().size(), 1u);
}

} // namespace
