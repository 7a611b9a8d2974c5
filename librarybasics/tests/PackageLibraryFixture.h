#pragma once

#include "LibraryFixture.h"

#include "librarybasics/packages/CCompPackageLibrary.h"

// Package library tests: the outline trace goes to a cache folder of the
// test's own, and package library files are written below its folder.
class PackageLibrary : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        ::setenv("XDG_CACHE_HOME", Path("cache").c_str(), 1);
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
