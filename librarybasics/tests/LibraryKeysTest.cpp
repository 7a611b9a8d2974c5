// The tables of the library configuration: registry keys, list type keys,
// technology and profile classes, extensions, and the section, base key and
// extension each list getter uses.

#include "LibraryFixture.h"

#include "platform/corlow/CDesign.h"

namespace {

// The class tables hold a null row, and reading m_lpszClassName through a null pointer would crash
// while a failure message is being built. The word "null" stands in, so that such a row can still
// be named in the output.
const char* Name(const CRuntimeClass* c) {
    return c ? c->m_lpszClassName : "null";
}

// GetRegistryKey is compared by exact string for each row. A design class and its library class
// share one key, as CPartDesign and CPartLibrary both give "Parts". The null class stands for the
// folder list and CObject for the STEP models, so neither may be treated as an unknown class; an
// unknown one gives an empty string.
TEST(LibraryKeys, RegistryKeyOfEveryClass) {
    struct Case {
        const CRuntimeClass* c;
        const char* key;
    };
    const Case cases[] = {
        {nullptr, "Directories"},
        {RUNTIME_CLASS(CPcbSymDesign), "PcbFootprints"},
        {RUNTIME_CLASS(CPcbSymbolLibrary), "PcbFootprints"},
        {RUNTIME_CLASS(CScmSymDesign), "ScmSymbols"},
        {RUNTIME_CLASS(CScmSymbolLibrary), "ScmSymbols"},
        {RUNTIME_CLASS(CPartDesign), "Parts"},
        {RUNTIME_CLASS(CPartLibrary), "Parts"},
        {RUNTIME_CLASS(CScmDocSymDesign), "ScmDocSymbols"},
        {RUNTIME_CLASS(CScmDocSymbolLibrary), "ScmDocSymbols"},
        {RUNTIME_CLASS(CPcbDocSymDesign), "PcbDocSymbols"},
        {RUNTIME_CLASS(CPcbDocSymbolLibrary), "PcbDocSymbols"},
        {RUNTIME_CLASS(CPackageLibrary), "Packages"},
        {RUNTIME_CLASS(CObject), "STEPModels"},
        // Identity, not derivation: documents and base classes have no key.
        {RUNTIME_CLASS(CPartDocument), ""},
        {RUNTIME_CLASS(CSymbolLibrary), ""},
        {RUNTIME_CLASS(CDesign), ""},
    };
    // Name is streamed instead of the member itself, because the first row has no class to read a
    // name from.
    for (const Case& c : cases) EXPECT_EQ(CLibraryInfo::GetRegistryKey(c.c).str(), c.key) << Name(c.c);
}

// The position in the array is the numeric value of the list type: 1 must give "Technology" and 6
// must give "STEPModels". Reordering the enumeration without reordering this array therefore fails
// here, which matters because these keys become part of the registry sections where folders are
// stored.
TEST(LibraryKeys, ListTypeKeys) {
    const char* keys[] = {"Libraries", "Technology", "Profile", "FormatFiles", "BlockFiles",
                          "ColourFiles", "STEPModels", "Macros", "Scripts"};
    // The bound equals the number of entries in keys. A new list type needs an entry above, a
    // higher bound, and a new first unlisted value in the check after the loop.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(CLibraryInfo::GetListTypeKey(static_cast<CLibraryInfo::EListType>(i)).str(), keys[i]) << i;
    // A value the table does not list stands for the libraries.
    EXPECT_EQ(CLibraryInfo::GetListTypeKey(static_cast<CLibraryInfo::EListType>(9)).str(), "Libraries");
    EXPECT_EQ(CLibraryInfo::GetListTypeKey(static_cast<CLibraryInfo::EListType>(-1)).str(), "Libraries");
}

// Two lookups are compared for each class. FindClassFor answers with a real technology or profile
// class in each row, while FindClassForDef answers with the symbol document class for footprints,
// symbols and doc symbols. They also part company for CPackageLibrary, CDesign and null, so one
// function cannot replace the other.
TEST(LibraryKeys, TechnologyAndProfileClasses) {
    struct Case {
        const CRuntimeClass* c;
        // The first pair of columns is what FindClassFor must return, for "Technology" and for
        // "Profile".
        const CRuntimeClass* forTechnology;
        const CRuntimeClass* forProfile;
        // The second pair is what FindClassForDef must return for the same two words.
        const CRuntimeClass* defTechnology;
        const CRuntimeClass* defProfile;
    };
    // RUNTIME_CLASS yields the address of the one static CRuntimeClass object of a class, so the
    // expectations below compare addresses and not names.
    auto* pcbTech = RUNTIME_CLASS(CPcbTechDocument);
    auto* pcbProfile = RUNTIME_CLASS(CPcbProfileDocument);
    auto* panelProfile = RUNTIME_CLASS(CPanelProfileDocument);
    auto* scmTech = RUNTIME_CLASS(CScmTechDocument);
    auto* scmProfile = RUNTIME_CLASS(CScmProfileDocument);
    // Parts have one class for both purposes: the part rows expect CPartTechDocument under
    // "Profile" as well as under "Technology".
    auto* partTech = RUNTIME_CLASS(CPartTechDocument);
    // These two symbol document classes are expected in the last two columns alone; FindClassFor
    // gives neither of them in this table.
    auto* pcbSym = RUNTIME_CLASS(CPcbSymDocument);
    auto* scmSym = RUNTIME_CLASS(CScmSymDocument);
    // As an example, CPcbSymDesign gives CPcbTechDocument and CPcbProfileDocument through
    // FindClassFor, but CPcbSymDocument twice through FindClassForDef. CPackageLibrary counts as a
    // board class in the first lookup and as a schematic class in the second. CDesign and null
    // share the fallbacks: the part technology class first, then the schematic pair.
    const Case cases[] = {
        {RUNTIME_CLASS(CPanelDocument), pcbTech, panelProfile, pcbTech, panelProfile},
        {RUNTIME_CLASS(CPanelProfileDocument), pcbTech, panelProfile, pcbTech, panelProfile},
        {RUNTIME_CLASS(CPcbDocument), pcbTech, pcbProfile, pcbTech, pcbProfile},
        {RUNTIME_CLASS(CPcbTechDocument), pcbTech, pcbProfile, pcbTech, pcbProfile},
        {RUNTIME_CLASS(CPcbProfileDocument), pcbTech, pcbProfile, pcbTech, pcbProfile},
        {RUNTIME_CLASS(CPcbDesign), pcbTech, pcbProfile, pcbTech, pcbProfile},
        {RUNTIME_CLASS(CPcbSymDocument), pcbTech, pcbProfile, pcbSym, pcbSym},
        {RUNTIME_CLASS(CPcbSymbolLibrary), pcbTech, pcbProfile, pcbSym, pcbSym},
        {RUNTIME_CLASS(CPcbSymDesign), pcbTech, pcbProfile, pcbSym, pcbSym},
        {RUNTIME_CLASS(CPcbDocSymDocument), pcbTech, pcbProfile, pcbSym, pcbSym},
        {RUNTIME_CLASS(CPcbDocSymDesign), pcbTech, pcbProfile, pcbSym, pcbSym},
        {RUNTIME_CLASS(CPcbDocSymbolLibrary), pcbTech, pcbProfile, pcbSym, pcbSym},
        {RUNTIME_CLASS(CPackageLibrary), pcbTech, pcbProfile, scmTech, scmProfile},
        {RUNTIME_CLASS(CScmDocument), scmTech, scmProfile, scmTech, scmProfile},
        {RUNTIME_CLASS(CScmBlockDocument), scmTech, scmProfile, scmTech, scmProfile},
        {RUNTIME_CLASS(CScmTechDocument), scmTech, scmProfile, scmTech, scmProfile},
        {RUNTIME_CLASS(CScmProfileDocument), scmTech, scmProfile, scmTech, scmProfile},
        {RUNTIME_CLASS(CScmDesign), scmTech, scmProfile, scmTech, scmProfile},
        {RUNTIME_CLASS(CScmSymDocument), scmTech, scmProfile, scmSym, scmSym},
        {RUNTIME_CLASS(CScmSymbolLibrary), scmTech, scmProfile, scmSym, scmSym},
        {RUNTIME_CLASS(CScmSymDesign), scmTech, scmProfile, scmSym, scmSym},
        {RUNTIME_CLASS(CScmDocSymDocument), scmTech, scmProfile, scmSym, scmSym},
        {RUNTIME_CLASS(CScmDocSymDesign), scmTech, scmProfile, scmSym, scmSym},
        {RUNTIME_CLASS(CScmDocSymbolLibrary), scmTech, scmProfile, scmSym, scmSym},
        {RUNTIME_CLASS(CPartDocument), partTech, partTech, partTech, partTech},
        {RUNTIME_CLASS(CPartTechDocument), partTech, partTech, partTech, partTech},
        {RUNTIME_CLASS(CPartDesign), partTech, partTech, partTech, partTech},
        {RUNTIME_CLASS(CPartLibrary), partTech, partTech, partTech, partTech},
        {RUNTIME_CLASS(CDesign), partTech, partTech, scmTech, scmProfile},
        {nullptr, partTech, partTech, scmTech, scmProfile},
    };
    for (const Case& c : cases) {
        // Four expectations share a row, so the trace names the class once for whichever of them
        // fails.
        SCOPED_TRACE(Name(c.c));
        EXPECT_EQ(CLibraryInfo::FindClassFor(c.c, "Technology"), c.forTechnology);
        EXPECT_EQ(CLibraryInfo::FindClassFor(c.c, "Profile"), c.forProfile);
        EXPECT_EQ(CLibraryInfo::FindClassForDef(c.c, "Technology"), c.defTechnology);
        EXPECT_EQ(CLibraryInfo::FindClassForDef(c.c, "Profile"), c.defProfile);
    }
}

// GetDesignClass starts from a design object instead of a class. The class of the object is not
// enough: board, panel and profile are all CPcbDesign, and the document attached to the last two
// is what turns their profile class into CPanelProfileDocument. The technology class stays
// CPcbTechDocument for all three.
TEST(LibraryKeys, ClassOfADesign) {
    // No document is attached here, which covers the case where the design's own class has to
    // decide.
    CPcbDesign board;
    CPcbDesign panel;
    // The design is given the address of this local, so it has to stay alive until the loop at the
    // end has run.
    CPanelDocument panelDocument;
    panel.SetDocument(&panelDocument);
    CPcbDesign profile;
    CPanelProfileDocument profileDocument;
    profile.SetDocument(&profileDocument);
    CPartDesign part;
    CScmDesign schematic;
    struct Case {
        const char* name;
        CDesign* design;
        const CRuntimeClass* technology;
        const CRuntimeClass* profile;
    };
    // The null design must give the schematic classes. That agrees with the null row of
    // FindClassForDef in the table above and differs from FindClassFor, which would give the part
    // technology class.
    const Case cases[] = {
        {"board", &board, RUNTIME_CLASS(CPcbTechDocument), RUNTIME_CLASS(CPcbProfileDocument)},
        {"panel", &panel, RUNTIME_CLASS(CPcbTechDocument), RUNTIME_CLASS(CPanelProfileDocument)},
        {"panel profile", &profile, RUNTIME_CLASS(CPcbTechDocument), RUNTIME_CLASS(CPanelProfileDocument)},
        {"part", &part, RUNTIME_CLASS(CPartTechDocument), RUNTIME_CLASS(CPartTechDocument)},
        {"schematic", &schematic, RUNTIME_CLASS(CScmTechDocument), RUNTIME_CLASS(CScmProfileDocument)},
        {"none", nullptr, RUNTIME_CLASS(CScmTechDocument), RUNTIME_CLASS(CScmProfileDocument)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLibraryInfo::GetDesignClass(c.design, "Technology"), c.technology) << c.name;
        EXPECT_EQ(CLibraryInfo::GetDesignClass(c.design, "Profile"), c.profile) << c.name;
    }
}

// Nothing is added to the base fixture; the name groups the tests. They expect extensions such as
// ".plb" without registering a template first, so they depend on the set-up of LibraryFixture for
// them.
class LibraryExtensions : public LibraryFixture {};

// The lookup from extension to class ignores case, as ".PLB" and ".Psl" show, but needs the
// leading dot: "psl" finds nothing. A technology extension such as ".ptf" is not a library
// extension and gives null too. The reverse lookups give empty strings for a null class and for
// the base class CSymbolLibrary.
TEST_F(LibraryExtensions, ClassForExtensionAndTheTemplateTexts) {
    struct Case {
        const char* extension;
        const CRuntimeClass* c;
    };
    const Case cases[] = {
        {".pkl", RUNTIME_CLASS(CPackageLibrary)},       {".PLB", RUNTIME_CLASS(CPartLibrary)},
        {".pdl", RUNTIME_CLASS(CPcbDocSymbolLibrary)}, {".Psl", RUNTIME_CLASS(CPcbSymbolLibrary)},
        {".sdl", RUNTIME_CLASS(CScmDocSymbolLibrary)}, {".ssl", RUNTIME_CLASS(CScmSymbolLibrary)},
        {".ptf", nullptr},                              {"psl", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(CLibraryInfo::GetClassForExtension(c.extension), c.c) << c.extension;

    EXPECT_EQ(CLibraryInfo::GetExtensionForLibrary(RUNTIME_CLASS(CPartLibrary)).str(), ".plb");
    EXPECT_EQ(CLibraryInfo::GetFilterForLibrary(RUNTIME_CLASS(CPartLibrary)).str(), "Part Libraries (*.plb)");
    EXPECT_EQ(CLibraryInfo::GetExtensionForLibrary(RUNTIME_CLASS(CSymbolLibrary)).str(), "");
    EXPECT_EQ(CLibraryInfo::GetFilterForLibrary(nullptr).str(), "");
}

// With no templates the extension of a library class is empty, so a plain comparison would match
// "" with the first class tried. The expected null shows that an empty extension has to be turned
// away and not compared.
TEST_F(LibraryExtensions, WithoutTemplatesNoClassAnswersTheEmptyExtension) {
    // This empties a table shared by the whole program, and the test does not fill it again. Later
    // tests depend on the fixture for their templates.
    CTypedDocTemplate::RemoveAll();
    EXPECT_EQ(CLibraryInfo::GetClassForExtension(""), nullptr);
    EXPECT_EQ(CLibraryInfo::GetExtensionForLibrary(RUNTIME_CLASS(CPackageLibrary)).str(), "");
}

// The pointer is fetched once, before the templates change, and read again afterwards without
// another getter call. The new extension must therefore be written into the existing list object,
// and callers that hold such a pointer see it. The package list, whose template is untouched, has
// to keep ".pkl".
TEST_F(LibraryExtensions, ChangedTemplatesReachTheListsWithoutARescan) {
    CLibraryList* parts = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartLibrary));
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->GetExtension().str(), ".plb");
    // The text is a row of fields parted by line breaks. Three empty fields come first, then the
    // filter name "Parts" and the extension ".prt", so dropping one break would shift both. The
    // class has a template already, and the later one must win.
    CTypedDocTemplate::Add(RUNTIME_CLASS(CPartLibrary), "\n\n\nParts\n.prt");
    CTypedDocTemplate::Add(RUNTIME_CLASS(CScmSymbolLibrary), "\n\n\nSymbols\n.sym");
    CLibraryInfo::OnChangeLibraryExtensions();
    EXPECT_EQ(parts->GetExtension().str(), ".prt");
    EXPECT_EQ(CLibraryInfo::m_ScmLibraryList.GetExtension().str(), ".sym");
    EXPECT_EQ(CLibraryInfo::m_PackageLibraryList.GetExtension().str(), ".pkl");
}

// Section, base key and extension of every list getter.
TEST_F(LibraryExtensions, SectionBaseKeyAndExtensionOfEveryGetter) {
    // The lambdas marked [&] below hold references to these two designs, so both must live until
    // the loop has called them.
    CPcbDesign board;
    CScmDesign schematic;
    struct Case {
        const char* name;
        // The call is stored and not made while the table is built. Several rows share one list
        // object: m_TechnologyList is expected with ".ptf" and then with ".ttf". Were all the
        // getters called up front, each of those rows would see the extension left by the last
        // call.
        std::function<CLibraryList*()> get;
        CLibraryList* list;
        const char* section;
        const char* baseKey;
        const char* extension;
    };
    // A section is "Libraries\" followed by a registry key or a list type key. CPartDocument has
    // an empty registry key, so its row expects the bare "Libraries\" although it gets the same
    // list as CPartLibrary. The STEP model list is reached in two ways that differ in the base
    // key: "Libraries" through the class CObject, and an empty one through its own getter.
    const Case cases[] = {
        {"folders", [] { return CLibraryInfo::GetLibraryList(nullptr); }, &CLibraryInfo::m_LibraryDirList,
         "Libraries\\Directories", "Libraries", ""},
        {"parts", [] { return CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartLibrary)); },
         &CLibraryInfo::m_PartLibraryList, "Libraries\\Parts", "Libraries", ".plb"},
        {"part document", [] { return CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartDocument)); },
         &CLibraryInfo::m_PartLibraryList, "Libraries\\", "Libraries", ".plb"},
        {"footprints", [] { return CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymDesign)); },
         &CLibraryInfo::m_PcbLibraryList, "Libraries\\PcbFootprints", "Libraries", ".psl"},
        {"symbols", [] { return CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CScmSymbolLibrary)); },
         &CLibraryInfo::m_ScmLibraryList, "Libraries\\ScmSymbols", "Libraries", ".ssl"},
        {"pcb doc symbols", [] { return CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbDocSymbolLibrary)); },
         &CLibraryInfo::m_PcbDocLibraryList, "Libraries\\PcbDocSymbols", "Libraries", ".pdl"},
        {"scm doc symbols", [] { return CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CScmDocSymDesign)); },
         &CLibraryInfo::m_ScmDocLibraryList, "Libraries\\ScmDocSymbols", "Libraries", ".sdl"},
        {"packages", [] { return CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPackageLibrary)); },
         &CLibraryInfo::m_PackageLibraryList, "Libraries\\Packages", "Libraries", ".pkl"},
        {"models by class", [] { return CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CObject)); },
         &CLibraryInfo::m_STEPModelList, "Libraries\\STEPModels", "Libraries", ".stp;.step"},
        {"models", [] { return CLibraryInfo::GetSTEPModelList(); }, &CLibraryInfo::m_STEPModelList,
         "Libraries\\STEPModels", "", ".stp;.step"},
        {"format files", [] { return CLibraryInfo::GetFormatFileList(3); }, &CLibraryInfo::m_FormatFileList,
         "Libraries\\FormatFiles", "", ".rff"},
        {"colour files", [] { return CLibraryInfo::GetColourFileList(5); }, &CLibraryInfo::m_ColourFileList,
         "Libraries\\ColourFiles", "", ".scl"},
        {"block files", [] { return CLibraryInfo::GetBlockFileList(); }, &CLibraryInfo::m_BlockFileList,
         "Libraries\\BlockFiles", "BlockFiles", ".sbk"},
        {"macros", [] { return CLibraryInfo::GetList(CLibraryInfo::eMacros); }, &CLibraryInfo::m_MacroFileList,
         "Libraries\\Macros", "Macros", ".pmc"},
        {"scripts", [] { return CLibraryInfo::GetList(CLibraryInfo::eScripts); }, &CLibraryInfo::m_ScriptFileList,
         "Libraries\\Scripts", "Scripts", "*"},
        {"pcb technology", [] { return CLibraryInfo::GetTechnologyList(RUNTIME_CLASS(CPcbDocument)); },
         &CLibraryInfo::m_TechnologyList, "Libraries\\Technology", "Technology", ".ptf"},
        {"technology of a board", [&] { return CLibraryInfo::GetTechnologyList(&board); },
         &CLibraryInfo::m_TechnologyList, "Libraries\\Technology", "Technology", ".ptf"},
        {"other technology", [] { return CLibraryInfo::GetTechnologyList(static_cast<const CRuntimeClass*>(nullptr)); },
         &CLibraryInfo::m_TechnologyList, "Libraries\\Technology", "Technology", ".ttf"},
        {"scm profile", [] { return CLibraryInfo::GetProfileList(RUNTIME_CLASS(CScmDesign)); },
         &CLibraryInfo::m_ProfileList, "Libraries\\Profile", "Profile", ".spf"},
        {"profile of a schematic", [&] { return CLibraryInfo::GetProfileList(&schematic); },
         &CLibraryInfo::m_ProfileList, "Libraries\\Profile", "Profile", ".spf"},
        {"panel profile", [] { return CLibraryInfo::GetProfileList(RUNTIME_CLASS(CPanelDocument)); },
         &CLibraryInfo::m_ProfileList, "Libraries\\Profile", "Profile", ".npf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The getter sets up the shared list for this row, so the checks have to follow before the
        // next row calls its own.
        CLibraryList* list = c.get();
        // A wrong or null list ends the test here, because the lines below read through the
        // pointer.
        ASSERT_EQ(list, c.list);
        EXPECT_EQ(list->GetSection().str(), c.section);
        EXPECT_EQ(list->GetBaseKey().str(), c.baseKey);
        EXPECT_EQ(list->GetExtension().str(), c.extension);
    }
}

// The overload that takes a design switches m_bNamesOnly on, while the one that takes a class
// leaves the flag as it found it, in both states. The order of calls shows this: class form with
// the flag off, design form, then class form with the flag on.
TEST_F(LibraryExtensions, OnlyTheDesignFormOfTheTechnologyListShowsNamesOnly) {
    // The flag lives in a static list and may be left over from earlier calls, so the test sets
    // its own starting state.
    CLibraryInfo::m_TechnologyList.m_bNamesOnly = false;
    CLibraryInfo::GetTechnologyList(RUNTIME_CLASS(CPcbDocument));
    EXPECT_FALSE(CLibraryInfo::m_TechnologyList.m_bNamesOnly);
    CPcbDesign board;
    CLibraryList* list = CLibraryInfo::GetTechnologyList(&board);
    EXPECT_TRUE(list->m_bNamesOnly);
    // With the flag on, the folder and the extension are both dropped from the shown name, and the
    // space inside it is kept.
    EXPECT_EQ(list->GetDisplayName("/libs/tech/Two Layer.ptf").str(), "Two Layer");
    // It stays set: the list is the host's technology combo's.
    CLibraryInfo::GetTechnologyList(RUNTIME_CLASS(CPcbDocument));
    EXPECT_TRUE(CLibraryInfo::m_TechnologyList.m_bNamesOnly);
    // The flag is put back, since the static list outlives this test.
    CLibraryInfo::m_TechnologyList.m_bNamesOnly = false;
}

} // namespace
