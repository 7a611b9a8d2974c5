// Package libraries: reading large files, and loading twenty libraries
// followed by the lookup of two thousand components.

#include "librarybasics/libraries/CLibraryInfo.h"
#include "librarybasics/packages/CCompPackageLibrary.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/CTypedDocument.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

// A definition of about 600 bytes: a User body of a few primitives or a
// family with every field written.
std::string Definition(int i, std::mt19937& random) {
    // Every tenth name ends in a star: PKG0*, PKG10*. Those numbers are even, so the starred
    // definitions are always of the DIL kind below.
    std::string text = "NAME=PKG" + std::to_string(i) + (i % 10 == 0 ? "*" : "") + "\r\n";
    text += "ALIAS=ALT" + std::to_string(i) + "\r\n";
    // Odd numbers get a User body of five random boxes and a shape; even numbers get the fixed DIL
    // text and draw no random values.
    if (i % 2) {
        text += "STYLE=User\r\n";
        for (int p = 0; p < 5; ++p)
            text += "BOX=#" + std::to_string(random() % 0xFFFFFF) + ",-1.27,-0.635,0," + std::to_string(random() % 100) +
                    ".254,0.635," + std::to_string(1 + random() % 5) + ".5,body" + std::to_string(p) + "\r\n";
        text += "SHAPE=#32CD32,0,0.8,@@,4,-1,-1,0,1,-1,0,1,1,0,-1,1,0,-1,-1\r\n";
    } else {
        text += "STYLE=DIL\r\nHEIGHT=3.3\r\nINSIDE=0\r\nORIENT=H\r\nPINS=DIL,3.2\r\nPINOFFSET=0\r\n"
                "PINCOLOUR=240,240,240\r\nSTANDOFF=0.5\r\nSHAPEINSIDE=0\r\nCOLOUR=Charcoal\r\nMOUNTS=0\r\n"
                "MOUNTSTYLE=Post\r\nMOUNTCOLOUR=240,240,240\r\nMOUNTLENGTH=2\r\nMOUNTOFFSET=0\r\nTOPCLOSED=1\r\n"
                "TOPCOLOURED=0\r\nSTRIPED=1\r\nSTRIPEPIN1=1\r\nSTRIPE5BAND=0\r\nSTRIPECOLOUR=240,240,240\r\n"
                "ROUNDEDENDS=0\r\n";
    }
    return text + "\r\n///////////////////////////////////////////////////////////////////////////////\r\n\r\n";
}

struct Libraries {
    Libraries(int files, int definitions) {
        // The fixed seed gives the same files in every run, so times and sizes can be compared.
        std::mt19937 random(7);
        std::string folders = "Count=1\nDir0=" + m_folder / "libs" + "\n";
        for (int f = 0; f < files; ++f) {
            std::string text = "VER=3\r\n";
            // Definition i goes to file i % files, so 20 files of 10,000 definitions hold 500 each
            // and no number is repeated. As 20 is even, each of those files holds a single kind:
            // User in the odd files, DIL in the even ones.
            for (int i = f; i < definitions; i += files) text += Definition(i, random);
            ScratchFolder::WriteFile(m_folder / ("libs/lib" + std::to_string(f) + ".pkg"), text);
            // Sums the text of all library files; the settings file is not counted.
            m_bytes += static_cast<long>(text.size());
        }
        ScratchFolder::WriteFile(m_folder / "settings.ini", "[Libraries\\Directories]\n" + folders);
        CRegistry::SetStorePath(CString(m_folder / "settings.ini"));
        CTypedDocTemplate::Add(RUNTIME_CLASS(CPackageLibrary), "\n\n\nPackages\n.pkg");
        ::setenv("XDG_CACHE_HOME", (m_folder / "cache").c_str(), 1);
    }
    ScratchFolder m_folder;
    long m_bytes = 0;
};

void ReadTenThousandDefinitions(benchmark::State& state) {
    Libraries libraries(1, 10000);
    CString path(libraries.m_folder / "libs/lib0.pkg");
    for (auto _ : state) {
        // Each pass reads into an empty library, so definitions do not pile up from one pass to
        // the next.
        CCompPackageLibrary library;
        bool ok = library.Read(path);
        benchmark::DoNotOptimize(ok);
    }
    // Decimal megabytes, as the division is by 1e6.
    state.counters["MB"] = libraries.m_bytes / 1e6;
}
BENCHMARK(ReadTenThousandDefinitions)->Unit(benchmark::kMillisecond);

void LoadTwentyLibrariesAndLookUpTwoThousandComponents(benchmark::State& state) {
    Libraries libraries(20, 10000);
    std::mt19937 random(11);
    std::vector<std::string> footprints;
    // Every fourth name is an UNKNOWN one, 500 in all. The others are drawn from PKG0 to PKG11999,
    // while the files end at number 9999, so a draw such as PKG11000 names a package that was not
    // written.
    for (int i = 0; i < 2000; ++i)
        footprints.push_back(i % 4 == 0 ? "UNKNOWN" + std::to_string(i) : "PKG" + std::to_string(random() % 12000));
    for (auto _ : state) {
        CCompPackageLibrary library;
        // Loading happens in every pass, so the time reported covers the twenty files and all two
        // thousand lookups together.
        library.Load(nullptr);
        for (const std::string& footprint : footprints)
            benchmark::DoNotOptimize(library.GetPackageDefFor(CString(footprint), "U1", "", -1));
    }
}
BENCHMARK(LoadTwentyLibrariesAndLookUpTwoThousandComponents)->Unit(benchmark::kMillisecond);

} // namespace
