// The package library: reading, loading the enabled libraries and finding
// the definition of a component.

#include "LibraryFixture.h"

#include "librarybasics/packages/CCompPackageLibrary.h"

#include <iostream>
#include <random>

namespace {

// Prepares package library tests: files are written below the test's folder, the trace is kept
// there too, and the .pkg document type is registered before a library is loaded. The base SetUp
// runs first because Path and the registration build on it, and TearDown goes the opposite way.
// The tests then move from single files to loading the enabled libraries, and from there to the
// search for a component's definition, which the last test checks against a simple search of its
// own.
class PackageLibrary : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        ::setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
        // The text is a document template string whose parts are separated by line feeds; the
        // three empty ones must stay, so that the filter name is the fourth part and the extension
        // the fifth.
        CTypedDocTemplate::Add(RUNTIME_CLASS(CPackageLibrary), "\n\n\nPackage Libraries (*.pkg)\n.pkg");
    }
    void TearDown() override {
        ::unsetenv("XDG_CACHE_HOME");
        LibraryFixture::TearDown();
    }
    std::string Library(const std::string& relative, const std::string& text) {
        std::string path = Path(relative);
        ScratchFolder::WriteFile(path, text);
        return path;
    }
};

TEST_F(PackageLibrary, ACreatableDocumentClass) {
    CRuntimeClass* c = RUNTIME_CLASS(CCompPackageLibrary);
    EXPECT_STREQ(c->m_lpszClassName, "CCompPackageLibrary");
    EXPECT_EQ(c->m_pBaseClass, RUNTIME_CLASS(CPackageLibrary));
    // CreateObject returns a new object that the caller has to delete, which the unique_ptr does.
    std::unique_ptr<CObject> made(c->CreateObject());
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CPackageLibrary)));
}

TEST_F(PackageLibrary, ReadWriteAndTheList) {
    CCompPackageLibrary library;
    // Without a path, and with none known from an earlier read, both calls fail.
    EXPECT_FALSE(library.Read());
    EXPECT_FALSE(library.Write());
    std::string path = Library("one.pkg", "NAME=b\r\nNAME=A\r\nNAME=*\r\n");
    ASSERT_TRUE(library.Read(CString(path)));
    POSITION pos = nullptr;
    EXPECT_EQ(library.FirstPackage(pos)->GetName().str(), "A");
    EXPECT_EQ(library.NextPackage(pos)->GetName().str(), "b");
    EXPECT_EQ(library.NextPackage(pos), nullptr);
    // The name is compared with its case: "a" does not find A.
    EXPECT_EQ(library.FindPackage("a"), nullptr);
    ASSERT_NE(library.FindPackage("A"), nullptr);
    EXPECT_NE(library.GetDefault(), nullptr);

    auto* own = new CCompPackageDef("Own");
    library.Add(own);
    // The flag chooses which kind of definition the walk gives: false yields the one added by
    // hand, true the ones read from the file.
    EXPECT_EQ(library.FirstPackage(pos, false), own);
    EXPECT_EQ(library.FirstPackage(pos, true)->GetName().str(), "A");
    // It lives on the stack and was never added, so Delete must refuse it and leave it alone.
    CCompPackageDef stranger("X");
    EXPECT_FALSE(library.Delete(&stranger));
    EXPECT_TRUE(library.Delete(own));
    ASSERT_TRUE(library.Write(CString(Path("two.pkg"))));
    CCompPackageLibrary again;
    ASSERT_TRUE(again.Read(CString(Path("two.pkg"))));
    EXPECT_EQ(again.GetDefinitions().GetCount(), 2);
    // The default is not written.
    EXPECT_EQ(again.GetDefault(), nullptr);
}

TEST_F(PackageLibrary, LookupOverTheEnabledLibraries) {
    std::string first = Library("libs/a.pkg", "NAME=DIP*\r\nSTYLE=DIL\r\nNAME=*\r\nSTYLE=Box\r\n"
                                              "NAME=R0805\r\nSTEM=R\r\nSTANDOFF=1\r\nNAME=C0805\r\n");
    Library("libs/b.pkg", "NAME=DIP8\r\nSTYLE=DIL\r\nHEIGHT=3\r\n");
    Library("libs/off.pkg", "NAME=SO8\r\n");
    Library("libs/bad.pkg", "NAME=ALSO\r\nWHAT=1\r\n");
    StoreFolders("Libraries\\Directories", {Path("libs")});
    // Has to come before Load, which leaves out files disabled at that time.
    CLibraryInfo::EnableFile(CString(Path("libs/off.pkg")), false);

    CCompPackageLibrary library;
    EXPECT_FALSE(library.Load(nullptr)); // bad.pkg stops at its second line
    // What stood before the bad line stays usable, although Load reports failure.
    EXPECT_NE(library.FindPackage("ALSO"), nullptr);
    EXPECT_EQ(library.FindPackage("SO8"), nullptr);

    struct Case {
        const char* name;
        const char* footprint;
        const char* component;
        const char* package;
        // In database units of 1/100000 mm; -1 stands for no height given.
        int height;
        const char* source; // the definition the result was bound from
        int resultHeight;
    };
    // DIP* also fits DIP8, but names without wildcards are tried over the whole list first. SO8
    // exists only in the disabled file, so the default serves. For C1 the stem R does not fit, and
    // a further try without the component finds R0805 all the same. With a height of 500000 the
    // standoff of 100000 is taken off, which leaves 400000.
    const Case cases[] = {
        {"exact pass first", "DIP8", "U1", "", -1, "DIP8", 300000},
        {"pattern", "DIP14", "U1", "", -1, "DIP*", 200000},
        {"default", "SO8", "U1", "", -1, "*", 200000},
        {"package attribute", "SO8", "U1", "DIP8", -1, "DIP8", 300000},
        {"stem fits", "R0805", "R3", "", -1, "R0805", 200000},
        {"stem skipped, then ignored", "R0805", "C1", "", -1, "R0805", 200000},
        {"a height", "R0805", "R1", "", 500000, "R0805", 400000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCompPackageDef* def = library.GetPackageDefFor(c.footprint, c.component, c.package, c.height);
        ASSERT_NE(def, nullptr);
        ASSERT_NE(def->GetSourceDef(), nullptr);
        // The result is a definition of its own, without a name, that points back to the one it
        // was bound from; it keeps the footprint asked for even where the package attribute
        // decided the search.
        EXPECT_EQ(def->GetSourceDef()->GetName().str(), c.source);
        EXPECT_EQ(def->GetName().str(), "");
        EXPECT_EQ(def->GetHeight(), c.resultHeight);
        EXPECT_EQ(def->GetFootprintName().str(), c.footprint);
    }
    // A definition with a stem: the first try of a pass passes it over.
    EXPECT_EQ(library.FindPackage("R0805", "C1", -1)->GetName().str(), "R0805");
}

TEST_F(PackageLibrary, ASecondLoadReplacesTheDefinitions) {
    Library("libs/a.pkg", "NAME=ONE\r\nNAME=*\r\nHEIGHT=4\r\n");
    StoreFolders("Libraries\\Directories", {Path("libs")});
    CCompPackageLibrary library;
    ASSERT_TRUE(library.Load(nullptr));
    library.GetPackageDefFor("ONE", "", "", -1);
    // ONE and the definition just bound for it; the default is not counted.
    EXPECT_EQ(library.GetDefinitions().GetCount(), 2);
    std::filesystem::remove(Path("libs/a.pkg"));
    Library("libs/b.pkg", "NAME=TWO\r\n");
    ASSERT_TRUE(library.Load(nullptr));
    // Only TWO is left: the bound definition went with the old ones, so no pointer to it may be
    // kept across Load.
    EXPECT_EQ(library.GetDefinitions().GetCount(), 1);
    EXPECT_EQ(library.FindPackage("ONE"), nullptr);
    // The new library has no default of its own, and the one from the first load stays.
    ASSERT_NE(library.GetDefault(), nullptr);
    EXPECT_EQ(library.GetDefault()->GetHeight(), 400000);
}

TEST_F(PackageLibrary, WithoutAnyDefinitionAComponentStillGetsOne) {
    CCompPackageLibrary library;
    CCompPackageDef* def = library.GetPackageDefFor("SO8", "U1", "", -1);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->GetSourceDef(), nullptr);
    EXPECT_EQ(def->GetPrimitiveCount(), 0);
}

// The indexed search gives what a plain walk of the list in order gives.
TEST_F(PackageLibrary, IndexedSearchMatchesAPlainWalk) {
    // Names that overlap by wildcard or differ only in case, drawn with repeats, so that often
    // several definitions fit and the order decides.
    const char* names[] = {"DIP8", "DIP*", "dip8", "SO?", "SO8", "R0805", "R*", "*805", "QFP44", "qfp*"};
    const char* footprints[] = {"DIP8", "dip14", "SO8", "SO14", "R0805", "C0805", "QFP44", "X"};
    const char* components[] = {"", "R1", "C1", "U2"};
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::cout << "[ seed ] " << seed << "\n";
        std::mt19937 random(seed);
        CCompPackageLibrary library;
        int count = std::uniform_int_distribution<int>(1, 12)(random);
        for (int i = 0; i < count; ++i) {
            auto* def = new CCompPackageDef(names[random() % 10]);
            if (random() % 3 == 0) def->AddAlias(names[random() % 10]);
            if (random() % 4 == 0) def->SetStem(random() % 2 ? "R" : "U");
            if (random() % 4 == 0) def->SetHeight(100000);
            if (random() % 5 == 0) def->SetFootprintName(footprints[random() % 8]);
            library.Add(def);
        }
        // The first match in list order wins, so the order must be settled before either search
        // runs.
        library.GetDefinitions().Sort();
        for (const char* footprint : footprints)
            for (const char* component : components)
                for (int height : {-1, 100000, 200000}) {
                    CCompPackageDef* expected = nullptr;
                    // The expected search: all three tries without wildcards, and only if none
                    // succeeds the same three with them.
                    for (bool wildcards : {false, true}) {
                        // Each try asks for less: component and height, then the height alone,
                        // then neither.
                        for (auto [c, h] : {std::pair<const char*, int>{component, height}, {"", height}, {"", -1}}) {
                            POSITION pos = nullptr;
                            // The condition on expected ends this walk at the first match and also
                            // keeps the later tries from replacing it.
                            for (CCompPackageDef* d = library.FirstPackage(pos); d && !expected; d = library.NextPackage(pos))
                                if (d->Matches(footprint, c, h, wildcards)) expected = d;
                        }
                        if (expected) break;
                    }
                    // Pointers are compared, so an equal definition elsewhere in the list does not
                    // pass.
                    EXPECT_EQ(library.FindPackage(footprint, component, height), expected)
                        << footprint << " " << component << " " << height;
                }
    }
}

} // namespace
