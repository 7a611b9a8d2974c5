// The type font list: names of a file to installed faces, by full name or
// family, in any case; the process's source; the machine's fonts through
// fontconfig.
#include "platform/testing/TestTypeFonts.h"
#include "platform/wistram/CTypeFontList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

CTypeFontFace FontFace(const char* family, const char* fullName, bool bold, bool italic, int weight, int width,
                       const char* file) {
    CTypeFontFace f;
    f.family = family;
    f.fullName = fullName;
    f.bold = bold;
    f.italic = italic;
    f.weight = weight;
    f.width = width;
    f.file = file;
    return f;
}

// A family without a plain face, and one whose plain face comes after a
// condensed one.
std::shared_ptr<const ITypeFontSource> UnevenFonts() {
    return std::make_shared<CFixedTypeFontSource>(std::vector<CTypeFontFace>{
        FontFace("Narrow", "Narrow Bold", true, false, 700, 100, "nb.ttf"),
        FontFace("Narrow", "Narrow Light", false, false, 300, 100, "nl.ttf"),
        FontFace("Narrow", "Narrow Black Italic", true, true, 900, 100, "nbi.ttf"),
        FontFace("Sans", "Sans Condensed", false, false, 400, 87, "sc.ttf"),
        FontFace("Sans", "Sans", false, false, 400, 100, "s.ttf"),
        FontFace("Sans Condensed", "Sans Condensed", false, false, 400, 87, "sc.ttf"),
    });
}

TEST(CTypeFontList, NamesFindFacesByFullNameOrFamily) {
    const CTypeFontList list(UnevenFonts());
    struct Case {
        const char* name;
        const char* file; // null: not found
    };
    const Case cases[] = {
        {"Sans", "s.ttf"},               // the plain face before the condensed one
        {"sans condensed", "sc.ttf"},    // a full name, in any case
        {"NARROW BOLD", "nb.ttf"},
        {"Narrow", "nl.ttf"},            // no plain face: the one nearest to it
        {"Narrow Italic", nullptr},
        {"Serif", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CTypeFontFace* face = list.Find(c.name);
        if (!c.file) {
            EXPECT_EQ(face, nullptr);
            continue;
        }
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->file, c.file);
    }
    EXPECT_EQ(list.GetCount(), 6);
}

TEST(CTypeFontList, StyledNamesOfAFamily) {
    const CTypeFontList list(UnevenFonts());
    EXPECT_EQ(list.FindStyled("narrow", true, false), "Narrow Bold");
    EXPECT_EQ(list.FindStyled("Narrow", true, true), "Narrow Black Italic");
    EXPECT_EQ(list.FindStyled("Narrow", false, true), "");
    EXPECT_EQ(list.FindStyled("Sans", false, false), "Sans");
    EXPECT_EQ(list.FindStyled("Serif", true, false), "");
}

TEST(CTypeFontList, ListsWithoutASourceReadTheProcesssAtTheirFirstLookup) {
    const CTypeFontList before;
    const std::shared_ptr<const ITypeFontSource> previous = SetTypeFontSource(UnevenFonts());
    const CTypeFontList after;
    EXPECT_NE(after.Find("Narrow Bold"), nullptr);
    EXPECT_NE(before.Find("Narrow Bold"), nullptr); // made before, read after the change
    SetTypeFontSource(previous);
    EXPECT_EQ(CTypeFontList().Find("Narrow Bold"), nullptr);
    EXPECT_NE(CTypeFontList().Find("Arial Bold Italic"), nullptr);
}

TEST(InstalledTypeFontSource, FindsTheFontsOfThisMachineInAFixedOrder) {
    const CInstalledTypeFontSource installed;
    const std::vector<CTypeFontFace> faces = installed.ListFaces();
    const std::vector<CTypeFontFace> again = installed.ListFaces();
    ASSERT_EQ(faces.size(), again.size());
    for (std::size_t i = 0; i < faces.size(); ++i) EXPECT_EQ(faces[i].file, again[i].file);
    // The project's setup installs the DejaVu fonts.
    const CTypeFontList list(std::make_shared<CInstalledTypeFontSource>());
    const CTypeFontFace* plain = list.Find("DejaVu Sans");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->bold);
    EXPECT_FALSE(plain->italic);
    EXPECT_TRUE(std::filesystem::exists(plain->file.str())) << plain->file.str();
    const CString bold = list.FindStyled("DejaVu Sans", true, false);
    ASSERT_FALSE(bold.IsEmpty());
    const CTypeFontFace* boldFace = list.Find(bold);
    ASSERT_NE(boldFace, nullptr);
    EXPECT_TRUE(boldFace->bold);
    EXPECT_NE(boldFace->file, plain->file);
}

} // namespace
