// A host program in small: it loads the library basics library by its file
// name, finds its exports by name and calls them, without linking it.

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/Libraries.h"
#include "platform/mfc/Win32.h"
#include "platform/testing/HostLibrary.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/CTypedDocument.h"

#include <gtest/gtest.h>


#include <string>
#include <vector>

// Declarations are enough, because the hook type below uses both classes through pointers alone.
class CPart;
class CPartBody;

namespace {

// The host's settings, folders and document templates exist before the
// library is loaded.
class HostStartUp : public ::testing::Environment {
public:
    // Writes the files, then the settings that point to them, then the templates. The files cover
    // the cases the list test needs: extensions in both cases, one disabled file, and one file
    // that is no library.
    void SetUp() override {
        std::string libraries = m_folder / "libs";
        std::string models = m_folder / "models";
        ScratchFolder::WriteFile(libraries + "/b.pcl", "");
        ScratchFolder::WriteFile(libraries + "/A.PCL", "");
        ScratchFolder::WriteFile(libraries + "/off.pcl", "");
        ScratchFolder::WriteFile(libraries + "/notes.txt", "");
        ScratchFolder::WriteFile(models + "/r.stp", "");
        ScratchFolder::WriteFile(models + "/c.STEP", "");
        ScratchFolder::WriteFile(m_folder / "settings.ini",
                                 "[File Types]\r\nSTEPIn=.stp;.step\r\n"
                                 "[Libraries\\Directories]\r\nCount=1\r\nDir0=" + libraries + "\r\n"
                                 "[Libraries\\STEPModels]\r\nCount=1\r\nDir0=" + models + "\r\n"
                                 "[DisabledFiles]\r\n" + libraries + "/off.pcl=1\r\n");
        // From here on settings are read from the file just written, so it has to be complete by
        // now.
        CRegistry::SetStorePath(CString(m_folder / "settings.ini"));
        // The last field of the text is the extension by which library files of this class are
        // found in the folders.
        CTypedDocTemplate::Add(RUNTIME_CLASS(CPcbSymbolLibrary), "\nFootprints\n\nFootprint Libraries (*.pcl)\n.pcl");
        CTypedDocTemplate::Add(RUNTIME_CLASS(CScmDocSymbolLibrary), "\nFrames\n\nFrame Libraries (*.sdl)\n.sdl");
        // Holds the one symbol that the title sheet test asks for.
        ScratchFolder::WriteFile(libraries + "/frames.sdl",
                                 R"({"kind": "scm-doc-symbols", "items": [{"name": "A4", "type": 3}]})");
        Libraries() = libraries;
        Models() = models;
    }
    // The tests cannot reach the environment object, so the paths are kept in function statics,
    // which are created on first use and so depend on no start-up order.
    static std::string& Libraries() {
        static std::string path;
        return path;
    }
    static std::string& Models() {
        static std::string path;
        return path;
    }

private:
    // Owned by the environment, which GoogleTest keeps until the tests have run, so the files are
    // there for all of them.
    ScratchFolder m_folder;
};

// Registered before main runs. GoogleTest takes ownership, so the object is not deleted here, and
// it calls SetUp before the first test and thus before Library() loads anything.
const auto* const kStartUp = ::testing::AddGlobalTestEnvironment(new HostStartUp);

// Loads on the first call and returns the same handle afterwards. A failed load is kept as null as
// well and is not tried again; the first test reports the reason.
HINSTANCE Library() {
    static HINSTANCE library = LoadLibrary(CADDLESTONE_LIBRARY);
    return library;
}

// A lookup by name gives an address without a type, so Function must be written to match the real
// signature. The compiler cannot notice a mismatch here.
template <typename Function>
Function Export(const char* name) {
    return ExportOf<Function>(Library(), name);
}

// In these names each identifier follows its length, as in 12CLibraryInfo and 14GetLibraryList,
// and the parameter types come after the E. Renaming a function or changing a parameter therefore
// changes the export name, and the text here must follow.
constexpr const char* kGetLibraryList = "_ZN12CLibraryInfo14GetLibraryListEPK13CRuntimeClass";
constexpr const char* kGetSTEPModelList = "_ZN12CLibraryInfo16GetSTEPModelListEv";
constexpr const char* kIsFileEnabled = "_ZN12CLibraryInfo13IsFileEnabledERK7CString";
constexpr const char* kGetAddPart = "_ZN12CLibraryInfo23GetAddPartToLibraryProcEv";
constexpr const char* kSetAddPart = "_ZN12CLibraryInfo23SetAddPartToLibraryProcEPFbP5CPartbRbP9CPartBodyE";
// A static data member and not a function, so the name ends without parameter types, and the
// lookup gives the address of the variable.
constexpr const char* kAddPartSlot = "_ZN12CLibraryInfo22m_AddPartToLibraryProcE";

// The exports the plug-ins call, by the names the linker gives them.
const ExportName kExports[] = {
    {kGetLibraryList, "CLibraryInfo::GetLibraryList(CRuntimeClass const*)"},
    {kGetSTEPModelList, "CLibraryInfo::GetSTEPModelList()"},
    {kIsFileEnabled, "CLibraryInfo::IsFileEnabled(CString const&)"},
    {kGetAddPart, "CLibraryInfo::GetAddPartToLibraryProc()"},
    {kSetAddPart, "CLibraryInfo::SetAddPartToLibraryProc(bool (*)(CPart*, bool, bool&, CPartBody*))"},
    {kAddPartSlot, "CLibraryInfo::m_AddPartToLibraryProc"},
    {"_ZN19CCompPackageLibraryC1Ev", "CCompPackageLibrary::CCompPackageLibrary()"},
    {"_ZN19CCompPackageLibrary4LoadEP7CDesign", "CCompPackageLibrary::Load(CDesign*)"},
    {"_ZNK15CCompPackageDef14FirstPrimitiveERP11PositionTag", "CCompPackageDef::FirstPrimitive(PositionTag*&) const"},
    {"_ZNK15CCompPackageDef13NextPrimitiveERP11PositionTag", "CCompPackageDef::NextPrimitive(PositionTag*&) const"},
    {"_Z17AddSymbolInstanceP7CDesignRK7CStringPK13CRuntimeClassS3_P11CDesignItem",
     "AddSymbolInstance(CDesign*, CString const&, CRuntimeClass const*, CString const&, CDesignItem*)"},
};

// The list keeps the place of the walk itself, so it is taken as non-const and two walks over one
// list would disturb each other. An empty name marks the end.
std::vector<std::string> Files(CLibraryList& list) {
    std::vector<std::string> files;
    for (CString file = list.First(); !file.IsEmpty(); file = list.Next()) files.push_back(file.str());
    return files;
}

TEST(HostLoad, TheLibraryLoadsByFileNameWithItsExports) {
    ASSERT_NE(Library(), nullptr) << GetLoadError().str();
    for (const ExportName& e : kExports) {
        // Checks the table against itself first: a mistyped mangled name shows up as a wrong
        // signature and not just as a missing export.
        EXPECT_EQ(Demangled(e.mangled), e.signature);
        EXPECT_NE(GetProcAddress(Library(), e.mangled), nullptr) << e.signature;
    }
    // Shows that an unknown name gives null, without which the checks in the loop would prove
    // nothing.
    EXPECT_EQ(GetProcAddress(Library(), "NoSuchEntry"), nullptr);
}

TEST(HostLoad, LibraryListsAndEnabledFilesThroughTheExports) {
    // These are static member functions, so a plain function pointer can call them and no object
    // is needed.
    auto getList = Export<CLibraryList* (*)(const CRuntimeClass*)>(kGetLibraryList);
    auto stepModels = Export<CLibraryList* (*)()>(kGetSTEPModelList);
    auto isEnabled = Export<bool (*)(const CString&)>(kIsFileEnabled);
    ASSERT_TRUE(getList && stepModels && isEnabled);

    // The host and the library share one class record per library class.
    CLibraryList* footprints = getList(RUNTIME_CLASS(CPcbSymbolLibrary));
    ASSERT_NE(footprints, nullptr);
    const std::string& libraries = HostStartUp::Libraries();
    // The list is sorted by name and not by creation, since b.pcl was written first. The disabled
    // off.pcl is left out, and so are notes.txt and frames.sdl with their other extensions.
    EXPECT_EQ(Files(*footprints), (std::vector<std::string>{libraries + "/A.PCL", libraries + "/b.pcl"}));
    EXPECT_FALSE(isEnabled(CString(libraries + "/off.pcl")));
    EXPECT_TRUE(isEnabled(CString(libraries + "/b.pcl")));
    // A class that is no library class has no list, and the result is null, not an empty list.
    EXPECT_EQ(getList(RUNTIME_CLASS(CTypedDocTemplate)), nullptr);

    CLibraryList* models = stepModels();
    ASSERT_NE(models, nullptr);
    // Passed by reference and moved on by both calls. With one folder in the settings, the second
    // call already returns an empty name.
    int pos = 0;
    EXPECT_EQ(models->FirstEnabledDir(pos).str(), HostStartUp::Models());
    EXPECT_EQ(models->NextEnabledDir(pos).str(), "");
    const std::string& folder = HostStartUp::Models();
    EXPECT_EQ(Files(*models), (std::vector<std::string>{folder + "/c.STEP", folder + "/r.stp"}));
}

// Sets the flag and returns true, so the test can see that both results come back through the
// hook. It ignores its pointers, so the call below may pass null for them.
bool HostAddPart(CPart*, bool, bool& flag, CPartBody*) {
    flag = true;
    return true;
}

TEST(HostLoad, TheHostInstallsTheAddPartHook) {
    using AddPart = bool (*)(CPart*, bool, bool&, CPartBody*);
    auto install = Export<void (*)(AddPart)>(kSetAddPart);
    auto fetch = Export<AddPart (*)()>(kGetAddPart);
    // The address of the library's own variable. Reading through it shows that install stores the
    // hook there.
    auto slot = Export<AddPart*>(kAddPartSlot);
    ASSERT_TRUE(install && fetch && slot);

    EXPECT_EQ(fetch(), nullptr);
    install(&HostAddPart);
    EXPECT_EQ(*slot, &HostAddPart);
    bool flag = false;
    ASSERT_NE(fetch(), nullptr);
    EXPECT_TRUE(fetch()(nullptr, false, flag, nullptr));
    EXPECT_TRUE(flag);
    // The hook lives in the library, which stays loaded, so it is taken out again to leave the
    // state as the test found it.
    install(nullptr);
    EXPECT_EQ(fetch(), nullptr);
}

// The Protel import places title sheets so: the schematic document-symbol
// library class, no library file, no owner.
TEST(HostLoad, AddSymbolInstanceAsTheProtelImportCallsIt) {
    using AddInstance =
        CSymbolInstance* (*)(CDesign*, const CString&, const CRuntimeClass*, const CString&, CDesignItem*);
    auto addInstance = Export<AddInstance>(
        "_Z17AddSymbolInstanceP7CDesignRK7CStringPK13CRuntimeClassS3_P11CDesignItem");
    ASSERT_TRUE(addInstance);
    CScmDesign design;
    // The library file name is empty, so the symbol is looked for in the libraries of the class
    // and found in frames.sdl. The name is given in lower case and still finds A4.
    CSymbolInstance* sheet = addInstance(&design, "a4", RUNTIME_CLASS(CScmDocSymbolLibrary), "", nullptr);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetSymbol()->GetName().str(), "A4");
    // No library holds A3, which gives null and not an exception.
    EXPECT_EQ(addInstance(&design, "A3", RUNTIME_CLASS(CScmDocSymbolLibrary), "", nullptr), nullptr);
}

} // namespace
