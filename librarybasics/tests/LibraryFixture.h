/*
 * Gives library tests a private environment: a settings file, registered document templates and a
 * scratch folder. SetUp points the global registry and template list at these and TearDown puts
 * them back, so tests do not see each other's state. A test usually makes files with Touch or
 * Folder, lists their folders with StoreFolders and then queries CLibraryInfo.
 */
#pragma once

#include "librarybasics/libraries/CLibraryInfo.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/corlow/Libraries.h"
#include "platform/testing/TestSandbox.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/CTypedDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Each test gets a settings file of its own, the host's document templates
// and a scratch folder for library trees.
class LibraryFixture : public ::testing::Test {
protected:
    struct Template {
        const CRuntimeClass* documentClass;
        const char* extension;
        const char* filterName;
    };
    // The extensions the host registers in these tests.
    static std::vector<Template> Templates() {
        return {
            {RUNTIME_CLASS(CPartLibrary), ".plb", "Part Libraries (*.plb)"},
            {RUNTIME_CLASS(CPcbSymbolLibrary), ".psl", "PCB Symbol Libraries (*.psl)"},
            {RUNTIME_CLASS(CScmSymbolLibrary), ".ssl", "Schematic Symbol Libraries (*.ssl)"},
            {RUNTIME_CLASS(CPcbDocSymbolLibrary), ".pdl", "PCB Document Symbol Libraries (*.pdl)"},
            {RUNTIME_CLASS(CScmDocSymbolLibrary), ".sdl", "Schematic Document Symbol Libraries (*.sdl)"},
            {RUNTIME_CLASS(CPackageLibrary), ".pkl", "Package Libraries (*.pkl)"},
            {RUNTIME_CLASS(CPcbTechDocument), ".ptf", "PCB Technology Files (*.ptf)"},
            {RUNTIME_CLASS(CScmTechDocument), ".stf", "Schematic Technology Files (*.stf)"},
            {RUNTIME_CLASS(CPartTechDocument), ".ttf", "Part Technology Files (*.ttf)"},
            {RUNTIME_CLASS(CPcbProfileDocument), ".ppf", "PCB Profiles (*.ppf)"},
            {RUNTIME_CLASS(CScmProfileDocument), ".spf", "Schematic Profiles (*.spf)"},
            {RUNTIME_CLASS(CPanelProfileDocument), ".npf", "Panel Profiles (*.npf)"},
            {RUNTIME_CLASS(CScmBlockDocument), ".sbk", "Schematic Blocks (*.sbk)"},
        };
    }

    void SetUp() override {
        CRegistry::SetStorePath(CString(m_folder / "settings.ini"));
        // The string is a list of fields parted by line breaks. Three are left empty, the filter
        // name is the fourth and the extension the fifth, as in "Part Libraries (*.plb)" followed
        // by ".plb".
        for (const Template& t : Templates())
            CTypedDocTemplate::Add(t.documentClass, CString("\n\n\n") + t.filterName + "\n" + t.extension);
    }
    // Templates and store path are global, so both are reset; the path returns to the sandbox's
    // shared file.
    void TearDown() override {
        CTypedDocTemplate::RemoveAll();
        CRegistry::SetStorePath(CString(*TestSandbox::Folder() / "settings.ini"));
    }

    // A file below the scratch folder, made with its folders; its full path.
    std::string Touch(const std::string& relative) {
        std::string path = m_folder / relative;
        ScratchFolder::WriteFile(path, "");
        return path;
    }
    std::string Folder(const std::string& relative) {
        std::string path = m_folder / relative;
        std::filesystem::create_directories(path);
        return path;
    }
    // Builds the path without creating anything, which suits files meant to be missing.
    std::string Path(const std::string& relative) const { return m_folder / relative; }

    // Stores the folders of a list section, all enabled.
    static void StoreFolders(const CString& section, const std::vector<std::string>& folders) {
        CAppRegistry registry(section);
        // Clears the section first, or entries of an earlier, longer list would remain.
        registry.DeleteKey();
        for (std::size_t i = 0; i < folders.size(); ++i)
            registry.SetValue(CString::Formatted("Dir%d", static_cast<int>(i)), CString(folders[i]));
        // Two folders give Dir0, Dir1 and a count of 2; an empty vector gives a count of 0.
        registry.SetValue("Count", static_cast<int>(folders.size()));
    }

    // A null list gives no files, and the walk ends at the first empty name.
    static std::vector<std::string> Files(CAutoFileList* list) {
        std::vector<std::string> files;
        if (!list) return files;
        for (CString file = list->First(); !file.IsEmpty(); file = list->Next()) files.push_back(file.str());
        return files;
    }

    ScratchFolder m_folder;
};

// Sets an environment variable while it lives.
class ScopedVariable {
public:
    // The last argument makes setenv replace a value that is already set.
    ScopedVariable(const char* name, const std::string& value) : m_name(name) { ::setenv(name, value.c_str(), 1); }
    ~ScopedVariable() { ::unsetenv(m_name); }
    // A copy would unset the variable while the other object still relied on it.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the text must outlive the object, as a literal does.
    const char* m_name;
};
