// A host program in small: it loads the design basics library by its file
// name, finds its exports by name and calls them, without linking it.

#include "platform/corlow/CShape.h"
#include "platform/corlow/CWorkspace.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/mfc/StringTable.h"
#include "platform/mfc/Win32.h"
#include "platform/testing/HostLibrary.h"
#include "platform/testing/TestSandbox.h"
#include "platform/wistram/CRegistry.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace {

// The host's settings exist before the library is loaded: the file types are
// read from them on first use.
class HostStartUp : public ::testing::Environment {
public:
    // Googletest runs this before the first test, and the library is first loaded from inside a
    // test, so the settings are in place in time.
    void SetUp() override {
        ScratchFolder::WriteFile(m_folder / "settings.ini", "[File Types]\r\nSTEPIn=.step;.stp\r\n");
        CRegistry::SetStorePath(CString(m_folder / "settings.ini"));
    }

private:
    // Googletest owns the environment object, so the folder lives as long as the tests that read
    // the settings from it.
    ScratchFolder m_folder;
};

// The variable exists for its initialiser, which registers the environment before the tests are
// started.
const auto* const kStartUp = ::testing::AddGlobalTestEnvironment(new HostStartUp);

// Loaded on the first call and not freed here, so it stays in the process from then on. A failed
// load is kept as null and not tried again.
HINSTANCE Library() {
    static HINSTANCE library = LoadLibrary(FENMARCH_LIBRARY);
    return library;
}

// Works for data as well as functions: for an exported variable, Function is a pointer type and
// the result is the address of the library's own variable.
template <typename Function>
Function Export(const char* name) {
    return ExportOf<Function>(Library(), name);
}

// The exports this host calls, by the names the linker gives them.
const ExportName kExports[] = {
    {"_Z21ImportDesignDataTypesv", "ImportDesignDataTypes()"},
    {"_Z17GetDataTypeStringj", "GetDataTypeString(unsigned int)"},
    {"_Z13GetDataTypeIdRK7CString", "GetDataTypeId(CString const&)"},
    {"_Z23GetDataTypeRuntimeClassj", "GetDataTypeRuntimeClass(unsigned int)"},
    {"_ZN10CFileTypes12GetExtensionEi", "CFileTypes::GetExtension(int)"},
    {"_ZN10CFileTypes15GetFilterStringEi", "CFileTypes::GetFilterString(int)"},
    {"_ZN12CAshbourneOp13InitFunctionsEPFvvE", "CAshbourneOp::InitFunctions(void (*)())"},
    {"_ZN12CAshbourneOp24SetPreashbourneCallbacksEv", "CAshbourneOp::SetPreashbourneCallbacks()"},
    {"_ZN12CAshbourneOp33m_SetPreashbourneCallbacksFuncPtrE", "CAshbourneOp::m_SetPreashbourneCallbacksFuncPtr"},
    {"_ZN5CIOop22CreateNewDocumentBlindEP17CTypedDocTemplateRK7CStringS4_S4_P12COleDocument",
     "CIOop::CreateNewDocumentBlind(CTypedDocTemplate*, CString const&, CString const&, CString const&, COleDocument*)"},
    {"_ZN11CReportFileC1EP7CDesignjj", "CReportFile::CReportFile(CDesign*, unsigned int, unsigned int)"},
    // The outline kernel.
    {"_ZN10CShapeInfo19AllocateShapeInfoWsEv", "CShapeInfo::AllocateShapeInfoWs()"},
    {"_ZN10CShapeInfo15FreeShapeInfoWsEv", "CShapeInfo::FreeShapeInfoWs()"},
    {"_ZN10CShapeInfo15CreateShapeInfoEP6CShape", "CShapeInfo::CreateShapeInfo(CShape*)"},
    {"_ZN10CShapeInfo8m_InfoWsE", "CShapeInfo::m_InfoWs"},
    {"_ZN10CShapeInfo10m_RefCountE", "CShapeInfo::m_RefCount"},
    {"_ZN10CShapeInfo8m_NextIdE", "CShapeInfo::m_NextId"},
    {"_ZN13CComplexShapeC1Ev", "CComplexShape::CComplexShape()"},
    {"_ZN13CComplexShapeC1ERK14CBoundaryShape", "CComplexShape::CComplexShape(CBoundaryShape const&)"},
    {"_ZN13CComplexShapeD1Ev", "CComplexShape::~CComplexShape()"},
    {"_ZN13CComplexShape11AddBoundaryERK14CBoundaryShape", "CComplexShape::AddBoundary(CBoundaryShape const&)"},
    {"_ZN13CComplexShape8AddShapeERK6CShape", "CComplexShape::AddShape(CShape const&)"},
    {"_ZN13CComplexShape14DeleteBoundaryEP11PositionTag", "CComplexShape::DeleteBoundary(PositionTag*)"},
    {"_ZN10CShapeTree7FlattenEv", "CShapeTree::Flatten()"},
    {"_ZN7CVertex3AddERPS_R11CVertexListbbP6CShapeP11PositionTagRK6CPointb",
     "CVertex::Add(CVertex*&, CVertexList&, bool, bool, CShape*, PositionTag*, CPoint const&, bool)"},
    {"_ZN7CVertex9NormaliseER11CVertexListb", "CVertex::Normalise(CVertexList&, bool)"},
    {"_ZN7CVertex15VertexToleranceE", "CVertex::VertexTolerance"},
    // Design helpers.
    {"_Z14GetColourBandsP10CComponentR6CArrayIjjEjb", "GetColourBands(CComponent*, CArray<unsigned int, unsigned int>&, unsigned int, bool)"},
    {"_Z15IsCommonVariantPK7CDesignPK11CDesignItemS4_", "IsCommonVariant(CDesign const*, CDesignItem const*, CDesignItem const*)"},
    {"_Z20GetVariantAssocPartsP7CDesignP8CVariantR5CListI10CAssocPartRS4_E",
     "GetVariantAssocParts(CDesign*, CVariant*, CList<CAssocPart, CAssocPart&>&)"},
    {"_Z16FindStarPointPadP16CTypedSortedListIPvEP4CNetP6CLayerRK6CPoint",
     "FindStarPointPad(CTypedSortedList<void*>*, CNet*, CLayer*, CPoint const&)"},
    {"_Z18SetSymInstBinScopeP15CSymbolInstance", "SetSymInstBinScope(CSymbolInstance*)"},
    // The bridges go by their plain names.
    {"DunsmereEntryAll", ""},
    {"VelbrookEntryAllNets", ""},
    {"OskerbyEntrySketchRoute", ""},
};

TEST(HostLoad, TheLibraryLoadsByFileNameWithItsExports) {
    ASSERT_NE(Library(), nullptr) << GetLoadError().str();
    for (const ExportName& e : kExports) {
        // Guards the table itself: a mistyped mangled name gives another signature here. The plain
        // bridge names are not mangled, so their expected signature is empty.
        EXPECT_EQ(Demangled(e.mangled), e.signature);
        EXPECT_NE(GetProcAddress(Library(), e.mangled), nullptr) << e.signature;
    }
    // What the library keeps to itself stays hidden.
    EXPECT_EQ(GetProcAddress(Library(), "_ZN11report_text10EscapeHtmlESt17basic_string_viewIcSt11char_traitsIcEE"), nullptr);
    // A name that does not exist gives null and leaves a load error, which the next line looks
    // for.
    EXPECT_EQ(GetProcAddress(Library(), "NoSuchEntry"), nullptr);
    EXPECT_FALSE(GetLoadError().IsEmpty());
}

TEST(HostLoad, DataAndFileTypesThroughTheExports) {
    // The lookup goes by name alone and cannot check a type, so each pointer type here must agree
    // with the signature listed in kExports; a mismatch would compile and fail in the call.
    auto importTypes = Export<UINT (*)()>("_Z21ImportDesignDataTypesv");
    auto typeString = Export<CString (*)(UINT)>("_Z17GetDataTypeStringj");
    auto typeId = Export<UINT (*)(const CString&)>("_Z13GetDataTypeIdRK7CString");
    auto typeClass = Export<CRuntimeClass* (*)(UINT)>("_Z23GetDataTypeRuntimeClassj");
    auto extension = Export<CString (*)(int)>("_ZN10CFileTypes12GetExtensionEi");
    auto filter = Export<CString (*)(int)>("_ZN10CFileTypes15GetFilterStringEi");
    ASSERT_TRUE(importTypes && typeString && typeId && typeClass && extension && filter);

    EXPECT_EQ(importTypes(), 0x13800008u);
    EXPECT_EQ(typeString(0xC000).str(), "PcbAscii,ScmAscii");
    // Names are read in either order and without regard to case: the two bits 0x8000 and 0x4000
    // make 0xC000, although the text above lists PcbAscii first.
    EXPECT_EQ(typeId("scmascii,PcbAscii"), 0xC000u);
    // The host and the library share one class record per document class.
    EXPECT_EQ(typeClass(0x4000), RUNTIME_CLASS(CPcbDocument));
    // The first of the two extensions in the STEPIn line that the start-up wrote.
    EXPECT_EQ(extension(30).str(), ".step");
    // The form that a file dialog takes: pairs of description and pattern split by bars, with a
    // double bar at the end.
    EXPECT_EQ(filter(22).str(), "IGES Output Files (*.igs)|*.igs|All Files (*.*)|*.*||");
}

// The hook is a plain function pointer and cannot carry state, so its count is global.
int g_previewCalls = 0;
void HostPreview() {
    ++g_previewCalls;
}

TEST(HostLoad, TheHostInstallsItsHooks) {
    using Installer = void (*)(void (*)());
    auto install = Export<Installer>("_ZN12CAshbourneOp13InitFunctionsEPFvvE");
    auto call = Export<void (*)()>("_ZN12CAshbourneOp24SetPreashbourneCallbacksEv");
    // An exported variable that holds a function pointer, hence the second level of indirection:
    // reading *slot shows what the library has stored.
    auto slot = Export<void (**)()>("_ZN12CAshbourneOp33m_SetPreashbourneCallbacksFuncPtrE");
    ASSERT_TRUE(install && call && slot);

    MessageCapture messages;
    install(&HostPreview);
    EXPECT_EQ(*slot, &HostPreview);
    call();
    EXPECT_EQ(g_previewCalls, 1);
    EXPECT_TRUE(messages.Texts().empty());

    // Null takes the hook out again. The call must then report the missing function and leave the
    // count at 1 instead of jumping through a null pointer.
    install(nullptr);
    call();
    EXPECT_EQ(g_previewCalls, 1);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"Error: 3D View function 'SetPreashbourneCallbacksFuncPtr' undefined"});
}

// What the STEP plug-in does around a merge: takes the shape-info slot,
// marks a cut-out's record not positive, and gives the slot back with its
// own copy of the release rule on the exported counters.
TEST(HostLoad, ShapeInfoStaticsAreSharedData) {
    auto allocate = Export<void (*)()>("_ZN10CShapeInfo19AllocateShapeInfoWsEv");
    auto create = Export<void* (*)(CShape*)>("_ZN10CShapeInfo15CreateShapeInfoEP6CShape");
    auto infoWs = Export<int*>("_ZN10CShapeInfo8m_InfoWsE");
    auto refCount = Export<int*>("_ZN10CShapeInfo10m_RefCountE");
    ASSERT_TRUE(allocate && create && infoWs && refCount);

    // A value of -1 means that no workspace slot is taken, so the test needs a process in which
    // nothing holds one yet.
    EXPECT_EQ(*infoWs, -1);
    allocate();
    ASSERT_GE(*infoWs, 0);
    EXPECT_EQ(*refCount, 1);
    CShape cutout(CBox(0, 0, 10, 10));
    // The record comes back untyped, and the host uses just its first byte, as a bool. That
    // position is part of what the two sides agree on.
    auto* record = static_cast<bool*>(create(&cutout));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record[0]); // the positive flag comes first
    record[0] = false;
    // The shape's workspace holds the address of the record under the slot number, which is how a
    // later step finds it again from the shape.
    EXPECT_EQ(cutout.Workspace().GetValue(*infoWs), reinterpret_cast<INT_PTR>(record));

    // Kept aside because the shared variable goes back to -1 below, while the check after it still
    // needs the old number.
    const int slot = *infoWs;
    // The count went to 1 with the allocation, so this takes it to 0 and frees the slot. With
    // another user left, both the slot and its number would have to stay.
    if (--*refCount == 0) {
        CWorkspace::Free(*infoWs);
        *infoWs = -1;
    }
    // Freeing the slot also takes the value away from a shape that still exists.
    EXPECT_FALSE(cutout.Workspace().HasValue(slot));
    EXPECT_EQ(*infoWs, -1);
}

TEST(HostLoad, UnloadingTakesTheStringTableAlong) {
    // Takes a reference of this test's own, so that the matching FreeLibrary does not pull the
    // library from under the handle that Library() keeps.
    HINSTANCE own = LoadLibrary(FENMARCH_LIBRARY);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(LoadStringResource(17203).str(), "Report Files");
    FreeLibrary(own);
    // Only when nothing else in this process holds the library is it gone.
    if (!::dlopen(FENMARCH_LIBRARY, RTLD_NOW | RTLD_NOLOAD)) {
        // Not reached once Library() has loaded the library in this process. RTLD_NOLOAD only asks
        // whether it is present and never loads it, so asking does not spoil the check.
        EXPECT_EQ(LoadStringResource(17203).str(), "");
    }
}

} // namespace
