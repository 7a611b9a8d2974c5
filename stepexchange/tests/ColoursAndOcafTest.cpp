/*
 * Checks the named colours, the preview's colour settings and the single OCAF application with its
 * documents. Colours are compared as whole sRGB values from 0 to 255: Rgb converts what the lookup
 * returns, and the package library's own table supplies the expected values. The saving test goes
 * through the stored settings, with one object writing them and a second one reading them back.
 */
#include "ModelFixture.h"

#include "stepexchange/colours/CPreviewColours.h"
#include "stepexchange/colours/NamedColours.h"
#include "stepexchange/occ/OCAFApp.h"
#include "librarybasics/packages/CCompPackageDef.h"

#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <cmath>

namespace {

// A colour as 0..255 sRGB values.
std::array<int, 3> Rgb(const Quantity_Color& colour) {
    Standard_Real r = 0, g = 0, b = 0;
    colour.Values(r, g, b, Quantity_TOC_sRGB);
    // Rounded, not cut off: a component that comes back as 99.9999 must count as 100.
    return {static_cast<int>(std::lround(r * 255)), static_cast<int>(std::lround(g * 255)),
            static_cast<int>(std::lround(b * 255))};
}

// Walks the table with index as the cursor both calls share. A name it lacks fails the test and
// yields -1 values, which match no real colour.
std::array<int, 3> CaddlestoneRgb(const char* name) {
    int index = 0;
    for (const CNamedColour* row = CCompPackageDef::FirstNamedColour(index); row;
         row = CCompPackageDef::NextNamedColour(index))
        if (std::string(row->name) == name) return {row->red, row->green, row->blue};
    ADD_FAILURE() << name << " is not one of Caddlestone's colours";
    return {-1, -1, -1};
}

class PreviewColoursTest : public ModelFixture {};

TEST_F(PreviewColoursTest, EveryNameHasCaddlestonesColour) {
    ASSERT_EQ(NamedColours::GetCount(), 141);
    for (int i = 0; i < NamedColours::GetCount(); ++i) {
        const char* name = NamedColours::GetName(i);
        SCOPED_TRACE(name);
        Quantity_Color colour;
        ASSERT_TRUE(NamedColours::Lookup(name, colour));
        EXPECT_EQ(Rgb(colour), CaddlestoneRgb(name));
    }
    EXPECT_EQ(NamedColours::GetName(141), nullptr);
}

TEST_F(PreviewColoursTest, LookupIsCaseSensitive) {
    Quantity_Color colour(Quantity_NOC_RED);
    EXPECT_TRUE(NamedColours::Lookup("Brown", colour));
    EXPECT_EQ(Rgb(colour), CaddlestoneRgb("Brown"));
    // Starts as red, so the last check shows that a failed lookup leaves the caller's colour
    // alone. A trailing blank is not trimmed and makes the name unknown.
    Quantity_Color untouched(Quantity_NOC_RED);
    EXPECT_FALSE(NamedColours::Lookup("brown", untouched));
    EXPECT_FALSE(NamedColours::Lookup("DarkGreen ", untouched));
    EXPECT_EQ(Rgb(untouched), Rgb(Quantity_Color(Quantity_NOC_RED)));
}

TEST_F(PreviewColoursTest, DefaultsWithoutSettings) {
    const CPreviewColours colours;
    const struct {
        int index;
        const char* name;
    } defaults[] = {{0, "Black"}, {1, "DarkGreen"}, {2, "Charcoal"}, {3, "DarkGoldenrod"}, {4, "Bisque"}, {5, "Seashell"}};
    for (const auto& d : defaults) {
        EXPECT_EQ(colours.GetColourName(d.index).str(), d.name);
        EXPECT_EQ(Rgb(colours.GetColourValue(d.index)), CaddlestoneRgb(d.name)) << d.name;
    }
    EXPECT_FALSE(colours.GetSolidFlag());
    // An index the set lacks.
    EXPECT_EQ(colours.GetColourName(6).str(), "brown");
    EXPECT_EQ(Rgb(colours.GetColourValue(-1)), CaddlestoneRgb("Brown"));
}

TEST_F(PreviewColoursTest, SavedColoursComeBackAndUnknownNamesGiveBrown) {
    CPreviewColours colours;
    colours.SetColourName(CPreviewColours::kHoles, "Gold");
    colours.SetColourName(CPreviewColours::kBoard, "NoSuchColour");
    colours.SetSolidFlag(true);
    ASSERT_TRUE(colours.SaveColours());
    // A second object, so that the values come from what was saved and not from the first one's
    // memory. The unknown name is kept as stored; just its colour falls back to Brown.
    const CPreviewColours loaded;
    EXPECT_EQ(loaded.GetColourName(5).str(), "Gold");
    EXPECT_EQ(Rgb(loaded.GetColourValue(5)), CaddlestoneRgb("Gold"));
    EXPECT_EQ(loaded.GetColourName(1).str(), "NoSuchColour");
    EXPECT_EQ(Rgb(loaded.GetColourValue(1)), CaddlestoneRgb("Brown"));
    EXPECT_TRUE(loaded.GetSolidFlag());
}

TEST(OcafApplication, OneInstanceWithItsOwnTypeAndXcafTools) {
    Handle(OCAFApp)& first = GetOCAFApplication();
    EXPECT_EQ(first.get(), GetOCAFApplication().get());
    EXPECT_EQ(first->DynamicType(), STANDARD_TYPE(OCAFApp));
    EXPECT_EQ(*OCAFApp_Type_(), STANDARD_TYPE(OCAFApp));
    EXPECT_STREQ(first->DynamicType()->Name(), "OCAFApp");
    Handle(Standard_Transient) plain = new TDocStd_Application();
    // The plain application is of the base class, so the cast has to give a null handle.
    EXPECT_TRUE(Handle(OCAFApp)::DownCast(plain).IsNull());
    Handle(Standard_Transient) ours = first;
    EXPECT_FALSE(Handle(OCAFApp)::DownCast(ours).IsNull());

    Handle(TDocStd_Document) document = NewXCAFDocument();
    ASSERT_FALSE(document.IsNull());
    EXPECT_TRUE(XCAFDoc_DocumentTool::IsXCAFDocument(document));
    EXPECT_FALSE(XCAFDoc_DocumentTool::ShapeTool(document->Main()).IsNull());
    EXPECT_FALSE(XCAFDoc_DocumentTool::ColorTool(document->Main()).IsNull());
    // The tools were put below the main label by the application, not
    // made on demand elsewhere.
    const TDF_Label toolLabel = document->Main().FindChild(1, Standard_False).FindChild(1, Standard_False);
    EXPECT_TRUE(XCAFDoc_DocumentTool::ShapeTool(document->Main())->Label().Father() == toolLabel);
}

} // namespace
