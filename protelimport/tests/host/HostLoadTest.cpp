// A host program in small: it loads the Protel import plug-in by its file
// name, finds its entry points by their plain names and calls them, without
// linking it.

#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/dovecrest/CSectionImport.h"
#include "platform/dovecrest/MerrowbyResult.h"
#include "platform/dovecrest/TransferPages.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CMap.h"
#include "platform/mfc/StringTable.h"
#include "platform/testing/HostLibrary.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CTypedDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A forward declaration is enough here, since the signatures below only pass pointers to the
// class.
class CReportFile;

namespace {

// The local static loads the plug-in on the first call and hands the same handle to later callers.
// A failed load is kept as null and not tried again, so a test has to check the result before
// using it.
HINSTANCE Library() {
    static HINSTANCE library = LoadLibrary(QUILLSBY_LIBRARY);
    return library;
}

template <typename Function>
Function Export(const char* name) {
    return ExportOf<Function>(Library(), name);
}

using IsValidImportFileFn = bool (*)(const CString&, UINT, CTypedDocTemplate*&, void*&);
using OpenDesignFn = MerrowbyResult (*)(const CString&, CDesignDocument*, UINT, CReportFile*, void*&);
using TransferFn = MerrowbyResult (*)(const CString&, CDesign*, UINT, bool, const CString&, CMapStringToString*,
                                      void*&);
using ImportFn = MerrowbyResult (*)(const CString&, CObject*, UINT, CReportFile*);
using TransferWizardPageFn = CTransferPage* (*)(int, UINT, const CString&);
using Factory = CImport* (*)(bool);
using RegisterFn = Factory (*)(int, Factory);

// The mangled spelling encodes the parameter types, so a change to the signature of Register needs
// a new string here and a matching RegisterFn.
constexpr const char* kRegister = "_ZN12CReaderTable8RegisterEiPFP7CImportbE";

// A reader of the host's own that takes files beginning with "HOST".
class HostReader : public CSectionImport {
public:
    bool IsMyFile(const CString& path, UINT, CTypedDocTemplate*& docTemplate, void*&, bool) override {
        // A refusal is an exception rather than a false answer. The short circuit matters: the
        // first line is fetched only after a successful open, and its text compared only after a
        // successful fetch.
        CImportReader* reader = CreateReader();
        if (!reader->Open(path) || !reader->FirstLine() || reader->GetLine() != "HOST") CFileException::ThrowErrno(5, path);
        docTemplate = CTypedDocTemplate::Find(RUNTIME_CLASS(CPcbDocument));
        return true;
    }
    void ReadImport() override {
        // The single component is what the test counts later to tell whether a read took place.
        m_Design->NewComponent("J1");
        m_Result = MerrowbyComplete;
    }
};

CImport* MakeHostReader(bool) {
    return new HostReader;
}

TEST(HostLoad, ThePlugInLoadsByFileNameWithItsEntryPoints) {
    ASSERT_NE(Library(), nullptr) << GetLoadError().str();
    for (const char* name : {"IsValidImportFile", "OpenDesign", "Transfer", "Import", "TransferWizardPage"})
        EXPECT_NE(GetProcAddress(Library(), name), nullptr) << name;
    // Demangling shows that the string stands for the signature which RegisterFn assumes; the cast
    // in Export cannot check this.
    EXPECT_EQ(Demangled(kRegister), "CReaderTable::Register(int, CImport* (*)(bool))");
    EXPECT_NE(GetProcAddress(Library(), kRegister), nullptr);
    // Only what the plug-in marks is exported.
    EXPECT_EQ(GetProcAddress(Library(), "_ZN12_GLOBAL__N_110FreeHandleERPv"), nullptr);
}

TEST(HostLoad, TheStringTableIsThereWhileTheLibraryIsLoaded) {
    ASSERT_NE(Library(), nullptr);
    // No library handle is passed: the lookup depends on the plug-in having been loaded by the
    // assertion above.
    EXPECT_EQ(LoadStringResource(21600), "Altium Designer/Protel Pcb Design");
    EXPECT_EQ(LoadStringResource(21688),
              "There is already a Part Type \"%1\" with pin count %2!d! not %3!d! renamed as \"%4\".");
}

TEST(HostLoad, DetectAndOpenThroughTheEntryPoints) {
    auto isValid = Export<IsValidImportFileFn>("IsValidImportFile");
    auto openDesign = Export<OpenDesignFn>("OpenDesign");
    auto transfer = Export<TransferFn>("Transfer");
    auto import = Export<ImportFn>("Import");
    auto registerReader = Export<RegisterFn>(kRegister);
    // The check comes before the first call because calling through a null function pointer is
    // undefined behaviour.
    ASSERT_TRUE(isValid && openDesign && transfer && import && registerReader);

    ScratchFolder folder;
    const std::string path = folder / "board.txt";
    ScratchFolder::WriteFile(path, "HOST\r\n");
    // IsMyFile looks this template up by the document class, so it has to be added before
    // detection for docTemplate to equal pcb.
    CTypedDocTemplate* pcb = CTypedDocTemplate::Add(RUNTIME_CLASS(CPcbDocument), "\nPCB\n");

    CTypedDocTemplate* docTemplate = nullptr;
    void* handle = nullptr;
    EXPECT_FALSE(isValid(CString(path), 0x4000, docTemplate, handle)) << "no reader for the file yet";
    EXPECT_EQ(handle, nullptr);

    // Register hands back the factory it replaces. It is kept for the end of the test, because the
    // library and its table stay loaded for the other tests.
    Factory previous = registerReader(1, &MakeHostReader);
    ASSERT_TRUE(isValid(CString(path), 0x4000, docTemplate, handle));
    EXPECT_EQ(docTemplate, pcb);
    ASSERT_NE(handle, nullptr);
    // The handle points to an int holding the code of the reader that accepted the file, here the
    // 1 registered above.
    EXPECT_EQ(*static_cast<int*>(handle), 1);

    CPcbDocument document;
    CPcbDesign design;
    document.SetDesign(&design);
    // Opening uses up the handle: it comes back null, and the host reader has added J1, which
    // makes the count 1.
    EXPECT_EQ(openDesign(CString(path), &document, 0x4000, nullptr, handle), MerrowbyComplete);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(design.GetComponentCount(), 1);
    // With the handle now null, neither a second open nor a transfer reads anything, so both give
    // MerrowbyNone and the count stays 1.
    EXPECT_EQ(openDesign(CString(path), &document, 0x4000, nullptr, handle), MerrowbyNone);
    EXPECT_EQ(transfer(CString(path), &design, 0x4000, false, "x", nullptr, handle), MerrowbyNone);
    EXPECT_EQ(design.GetComponentCount(), 1);
    EXPECT_EQ(import(CString(path), &document, 0x8, nullptr), MerrowbyNone) << "no netlist reader";
    // Puts the earlier factory back so that the host reader does not take files in later tests.
    registerReader(1, previous);
}

TEST(HostLoad, WizardPagesComeFromThePlugIn) {
    auto page = Export<TransferWizardPageFn>("TransferWizardPage");
    ASSERT_NE(page, nullptr);
    // The caller owns the returned page, hence the unique_ptr.
    std::unique_ptr<CTransferPage> design(page(2, 0x8000, "Sheet"));
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->GetRuntimeClass(), RUNTIME_CLASS(CTransferScmDesignPage));
    EXPECT_EQ(page(1, 0x4000, "x"), nullptr);
}

} // namespace
