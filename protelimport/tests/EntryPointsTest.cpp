#include "protelimport/tests/StandInReaders.h"

#include "protelimport/entry/EntryPoints.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/dovecrest/TransferPages.h"
#include "platform/mfc/CMap.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using standin::Log;

// Builds the same kind of handle that detection returns, so a test can use codes detection would
// not give. The function it is passed to takes ownership and frees it.
void* HandleOf(int code) {
    return new int(code);
}

class EntryPoints : public ::testing::Test {
protected:
    std::string File(const std::string& name, const std::string& text) {
        std::string path = m_folder / name;
        ScratchFolder::WriteFile(path, text);
        return path;
    }
    // The design is created and attached on the first call, so m_design is null until then; a test
    // that uses m_design directly has to call this first.
    CPcbDocument& Document() {
        if (!m_document.GetDesign()) {
            m_design = std::make_unique<CPcbDesign>();
            m_document.SetDesign(m_design.get());
        }
        return m_document;
    }
    ScratchFolder m_folder;
    CPcbDocument m_document;
    std::unique_ptr<CPcbDesign> m_design;
};

TEST_F(EntryPoints, OpenDesignReadsFreesAndNullsTheHandle) {
    standin::Registered readers{1};
    const std::string path = File("b.pcb", "CODE 1\ncomponent R1\ncomponent C2\n");
    CTypedDocTemplate* docTemplate = nullptr;
    void* handle = nullptr;
    ASSERT_TRUE(IsValidImportFile(CString(path), 0x4000, docTemplate, handle));
    EXPECT_EQ(OpenDesign(CString(path), &Document(), 0x4000, nullptr, handle), MerrowbyComplete);
    EXPECT_EQ(handle, nullptr);
    // The two component lines of the file have each become a component, so the reader ran to the
    // end.
    EXPECT_EQ(m_design->GetComponentCount(), 2);
    // A second call finds no handle and reads nothing.
    Log().clear();
    // The first call set the handle to null, so the same variable is now an empty one and the
    // result is MerrowbyNone.
    EXPECT_EQ(OpenDesign(CString(path), &Document(), 0x4000, nullptr, handle), MerrowbyNone);
    EXPECT_TRUE(Log().empty());
}

TEST_F(EntryPoints, BadHandlesReadNothingAndAreFreed) {
    standin::Registered readers{1, 2, 3, 4, 5, 6};
    const std::string path = File("b.pcb", "CODE 1 2 3 4 5 6\n");
    // All six readers are registered and the file names all six codes, so a refusal can come only
    // from the code in the handle. 0 and 7 lie just outside the range 1 to 6, -1 and 1000 far
    // outside it.
    for (int code : {0, 7, -1, 1000}) {
        Log().clear();
        void* handle = HandleOf(code);
        EXPECT_EQ(OpenDesign(CString(path), &Document(), 0x4000, nullptr, handle), MerrowbyNone) << code;
        EXPECT_EQ(handle, nullptr) << code;
        // The first call freed the previous handle, so Transfer needs a new one. Its design
        // pointer is valid because Document() in the call above has created the design.
        handle = HandleOf(code);
        EXPECT_EQ(Transfer(CString(path), m_design.get(), 0x4000, false, "x", nullptr, handle), MerrowbyNone);
        EXPECT_EQ(handle, nullptr) << code;
        EXPECT_TRUE(Log().empty()) << code;
    }
    void* none = nullptr;
    EXPECT_EQ(Transfer(CString(path), m_design.get(), 0x4000, false, "x", nullptr, none), MerrowbyNone);
}

TEST_F(EntryPoints, ACodeWithoutAReaderIsFreedToo) {
    standin::Registered readers{};
    // Code 2 is in range, but the registry is empty, so this takes a different way out than a bad
    // code and must free the handle all the same.
    void* handle = HandleOf(2);
    EXPECT_EQ(OpenDesign(CString(File("l.lib", "CODE 2\n")), nullptr, 0x4, nullptr, handle), MerrowbyNone);
    EXPECT_EQ(handle, nullptr);
}

TEST_F(EntryPoints, TemplateModeForTextSchematicTemplates) {
    standin::Registered readers{3, 4};
    struct Case {
        const char* file;
        int code;
        bool templateMode;
    };
    // Template mode needs both the .dot extension, in either case, and code 3: the same extension
    // with code 4, or code 3 with .sch, opens normally.
    const Case cases[] = {{"x.DOT", 3, true}, {"x.dot", 3, true}, {"x.sch", 3, false}, {"x.dot", 4, false}};
    for (const Case& c : cases) {
        Log().clear();
        void* handle = HandleOf(c.code);
        OpenDesign(CString(File(c.file, "CODE 3 4\n")), nullptr, 0x8000, nullptr, handle);
        // The entry must come first, ahead of any reading, and the emptiness test keeps front()
        // from being called on an empty log.
        const bool sawTemplate = !Log().empty() && Log().front() == "template " + std::to_string(c.code);
        EXPECT_EQ(sawTemplate, c.templateMode) << c.file << " code " << c.code;
    }
}

// A reader that records the layer map it was given.
CMapStringToString* g_seenLayerMap = nullptr;
class LayerMapReader : public standin::Reader {
public:
    using standin::Reader::Reader;
    // Nothing is read from the file; the override notes the pointer and reports success, so
    // Transfer returns MerrowbyComplete for each code in the loop.
    void ReadImport() override {
        g_seenLayerMap = m_LayerMap;
        m_Result = MerrowbyComplete;
    }
};
// A factory is a plain function pointer that gets only the template flag, so the code has to be
// fixed at compile time, one instance per code.
template <int Code>
CImport* MakeLayerMapReader(bool templateMode) {
    return new LayerMapReader(Code, templateMode);
}

TEST_F(EntryPoints, TransferPassesTheLayerMapToPcbLibraryAndNetlistReadersOnly) {
    // Slot 0 is empty so that a reader code can index the array directly.
    const CReaderTable::Factory factories[] = {nullptr,
                                               &MakeLayerMapReader<1>,
                                               &MakeLayerMapReader<2>,
                                               &MakeLayerMapReader<3>,
                                               &MakeLayerMapReader<4>,
                                               &MakeLayerMapReader<5>,
                                               &MakeLayerMapReader<6>};
    const std::string path = File("t.txt", "CODE 1 2 3 4 5 6\n");
    CMapStringToString layerMap;
    layerMap.SetAt("TopLayer", "Top");
    for (int code = 1; code <= 6; ++code) {
        // The registration lives for one pass of the loop, so just the reader under test is added
        // each time.
        ReaderRegistration registration(code, factories[code]);
        // Resetting the pointer keeps the map seen by the previous code from counting for this
        // one.
        g_seenLayerMap = nullptr;
        void* handle = HandleOf(code);
        EXPECT_EQ(Transfer(CString(path), Document().GetDesign(), 0x4000, false, "Board", &layerMap, handle),
                  MerrowbyComplete);
        EXPECT_EQ(handle, nullptr);
        // Comparing addresses shows that the caller's own map arrives, not a copy with equal
        // entries.
        const bool passed = g_seenLayerMap == &layerMap;
        EXPECT_EQ(passed, code == 1 || code == 2 || code == 5) << code;
    }
}

TEST_F(EntryPoints, ImportTakesNetlistsIntoPcbDocumentsOnly) {
    standin::Registered readers{5};
    const std::string path = File("n.net", "CODE 5\ncomponent U1\n");
    CScmDocument schematic;
    CScmDesign schematicDesign;
    schematic.SetDesign(&schematicDesign);
    Log().clear();
    // Each of the three refusals breaks one condition: a schematic document with the netlist mask,
    // a PCB document with mask 0x1, and no document at all. The log is checked before the accepted
    // call adds to it.
    EXPECT_EQ(Import(CString(path), &schematic, 0x8, nullptr), MerrowbyNone);
    EXPECT_EQ(Import(CString(path), &Document(), 0x1, nullptr), MerrowbyNone);
    EXPECT_EQ(Import(CString(path), nullptr, 0x8, nullptr), MerrowbyNone);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(Import(CString(path), &Document(), 0x8, nullptr), MerrowbyComplete);
    EXPECT_EQ(m_design->GetComponentCount(), 1);
}

TEST_F(EntryPoints, TransferWizardPagesByTypeAndKind) {
    struct Case {
        int pageType;
        UINT dataType;
        const CRuntimeClass* page; // null: no page
    };
    // The data type must match as a whole: page type 2 has a page for 0x4000, but 0x4 | 0x4000
    // gives none. A data type valid for one page type may also have no page under another, as
    // 0x4000 with type 1 shows.
    const Case cases[] = {
        {1, 0x1, RUNTIME_CLASS(CTransferPartLibraryPage)},
        {1, 0x4, RUNTIME_CLASS(CTransferPcbSymbolLibraryPage)},
        {1, 0x40, RUNTIME_CLASS(CTransferScmSymbolLibraryPage)},
        {0, 0x4000, RUNTIME_CLASS(CTransferPcbTechnologyPage)},
        {0, 0x8000, RUNTIME_CLASS(CTransferScmTechnologyPage)},
        {2, 0x4000, RUNTIME_CLASS(CTransferPcbDesignPage)},
        {2, 0x8000, RUNTIME_CLASS(CTransferScmDesignPage)},
        {3, 0x4000, RUNTIME_CLASS(CTransferPcbProfilePage)},
        {3, 0x8000, RUNTIME_CLASS(CTransferScmProfilePage)},
        {1, 0x4000, nullptr},
        {0, 0x1, nullptr},
        {2, 0x4 | 0x4000, nullptr},
        {-1, 0x4000, nullptr},
    };
    for (const Case& c : cases) {
        // The caller owns the returned page, and the unique_ptr frees it at the end of each pass.
        std::unique_ptr<CTransferPage> page(TransferWizardPage(c.pageType, c.dataType, "Design1"));
        if (!c.page) {
            EXPECT_EQ(page, nullptr) << c.pageType << " " << c.dataType;
            continue;
        }
        ASSERT_NE(page, nullptr) << c.pageType << " " << c.dataType;
        // Runtime class pointers are compared, so a page of a base or derived class would not
        // pass.
        EXPECT_EQ(page->GetRuntimeClass(), c.page);
        EXPECT_EQ(page->GetName(), "Design1");
        EXPECT_TRUE(page->GetReplace());
    }
    // Page type 4 has no pages at all.
    for (UINT bit = 1; bit != 0; bit <<= 1) EXPECT_EQ(TransferWizardPage(4, bit, "x"), nullptr) << bit;
}

} // namespace
