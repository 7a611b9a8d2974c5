// Package definitions and primitives: the tables, defaults, copies and
// matching.

#include "librarybasics/packages/CCompPackageDef.h"

#include "platform/corlow/CSegment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gathers the aliases in list order so a test can compare the whole list. An empty string marks
// the end of the walk, so an empty alias would also stop it and hide those stored behind it.
std::vector<std::string> Aliases(const CCompPackageDef& def) {
    std::vector<std::string> names;
    POSITION pos = nullptr;
    for (CString a = def.FirstAlias(pos); !a.IsEmpty(); a = def.NextAlias(pos)) names.push_back(a.str());
    return names;
}

// The types in list order; here a null pointer ends the walk. The tests compare the numbers, so a
// result of {0, 3} means a box followed by a sphere.
std::vector<int> Types(const CCompPackageDef& def) {
    std::vector<int> types;
    POSITION pos = nullptr;
    for (CCompDefPrim* p = def.FirstPrimitive(pos); p; p = def.NextPrimitive(pos)) types.push_back(p->GetType());
    return types;
}

// The last ten arguments fill the numbers 0 to 9. Number 2 is fixed at zero, hence the jump from
// n1 to n3; the pairs 0/1 and 3/4 are the ones the shifting tests need.
CCompDefPrim Primitive(int type, int n0 = 0, int n1 = 0, int n3 = 0, int n4 = 0) {
    const int colour[3] = {1, 2, 3};
    return CCompDefPrim(type, colour, 1, n0, n1, 0, n3, n4, 0, 0, 0, 0, 0);
}

TEST(NamedColours, TheTableWithItsStoredSpellings) {
    int index = -1;
    // The index is output here and the cursor for the Next call afterwards; its starting value of
    // -1 is overwritten with 0.
    const CNamedColour* row = CCompPackageDef::FirstNamedColour(index);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_STREQ(row->name, "AliceBlue");
    int rows = 1;
    std::string last;
    // Each step must move the index by exactly one row. The count starts at 1 because the first
    // row has already been read.
    while ((row = CCompPackageDef::NextNamedColour(index))) {
        ++rows;
        EXPECT_EQ(index, rows - 1);
        last = row->name;
    }
    EXPECT_EQ(rows, 141);
    EXPECT_EQ(last, "YellowGreen");
    // Asking again at the end still gives null, so a caller may repeat the call without wrapping
    // round to the first row.
    EXPECT_EQ(CCompPackageDef::NextNamedColour(index), nullptr);

    struct Case {
        const char* name;
        COLORREF value;
    };
    // Case is ignored, but the spelling must be the one stored. An unknown or empty name gives 0,
    // which is also the value of black, so a result of 0 does not tell whether the name was found.
    const Case cases[] = {
        {"Line", RGB(0, 0xFF, 0)},          {"Fuschia", RGB(0xFF, 0, 0xFF)}, {"deepskyblue", RGB(0, 0xBF, 0xBF)},
        {"Charcoal", RGB(0x32, 0x32, 0x32)}, {"Lime", 0},                      {"Fuchsia", 0},
        {"BLACK", RGB(0, 0, 0)},             {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(CCompPackageDef::GetNamedColour(c.name), c.value) << c.name;

    struct Pair {
        int rgb[3];
        const char* name;
    };
    // The reverse search needs all three components to be equal. The row found above as
    // deepskyblue holds 0,191,191, so 0,191,255 has no name and gives an empty text.
    const Pair pairs[] = {{{0, 255, 255}, "Aqua"}, {{255, 0, 255}, "Fuschia"}, {{0, 191, 255}, ""}, {{50, 50, 50}, "Charcoal"}};
    for (const Pair& p : pairs) EXPECT_EQ(CCompPackageDef::FindColourName(p.rgb).str(), p.name) << p.name;

    // This row is built here and not taken from the table: both calls work from the row they are
    // handed. The display name gets a space before the inner capital.
    CNamedColour alice{"AliceBlue", 0xF0, 0xF8, 0xFF};
    EXPECT_EQ(CCompPackageDef::NamedColourName(&alice).str(), "Alice Blue");
    EXPECT_EQ(CCompPackageDef::NamedColourRGB(&alice), RGB(0xF0, 0xF8, 0xFF));
}

TEST(NamedColours, ColourFormats) {
    struct Case {
        int rgb[3];
        int format;
        const char* text;
    };
    // Format 0 is decimal, 1 is hexadecimal with two upper-case digits per component (10, 171, 205
    // give 0A, AB, CD), and 2 is the name. A colour without a name falls back to decimal in format
    // 2, and an unknown format such as 7 gives decimal even where a name exists.
    const Case cases[] = {
        {{255, 0, 0}, 0, "255,0,0"},   {{255, 0, 0}, 1, "#FF0000"},   {{255, 0, 0}, 2, "Red"},
        {{1, 2, 3}, 2, "1,2,3"},       {{10, 171, 205}, 1, "#0AABCD"}, {{0, 255, 255}, 2, "Aqua"},
        {{0, 255, 255}, 7, "0,255,255"},
    };
    for (const Case& c : cases) EXPECT_EQ(CCompPackageDef::FormatColour(c.rgb, c.format).str(), c.text);
}

TEST(NameTables, NamesAndValues) {
    struct Case {
        const char* name;
        int style, pinStyle, mountStyle, material;
    };
    // Each text is looked up in all four tables, and -1 means it is not in that table. Case is
    // ignored. DIL is both a style and a pin style, so a name alone does not tell which table it
    // belongs to.
    const Case cases[] = {
        {"DIL", 1, 1, -1, -1},       {"shape", 7, -1, -1, -1},   {"Gullwing", -1, 2, -1, -1},
        {"wire", -1, 4, -1, -1},     {"POST", -1, -1, 1, -1},    {"plastic", -1, -1, -1, 1},
        {"Metal", -1, -1, -1, 0},    {"Ceramic", -1, -1, -1, 2}, {"LEDdisplay", 11, -1, -1, -1},
        {"User", 13, -1, -1, -1},    {"", -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CCompPackageDef::GetStyleValue(c.name), c.style);
        EXPECT_EQ(CCompPackageDef::GetPinStyleValue(c.name), c.pinStyle);
        EXPECT_EQ(CCompPackageDef::GetMountStyleValue(c.name), c.mountStyle);
        EXPECT_EQ(CCompPackageDef::GetMaterialValue(c.name), c.material);
    }
    // Number and name do not round-trip at 0: style 0 reads "Shape", while looking up "shape"
    // above gives 7. Pin style 0 (Wire, looked up as 4) and mount style 0 (Post, looked up as 1)
    // behave the same way.
    EXPECT_EQ(CCompPackageDef::GetStyleName(0).str(), "Shape");
    EXPECT_EQ(CCompPackageDef::GetStyleName(12).str(), "Bead");
    // The first number past the end gives an empty text: 14 styles occupy 0 to 13, with User at
    // 13.
    EXPECT_EQ(CCompPackageDef::GetStyleName(14).str(), "");
    EXPECT_EQ(CCompPackageDef::GetPinStyleName(0).str(), "Wire");
    EXPECT_EQ(CCompPackageDef::GetMountStyleName(0).str(), "Post");
    EXPECT_EQ(CCompPackageDef::GetMaterialName(3).str(), "");
    EXPECT_EQ(CCompPackageDef::NumStyles(), 14);
    EXPECT_EQ(CCompPackageDef::NumPinStyles(), 7);
    EXPECT_EQ(CCompPackageDef::NumMountStyles(), 2);
}

TEST(Primitives, TypesNumbersAndColours) {
    const char* names[] = {"Box", "Stack", "Pipe", "Sphere", "Quad", "Hex", "Cone", "Disk", "Elbow", "Shape", "Screw", "Prism"};
    EXPECT_EQ(CCompDefPrim::NumTypes(), 12);
    for (int t = 0; t < 12; ++t) {
        EXPECT_EQ(CCompDefPrim::GetTypeName(t).str(), names[t]);
        // Quad (4) and Screw (10) have a name and a number but count as not implemented, so a
        // valid type number is not enough to know that a type can be used.
        EXPECT_EQ(CCompDefPrim::IsTypeImplemented(t), t != 4 && t != 10) << names[t];
    }
    // Out of range on either side gives a question mark, unlike the style tables, which give an
    // empty text.
    EXPECT_EQ(CCompDefPrim::GetTypeName(12).str(), "?");
    EXPECT_EQ(CCompDefPrim::GetTypeName(-1).str(), "?");

    CCompDefPrim p = Primitive(CCompDefPrim::eStack, 5, 6);
    EXPECT_EQ(p.GetTypeName().str(), "Stack");
    EXPECT_EQ(p.GetColourRef(), RGB(1, 2, 3));
    EXPECT_EQ(p.GetMaterial(), 1);
    // Valid indices are 0 to 9. The writes to 10 and -1 must be dropped without touching a
    // neighbour, which the comparison of all ten numbers below checks.
    p.SetNumber(10, 99);
    p.SetNumber(-1, 99);
    p.SetNumber(9, 42);
    const int expected[10] = {5, 6, 0, 0, 0, 0, 0, 0, 0, 42};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(p.GetNumbers()[i], expected[i]) << i;
    p.SetColour(RGB(10, 20, 30));
    EXPECT_EQ(p.GetColour()[0], 10);
    EXPECT_EQ(p.GetColour()[2], 30);

    // A default primitive has type 0, the same value as a box, so the type does not show that it
    // was never filled.
    CCompDefPrim empty;
    EXPECT_EQ(empty.GetType(), 0);
    EXPECT_EQ(empty.GetColourRef(), 0u);
    EXPECT_FALSE(empty.GetSelected());
}

TEST(Primitives, ShiftingByType) {
    // A box holds two points, in the numbers 0/1 and 3/4, and both must move or it would change
    // size: (1,2) becomes (11,22) and (3,4) becomes (13,24).
    CCompDefPrim box = Primitive(CCompDefPrim::eBox, 1, 2, 3, 4);
    box.ShiftBy(CPoint(10, 20));
    EXPECT_EQ(box.GetNumbers()[0], 11);
    EXPECT_EQ(box.GetNumbers()[1], 22);
    EXPECT_EQ(box.GetNumbers()[3], 13);
    EXPECT_EQ(box.GetNumbers()[4], 24);
    // A stack has one position, in the numbers 0/1. Its number 3 is not a coordinate and must stay
    // 3.
    CCompDefPrim stack = Primitive(CCompDefPrim::eStack, 1, 2, 3, 4);
    stack.ShiftBy(CPoint(10, 20));
    EXPECT_EQ(stack.GetNumbers()[0], 11);
    EXPECT_EQ(stack.GetNumbers()[3], 3);

    // A clockwise outline is kept anticlockwise; shifting moves it whole.
    CShape square;
    square.Start(CPoint(0, 0));
    square.LineTo(CPoint(0, 100));
    square.LineTo(CPoint(100, 100));
    square.LineTo(CPoint(100, 0));
    square.Close();
    // Checks the premise: if the points were already anticlockwise, the test of SetShape below
    // would prove nothing.
    ASSERT_FALSE(square.IsAntiClockwise());
    CCompDefPrim shape = Primitive(CCompDefPrim::eShape, 7, 8);
    shape.SetShape(square);
    EXPECT_TRUE(shape.GetShape().IsAntiClockwise());
    // For a shape the outline moves and the numbers stay, so number 0 is still 7 while the left
    // edge goes from 0 to 5.
    shape.ShiftBy(CPoint(5, -5));
    EXPECT_EQ(shape.GetNumbers()[0], 7);
    EXPECT_EQ(shape.GetShape().Box().left, 5);
    EXPECT_EQ(shape.GetShape().Box().bottom, -5);
    EXPECT_DOUBLE_EQ(shape.GetShape().Area(), 10000.0);

    // Growing by 10 with round corners, and back.
    shape.GrowShape(0);
    EXPECT_DOUBLE_EQ(shape.GetShape().Area(), 10000.0);
    shape.GrowShape(10);
    // The square's 10000, plus four strips of 100 by 10, plus four quarter circles of radius 10
    // that make one full circle: about 14314. The tolerance leaves room for the corner arcs.
    EXPECT_NEAR(shape.GetShape().Area(), 10000.0 + 4 * 100 * 10 + 3.14159265 * 100, 1.0);
    EXPECT_EQ(shape.GetShape().Box().left, -5);
}

TEST(PackageDefinitions, Defaults) {
    CCompPackageDef def("lib.pkg", "SOIC*");
    EXPECT_EQ(def.GetName().str(), "SOIC*");
    EXPECT_EQ(def.GetPath().str(), "lib.pkg");
    EXPECT_EQ(def.GetBodyColour(), RGB(40, 40, 40));
    EXPECT_EQ(def.GetPinColour(), RGB(240, 240, 240));
    EXPECT_EQ(def.GetTopColour(), RGB(40, 40, 40));
    EXPECT_EQ(def.GetStripeColour(), RGB(240, 240, 240));
    EXPECT_EQ(def.GetMountColour(), RGB(240, 240, 240));
    EXPECT_EQ(def.GetBodyColourFormat(), 2);
    // Lengths are in units of 100000 per millimetre, so the default is 2 mm.
    EXPECT_EQ(def.GetHeight(), 200000);
    EXPECT_EQ(def.GetPinLength(), 200000);
    EXPECT_EQ(def.GetMountLength(), 200000);
    // The overall height is unknown, -1, until a definition is bound; BoundCopies shows how it is
    // then set.
    EXPECT_EQ(def.GetMaxHeight(), -1);
    EXPECT_EQ(def.GetStyle(), 7);
    EXPECT_EQ(def.GetStyleName().str(), "Shape");
    EXPECT_EQ(def.GetPinStyle(), 4);
    EXPECT_EQ(def.GetMountStyle(), 1);
    EXPECT_EQ(def.GetMaterialName().str(), "Metal");
    EXPECT_TRUE(def.GetStriped());
    EXPECT_TRUE(def.GetStripePin1());
    EXPECT_FALSE(def.GetStripe5Band());
    EXPECT_TRUE(def.GetTopClosed());
    EXPECT_FALSE(def.GetTopColoured());
    EXPECT_FALSE(def.IsRule());
    // No named colour has the default body colour.
    EXPECT_EQ(def.GetColour().str(), "40,40,40");
    EXPECT_EQ(def.GetPinColourName().str(), "240,240,240");
    EXPECT_EQ(CCompPackageDef::GetMargin(), 50000);
    EXPECT_EQ(CCompPackageDef::GetSmallRadius(), 100000);

    // The default body colour is static and is read when a definition is constructed: a later one
    // takes the new colour, while an existing one keeps its own.
    CCompPackageDef::SetDefBodyColour(RGB(1, 2, 3));
    CCompPackageDef later;
    EXPECT_EQ(later.GetBodyColour(), RGB(1, 2, 3));
    EXPECT_EQ(def.GetBodyColour(), RGB(40, 40, 40));
    // The static value outlives this test, so it is put back for whatever is constructed
    // afterwards in the same process.
    CCompPackageDef::SetDefBodyColour(RGB(40, 40, 40));
}

TEST(PackageDefinitions, AliasesAndPrimitives) {
    CCompPackageDef def("R0805");
    def.AddAlias("RES0805");
    def.AddAlias("r0805");
    def.AddAlias("RES0805");
    // Aliases may repeat and are deleted by exact case, so this removes nothing, although Matches
    // ignores case. The deletion below removes just the first equal entry and leaves the second
    // RES0805.
    def.DeleteAlias("res0805");
    EXPECT_EQ(Aliases(def), (std::vector<std::string>{"RES0805", "r0805", "RES0805"}));
    def.DeleteAlias("RES0805");
    EXPECT_EQ(Aliases(def), (std::vector<std::string>{"r0805", "RES0805"}));

    CCompDefPrim box = Primitive(CCompDefPrim::eBox);
    // The definition stores a copy and returns a pointer to it, so changes to the list show
    // through the pointer but not in the caller's box. Adding null adds nothing.
    CCompDefPrim* copy = def.AddPrimitive(&box);
    EXPECT_NE(copy, &box);
    def.AddPrimitive(nullptr);
    CCompDefPrim sphere = Primitive(CCompDefPrim::eSphere);
    def.AddPrimitive(&sphere);
    EXPECT_EQ(Types(def), (std::vector<int>{0, 3}));

    def.SetStyle(CCompPackageDef::eUser);
    // User primitives survive a discard unless it is forced with true. With another style, as DIL
    // below, false is enough to empty the list.
    def.DiscardPrimitives(false);
    EXPECT_EQ(def.GetPrimitiveCount(), 2);
    def.ShiftBy(CPoint(1, 1));
    EXPECT_EQ(copy->GetNumbers()[3], 1);
    def.DiscardPrimitives(true);
    EXPECT_EQ(def.GetPrimitiveCount(), 0);
    def.SetStyle(CCompPackageDef::eDIL);
    def.AddPrimitive(&box);
    def.DiscardPrimitives(false);
    EXPECT_EQ(def.GetPrimitiveCount(), 0);
}

TEST(PackageDefinitions, AssignmentCopiesPrimitivesOnlyOfUserDefinitions) {
    CCompPackageDef user("lib.pkg", "USER1");
    user.SetStyle(CCompPackageDef::eUser);
    user.SetRule();
    user.AddAlias("U1");
    user.SetStem("Q");
    CCompDefPrim box = Primitive(CCompDefPrim::eBox);
    user.AddPrimitive(&box);
    CCompDefPrim disk = Primitive(CCompDefPrim::eDisk);
    user.AddPrimitive(&disk);

    CCompPackageDef target;
    CCompDefPrim sphere = Primitive(CCompDefPrim::eSphere);
    // The target starts with content of its own, to show that assigning a user definition replaces
    // primitives and aliases and does not append to them.
    target.AddPrimitive(&sphere);
    target.AddAlias("old");
    target = user;
    EXPECT_EQ(Types(target), (std::vector<int>{0, 7}));
    EXPECT_EQ(Aliases(target), std::vector<std::string>{"U1"});
    EXPECT_EQ(target.GetName().str(), "USER1");
    EXPECT_EQ(target.GetStem().str(), "Q");
    // The rule mark is the one property here that does not travel with the assignment.
    EXPECT_FALSE(target.IsRule());
    // Self-assignment must not clear the list before copying from it, or both primitives would be
    // lost.
    target = target;
    EXPECT_EQ(target.GetPrimitiveCount(), 2);

    CCompPackageDef dil("DIL8");
    dil.SetStyle(CCompPackageDef::eDIL);
    CCompPackageDef other;
    other.AddPrimitive(&sphere);
    // A source that is not of user style leaves the target's primitives alone: the style becomes
    // DIL, yet the sphere stays.
    other = dil;
    EXPECT_EQ(Types(other), std::vector<int>{3});
    EXPECT_EQ(other.GetStyle(), CCompPackageDef::eDIL);
}

TEST(PackageDefinitions, BoundCopies) {
    CCompPackageDef rule("lib.pkg", "CAP*");
    rule.SetRule();
    rule.SetStandoff(30000);
    rule.SetHeight(150000);
    // A height of 0 keeps the rule's own. The overall height is standoff plus height, 30000 +
    // 150000 = 180000. The copy drops name, path and rule mark but remembers its source.
    CCompPackageDef plain(&rule, 0);
    EXPECT_EQ(plain.GetName().str(), "");
    EXPECT_EQ(plain.GetPath().str(), "");
    EXPECT_EQ(plain.GetHeight(), 150000);
    EXPECT_EQ(plain.GetMaxHeight(), 180000);
    EXPECT_EQ(plain.GetSourceDef(), &rule);
    EXPECT_FALSE(plain.IsRule());
    // A given height is the overall one, so the standoff is taken off: 500000 - 30000 = 470000.
    CCompPackageDef taller(&rule, 500000);
    EXPECT_EQ(taller.GetHeight(), 470000);
    EXPECT_EQ(taller.GetMaxHeight(), 500000);
    // Below the standoff the body height stops at 0 instead of going negative (10000 - 30000), and
    // the overall height becomes the standoff itself.
    CCompPackageDef lower(&rule, 10000);
    EXPECT_EQ(lower.GetHeight(), 0);
    EXPECT_EQ(lower.GetMaxHeight(), 30000);
}

TEST(PackageDefinitions, Matching) {
    CCompPackageDef wildcard("SOIC*");
    CCompPackageDef exact("SOIC8");
    // An empty name fails at once, even with an alias that would match everything.
    CCompPackageDef unnamed("");
    unnamed.AddAlias("*");
    CCompPackageDef aliased("DIP8");
    aliased.AddAlias("PDIP*");
    // The empty alias ends the alias search, so SO8 behind it is not reached.
    aliased.AddAlias("");
    aliased.AddAlias("SO8");
    CCompPackageDef stemmed("R0805");
    // The stem limits a definition to components whose name begins with it, ignoring case. A
    // component without a name skips the check, and R1 does not satisfy the longer stem RN.
    stemmed.SetStem("R");
    CCompPackageDef twoLetters("R0805");
    twoLetters.SetStem("RN");
    CCompPackageDef bound("SOIC*");
    // Once bound, a definition matches just its own footprint: SOIC8 fails although it fits the
    // pattern.
    bound.SetFootprintName("SOIC14");
    struct Case {
        const char* name;
        const CCompPackageDef* def;
        const char* footprint;
        const char* component;
        int height;
        bool wildcards;
        bool matches;
    };
    // A height of -1 accepts any height; otherwise it must equal the definition's, here the
    // default 200000. With wildcards off a pattern does not match, which lets a caller look for
    // exact names first.
    const Case cases[] = {
        {"empty name", &unnamed, "X", "", -1, true, false},
        {"pattern with wildcards", &wildcard, "soic8", "U1", -1, true, true},
        {"pattern without", &wildcard, "soic8", "U1", -1, false, false},
        {"exact with wildcards", &exact, "soic8", "U1", -1, true, true},
        {"exact without", &exact, "soic8", "U1", -1, false, true},
        {"other name", &exact, "soic14", "U1", -1, true, false},
        {"height fits", &exact, "SOIC8", "", 200000, false, true},
        {"height differs", &exact, "SOIC8", "", 150000, false, false},
        {"alias pattern", &aliased, "pdip8", "", -1, true, true},
        {"alias after an empty one", &aliased, "SO8", "", -1, true, false},
        {"stem R, R1", &stemmed, "R0805", "R1", -1, false, true},
        {"stem R, r12", &stemmed, "R0805", "r12", -1, false, true},
        {"stem R, no name", &stemmed, "R0805", "", -1, false, true},
        {"stem R, C1", &stemmed, "R0805", "C1", -1, false, false},
        {"stem RN, R1", &twoLetters, "R0805", "R1", -1, false, false},
        {"bound to its footprint", &bound, "SOIC14", "", -1, true, true},
        {"bound to another", &bound, "SOIC8", "", -1, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.def->Matches(c.footprint, c.component, c.height, c.wildcards), c.matches) << c.name;
}

} // namespace
