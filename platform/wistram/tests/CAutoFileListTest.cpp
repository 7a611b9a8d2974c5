/*
 * Checks path normalisation, document templates, registry sections and, at most length, the list
 * that gathers files by extension from an ordered set of folders. The list tests share one
 * pattern: Init names the section, InsertDir and SetExtension say where and what to look for,
 * Refresh scans the disk, and First and Next walk the result. Files are made in a scratch folder
 * of the fixture, while folders and their disabled state go through the settings file. Because
 * that file and the template registry outlive a single test, tests use sections of their own or
 * clean up at the end.
 */
#include "platform/testing/TestSandbox.h"
#include "platform/wistram/CAutoFileList.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/CTypedDocument.h"
#include "platform/wistram/RegistrySections.h"
#include "platform/wistram/VariablePaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Each test keeps its folders in sections of its own name: the settings file
// is shared by all tests of the process.
CString Section(const char* leaf) {
    // The backslash puts the leaf below the test's name, so "Top" in one test and "Top" in another
    // are different sections.
    return CString(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "\\" + leaf);
}

// Walks the list from its first file until the empty text that marks the end. First restarts the
// walk, so the helper can be called again on one list, but it also moves the position of a walk in
// progress.
Strings Files(CAutoFileList& list) {
    Strings files;
    for (CString file = list.First(); !file.IsEmpty(); file = list.Next()) files.push_back(file.str());
    return files;
}

class AutoFileList : public ::testing::Test {
protected:
    // Makes an empty file below the scratch folder and returns its full path. Only names matter to
    // the scan, so the content stays empty.
    std::string Touch(const std::string& relative) {
        std::string path = m_folder / relative;
        ScratchFolder::WriteFile(path, "");
        return path;
    }
    // GoogleTest builds a new fixture object for each test, so no test sees the files of another.
    ScratchFolder m_folder;
};

TEST(VariablePaths, NormalisedForms) {
    ::setenv("WISTRAM_TEST_ROOT", "/data/libs", 1);
    struct Case {
        const char* path;
        const char* normalised;
    };
    // The second path first expands to "/data/libs\a\\b.psl"; its backslashes then turn into
    // slashes and the doubled one shrinks to one. A variable that is not set stays as written,
    // percent signs included.
    const Case cases[] = {
        {"C:\\Libs\\Parts.plb", "C:/Libs/Parts.plb"},
        {"%WISTRAM_TEST_ROOT%\\a\\\\b.psl", "/data/libs/a/b.psl"},
        {"%NO_SUCH_WISTRAM_VARIABLE%/x", "%NO_SUCH_WISTRAM_VARIABLE%/x"},
        {"\\\\server\\share\\x", "//server/share/x"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NormaliseFilePath(c.path).str(), c.normalised) << c.path;
    // A folder also loses its trailing separator, so that both spellings compare equal; the root
    // "/" is kept, since nothing would be left of it.
    EXPECT_EQ(CAutoFileList::NormaliseFolder("C:\\Libs\\\\").str(), "C:/Libs");
    EXPECT_EQ(CAutoFileList::NormaliseFolder("/").str(), "/");
    EXPECT_EQ(GetExpandVariableChar(), '%');
    ::unsetenv("WISTRAM_TEST_ROOT");
}

TEST(CTypedDocTemplate, DocStringsAndTheRegistry) {
    // The text is split at line breaks into fields counted from zero: the empty third is
    // fileNewName, then come the filter name and the extension.
    CTypedDocTemplate* added =
        CTypedDocTemplate::Add(RUNTIME_CLASS(CTypedDocument), "Window\nDoc\n\nFilter (*.x)\n.x\nId");
    EXPECT_EQ(CTypedDocTemplate::Find(RUNTIME_CLASS(CTypedDocument)), added);
    EXPECT_EQ(CTypedDocTemplate::Find(RUNTIME_CLASS(CObject)), nullptr);
    EXPECT_EQ(CTypedDocTemplate::Find(nullptr), nullptr);
    CString text;
    EXPECT_TRUE(added->GetDocString(text, CTypedDocTemplate::filterName));
    EXPECT_EQ(text.str(), "Filter (*.x)");
    EXPECT_TRUE(added->GetDocString(text, CTypedDocTemplate::filterExt));
    EXPECT_EQ(text.str(), ".x");
    // An empty field and one past the end of the text are both reported as false, and the output
    // is emptied rather than left with ".x".
    EXPECT_FALSE(added->GetDocString(text, CTypedDocTemplate::fileNewName));
    EXPECT_FALSE(added->GetDocString(text, CTypedDocTemplate::regFileTypeName));
    EXPECT_EQ(text.str(), "");
    // A second registration of a class changes its texts in place.
    EXPECT_EQ(CTypedDocTemplate::Add(RUNTIME_CLASS(CTypedDocument), "\n\n\nY\n.y"), added);
    added->GetDocString(text, CTypedDocTemplate::filterExt);
    EXPECT_EQ(text.str(), ".y");
    // The registry is static and would carry this template into later tests of the process.
    CTypedDocTemplate::RemoveAll();
    EXPECT_EQ(CTypedDocTemplate::Find(RUNTIME_CLASS(CTypedDocument)), nullptr);
}

TEST(RegistrySections, ExistWithAValueOrASectionBelow) {
    EXPECT_FALSE(RegistrySectionExists(Section("Top")));
    // Only the lower section receives a value; "Top" holds none itself and exists merely through
    // "Top\Below".
    CAppRegistry(Section("Top\\Below")).SetValue("x", 1);
    EXPECT_TRUE(RegistrySectionExists(Section("Top")));
    EXPECT_TRUE(RegistrySectionExists(Section("Top\\Below")));
    CAppRegistry(Section("Top")).DeleteKey();
    EXPECT_FALSE(RegistrySectionExists(Section("Top\\Below")));
}

TEST_F(AutoFileList, FoldersPersistInTheirSection) {
    CAutoFileList list;
    list.Init(nullptr, Section("Folders"), "Libraries");
    // Nothing has been saved in this section yet, so loading reports false.
    EXPECT_FALSE(list.LoadFromRegistry());
    EXPECT_TRUE(list.InsertDir("/b", 0));
    // Inserting at 0 pushes "/b" to the second place. Position 99 lies past the end and puts "/c"
    // last, giving "/a", "/b", "/c", with "/c" disabled.
    EXPECT_TRUE(list.InsertDir("/a", 0));
    EXPECT_TRUE(list.InsertDir("/c", 99, false));
    // "\a\" normalises to "/a", which is already held, so it is refused like the empty folder.
    EXPECT_FALSE(list.InsertDir("\\a\\", 1));
    EXPECT_FALSE(list.InsertDir("", 0));
    ASSERT_TRUE(list.Save());

    CAutoFileList read;
    read.Init(nullptr, Section("Folders"), "Libraries");
    EXPECT_TRUE(read.LoadFromRegistry());
    int pos = 0;
    // The caller holds the walk's position in pos; FirstDir and FirstEnabledDir set it anew, and
    // an empty text marks the end.
    EXPECT_EQ(read.FirstDir(pos).str(), "/a");
    EXPECT_EQ(read.NextDir(pos).str(), "/b");
    EXPECT_EQ(read.NextDir(pos).str(), "/c");
    EXPECT_EQ(read.NextDir(pos).str(), "");
    EXPECT_EQ(read.FirstEnabledDir(pos).str(), "/a");
    // "/c" was saved as disabled, so this walk ends after "/b" although the full walk has three
    // folders.
    EXPECT_EQ(read.NextEnabledDir(pos).str(), "/b");
    EXPECT_EQ(read.NextEnabledDir(pos).str(), "");

    // A shorter list leaves no folders of the longer one behind.
    EXPECT_TRUE(read.RemoveDir("/b/"));
    EXPECT_FALSE(read.RemoveDir("/b"));
    ASSERT_TRUE(read.Save());
    // Folders are stored under numbered names from Dir0 on. With "/a" and "/c" left only Dir0 and
    // Dir1 are needed, and a remaining Dir2 would come back at the next load.
    EXPECT_FALSE(CAppRegistry(Section("Folders")).HasValue("Dir2"));
    CAutoFileList again;
    again.Init(nullptr, Section("Folders"), "");
    again.LoadFromRegistry();
    EXPECT_EQ(again.GetDirCount(), 2);
    // Init keeps the folders and forgets files and extension.
    again.SetExtension(".x");
    again.Init(nullptr, Section("Other"), "");
    EXPECT_EQ(again.GetDirCount(), 2);
    EXPECT_EQ(again.GetExtension().str(), "");
}

TEST_F(AutoFileList, TheBaseKeyNamesTheDisabledFoldersSection) {
    CAutoFileList list;
    // With an empty base key the last part of the section names the disabled folders:
    // "Libraries\STEPModels" gives "STEPModels". A base key that is given takes precedence, as the
    // next case shows.
    list.Init(nullptr, "Libraries\\STEPModels", "");
    EXPECT_EQ(list.GetDisabledFoldersSection().str(), "DisabledFolders_STEPModels");
    list.Init(nullptr, "Libraries\\Parts", "Libraries");
    EXPECT_EQ(list.GetDisabledFoldersSection().str(), "DisabledFolders_Libraries");
    list.Init(nullptr, "Plain", "");
    EXPECT_EQ(list.GetDisabledFoldersSection().str(), "DisabledFolders_Plain");

    std::string folder = m_folder / "f";
    Touch("f/a.x");
    // A base key with a section of its own: "DisabledFolders_<base>".
    CAutoFileList own;
    own.Init(nullptr, Section("List"), "WistramTestKind");
    own.InsertDir(CString(folder), 0);
    own.SetExtension(".x");
    own.Refresh();
    EXPECT_EQ(own.GetCount(), 1);
    // A folder is disabled by a value other than 0 under its own path. The name written here ends
    // in a backslash while the list holds the folder without one, so the lookup has to accept both
    // spellings.
    CAppRegistry("DisabledFolders_WistramTestKind").SetValue(CString(folder + "\\"), 1);
    EXPECT_FALSE(CAutoFileList::CheckIfFolderEnabled(CString(folder), "DisabledFolders_WistramTestKind"));
    // The change shows at once, without a new Init or load; the files already gathered go only
    // with the next Refresh.
    EXPECT_FALSE(own.IsDirEnabled(0));
    own.Refresh();
    EXPECT_EQ(own.GetCount(), 0);
    // The value 0 enables the folder again, so the mere presence of a name does not disable it.
    CAppRegistry("DisabledFolders_WistramTestKind").SetValue(CString(folder + "\\"), 0);
    EXPECT_TRUE(own.IsDirEnabled(0));
    // This section does not carry the test's name, so it is removed by hand to keep it from other
    // tests.
    CAppRegistry("DisabledFolders_WistramTestKind").DeleteKey();
}

TEST_F(AutoFileList, ExtensionsAndScanning) {
    std::string folder = m_folder / "f";
    for (const char* name : {"b.STP", "a.step", "c.stpx", "d", "e.Step", "B.stp"}) Touch(std::string("f/") + name);
    // A folder whose name ends in a wanted extension must not be listed as a file, and the file
    // below "sub" must not appear because the scan stays in the folder itself.
    std::filesystem::create_directories(folder + "/dir.stp");
    Touch("f/sub/inner.stp");
    struct Case {
        const char* extension;
        Strings names;
    };
    // Extensions are compared whole and without regard to case, so ".stp" does not take "c.stpx";
    // a leading "*" or a missing dot makes no difference. "*" also takes "d", which has no
    // extension, while texts without an extension give no files. Names are sorted without regard
    // to case, and "B.stp" precedes "b.STP" where they tie.
    const Case cases[] = {
        {".stp;.step", {"a.step", "B.stp", "b.STP", "e.Step"}},
        {"*.STP", {"B.stp", "b.STP"}},
        {"step", {"a.step", "e.Step"}},
        {"*", {"a.step", "B.stp", "b.STP", "c.stpx", "d", "e.Step"}},
        {"", {}},
        {";;", {}},
    };
    CAutoFileList list;
    list.Init(nullptr, Section("List"), "");
    list.InsertDir(CString(folder), 0);
    // A folder that does not exist adds no files and does not stop the scan of the others.
    list.InsertDir(CString(m_folder / "missing"), 1);
    for (const Case& c : cases) {
        list.SetExtension(c.extension);
        // The same list is scanned again for each case, so Refresh has to replace the earlier
        // files, not add to them.
        list.Refresh();
        Strings expected;
        for (const std::string& name : c.names) expected.push_back(folder + "/" + name);
        EXPECT_EQ(Files(list), expected) << c.extension;
        EXPECT_EQ(list.GetCount(), static_cast<int>(expected.size()));
    }
}

TEST_F(AutoFileList, FindingFilesAndFolders) {
    std::string folder = m_folder / "Lib";
    std::string part = Touch("Lib/Parts.plb");
    Touch("Lib/Other.plb");
    CAutoFileList list;
    list.Init(nullptr, Section("List"), "");
    list.InsertDir(CString(folder), 0);
    list.SetExtension(".plb");
    list.Refresh();

    std::string backslashed = part;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    // With true the whole path must match after normalisation; with false the file name is enough,
    // so a path from another drive still leads to the file held here.
    EXPECT_EQ(list.Find(CString(backslashed), true).str(), part);
    EXPECT_EQ(list.Find("D:\\elsewhere\\Parts.plb", false).str(), part);
    EXPECT_EQ(list.Find("D:\\elsewhere\\Parts.plb", true).str(), "");
    CString upper(part);
    upper.MakeUpper();
    EXPECT_EQ(list.Find(upper, true).str(), "");
    EXPECT_FALSE(list.FindDir(CString(folder).MakeUpper(), false));
    // The flag takes effect on the next lookup, for files and folders alike, without another
    // Refresh.
    list.m_bIgnoreCase = true;
    EXPECT_EQ(list.Find(upper, true).str(), part);
    EXPECT_TRUE(list.FindDir(CString(folder).MakeUpper(), false));
    list.m_bIgnoreCase = false;
    EXPECT_EQ(list.Find("", true).str(), "");

    // Lookup by bare name works without the extension and without regard to case, although
    // m_bIgnoreCase is false again.
    EXPECT_EQ(list.GetFullFileName("parts").str(), part);
    EXPECT_EQ(list.GetFullFileName("Parts.PLB").str(), part);
    EXPECT_EQ(list.GetFullFileName("none").str(), "");
    EXPECT_EQ(list.GetDisplayName(CString(part)).str(), part);
    // The display name now drops both folder and extension.
    list.m_bNamesOnly = true;
    EXPECT_EQ(list.GetDisplayName(CString(part)).str(), "Parts");
}

TEST_F(AutoFileList, DeletingDuringAWalkAndTheEnumerationFlag) {
    std::string folder = m_folder / "f";
    for (const char* name : {"a.x", "b.x", "c.x", "d.x"}) Touch(std::string("f/") + name);
    CAutoFileList list;
    list.Init(nullptr, Section("List"), "");
    list.InsertDir(CString(folder), 0);
    list.SetExtension(".x");
    list.Refresh();

    EXPECT_EQ(list.First().str(), folder + "/a.x");
    EXPECT_EQ(list.Next().str(), folder + "/b.x");
    // Deleting the file that Next has just returned must not shift the walk: it goes on with "c.x"
    // and does not skip to "d.x". The second deletion finds nothing.
    EXPECT_TRUE(list.Delete(CString(folder + "/b.x")));
    EXPECT_FALSE(list.Delete(CString(folder + "/b.x")));
    EXPECT_EQ(list.Next().str(), folder + "/c.x");
    EXPECT_EQ(list.GetCount(), 3);

    // A file gone from the disk since the scan is passed over only with the
    // flag set.
    std::filesystem::remove(folder + "/c.x");
    EXPECT_EQ(Files(list), (Strings{folder + "/a.x", folder + "/c.x", folder + "/d.x"}));
    list.m_bCheckExists = 1;
    EXPECT_EQ(Files(list), (Strings{folder + "/a.x", folder + "/d.x"}));
}

// Taking out files in one pass gives what deleting them one by one with a
// restart from the first file gives.
TEST_F(AutoFileList, RemovingInOnePassMatchesRestartingWalks) {
    std::string folder = m_folder / "f";
    for (int i = 0; i < 40; ++i) Touch("f/n" + std::to_string(i) + ".x");
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The standard fixes the sequence of this generator, so a seed named in a failure gives
        // the same choice again.
        std::mt19937 random(seed);
        std::vector<bool> drop(40);
        for (std::size_t i = 0; i < drop.size(); ++i) drop[i] = random() % 3 == 0;
        auto dropped = [&](const CString& path) {
            // Skips the folder, the slash and the "n": "<folder>/n12.x" leaves "12.x", from which
            // stoi reads 12 and stops at the dot.
            std::string name = CString(path).Mid(static_cast<int>(folder.size()) + 2).str();
            return drop[static_cast<std::size_t>(std::stoi(name))];
        };
        CAutoFileList onePass;
        onePass.Init(nullptr, Section("List"), "");
        onePass.InsertDir(CString(folder), 0);
        onePass.SetExtension(".x");
        onePass.Refresh();
        CAutoFileList restarting;
        // CopyDirs brings over the folders only, so extension and scan have to follow before the
        // two lists can be compared.
        restarting.CopyDirs(onePass);
        restarting.SetExtension(".x");
        restarting.Refresh();

        onePass.RemoveFilesIf(dropped);
        // The loop has no step of its own because both branches choose the next file. It ends
        // since each restart follows a deletion and leaves one file fewer.
        for (CString file = restarting.First(); !file.IsEmpty();) {
            if (dropped(file)) {
                restarting.Delete(file);
                file = restarting.First();
            } else {
                file = restarting.Next();
            }
        }
        EXPECT_EQ(Files(onePass), Files(restarting));
    }
}

} // namespace
