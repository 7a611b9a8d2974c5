// Host library files: components and symbols read, bad files refused with
// file and line.

#include "platform/corlow/LibraryFiles.h"
#include "platform/mfc/SystemError.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

namespace {

// R carries two packages that map its gate differently. 0805 puts pin 1 on pcbPin 1 and gives null
// for pin 2, while TH has one entry standing for pins 1 and 3 at once, with a negative pcbPin
// beside the list. J has a name alone, so gates, packages and description may all be left out.
const char* kComponents = R"({"componentLibrary": [
 {"name": "R", "reference": "R", "description": "Resistor",
  "gates": [{"symbol": "RES", "pins": ["1", "2"]}],
  "packages": [
   {"name": "0805", "symbol": "R0805", "attributes": [{"name": "Value", "value": "10k"}],
    "gates": [[{"number": "1", "pcbPin": 1}, null]]},
   {"name": "TH", "symbol": "AXIAL", "gates": [[{"number": "1,3", "pcbPin": -2, "pcbPins": ["1", "3"], "net": "GND"}]]}]},
 {"name": "J"}]}
)";

TEST(LibraryFiles, AComponentLibraryGivesComponentsAndPackages) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "lib.cml", kComponents);
    CComponentLibrary library(CString(folder / "lib.cml"));
    ASSERT_TRUE(library.OpenRead()) << library.GetErrorLocation().str() << ": " << library.GetErrorText().str();
    // The position is the cursor of the walk: FirstComponent sets it and NextComponent moves it
    // on. Names come in the order of the file, and an empty name marks the end.
    POSITION pos = nullptr;
    EXPECT_EQ(library.FirstComponent(pos).str(), "R");
    EXPECT_EQ(library.NextComponent(pos).str(), "J");
    EXPECT_TRUE(library.NextComponent(pos).IsEmpty());

    // The caller owns what Read returns, hence the unique_ptr. With a name alone Read gives the
    // schematic component; with a package name as well it gives the PCB component.
    std::unique_ptr<CScmComponent> r(library.Read("R"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetDefaultReference().str(), "R");
    EXPECT_EQ(r->GetDescription().str(), "Resistor");
    ASSERT_EQ(r->CountGates(), 1);
    // Gates count from 0 but pins count from 1, so pin 2 of gate 0 is the second entry of ["1",
    // "2"].
    EXPECT_EQ(r->GetGate(0).GetPinName(2).str(), "2");
    std::vector<CString> packages;
    library.GetPackages("R", packages);
    ASSERT_EQ(packages.size(), 2u);
    EXPECT_EQ(packages[1].str(), "TH");

    std::unique_ptr<CPcbComponent> smd(library.Read("R", "0805"));
    ASSERT_TRUE(smd);
    EXPECT_EQ(smd->GetSymbol().str(), "R0805");
    EXPECT_EQ(smd->CountAttributes(), 1);
    EXPECT_EQ(smd->GetGate(0).GetPin(1), 1);
    // The null in the gate's list keeps its place: pin 2 still exists and reports kNotOnFootprint,
    // so the pins after a null would not shift down.
    EXPECT_EQ(smd->GetGate(0).GetPin(2), CGatePin::kNotOnFootprint);
    std::unique_ptr<CPcbComponent> th(library.Read("R", "TH"));
    // This pointer is borrowed from th, so th must outlive it. The arguments are gate 0 and pin 1,
    // counted as above.
    const CGatePin* several = th->GetPin(0, 1);
    ASSERT_TRUE(several);
    EXPECT_TRUE(several->IsMultiplePins());
    // The pin list comes back as one text joined by commas, and not as the -2 of pcbPin.
    EXPECT_EQ(several->GetPcbSymbolPins().str(), "1,3");
    EXPECT_EQ(several->GetNetName().str(), "GND");
    // An unknown package of a known component and an unknown component both give null, not an
    // empty component.
    EXPECT_EQ(library.Read("R", "SOT"), nullptr);
    EXPECT_EQ(library.Read("X"), nullptr);
}

TEST(LibraryFiles, ASymbolLibraryGivesSymbolsWithTheirStyles) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "lib.psl", R"({"symbolLibrary": {
 "layers": [{"name": "Top", "type": 2}, {"name": "Silk", "type": 9, "definitionType": 2}],
 "textStyles": [{"name": "T", "height": 100, "width": 10}],
 "padStyles": [{"name": "P", "shape": 2, "size": 50, "second": 20, "hole": 10, "plated": true,
                "exceptions": [{"layer": "Top", "shape": 1, "size": 40}]}],
 "symbols": [{"name": "A", "origin": [5, 6],
   "pads": [{"number": 2, "position": [1, 2], "style": "P", "angle": 9000000,
             "labels": [{"kind": 64, "position": [3, 4], "alignment": 2}]}],
   "copper": [{"layer": "Silk", "outline": {"points": [[0, 0], [10, 0]], "closed": false}}],
   "texts": [{"text": "X", "position": [0, 0], "style": "T", "mirrored": true}]}]}}
)");
    CSymbolLibraryFile library(CString(folder / "lib.psl"));
    ASSERT_TRUE(library.OpenRead()) << library.GetErrorText().str();
    POSITION pos = nullptr;
    EXPECT_EQ(library.FirstSymbolName(pos).str(), "A");
    EXPECT_TRUE(library.NextSymbolName(pos).IsEmpty());
    // The symbol is read twice, and the first copy is destroyed at the end of its round. The
    // second read must still find the pad, its style and the layers, so a symbol must not take
    // them away from the library.
    for (int read = 0; read < 2; ++read) {
        std::unique_ptr<CSymbol> symbol(library.Read("A"));
        ASSERT_TRUE(symbol) << read;
        EXPECT_EQ(symbol->GetOrigin(), CPoint(5, 6));
        ASSERT_EQ(symbol->CountPads(), 1);
        const CFreePad& pad = *symbol->GetPad(0);
        EXPECT_EQ(pad.GetAngle().Value(), 9000000);
        EXPECT_EQ(pad.GetStyle()->GetException(0)->GetLayer()->GetName().str(), "Top");
        EXPECT_EQ(pad.FindValuePosition(64)->alignment, 2);
        // Silk has type 9, but its definitionType is 2, the number Top has as its type; copper on
        // it is expected to count as electrical.
        EXPECT_TRUE(symbol->GetCopper(0)->GetLayer()->IsElectrical());
        EXPECT_FALSE(symbol->GetCopper(0)->GetShape().IsClosed());
        EXPECT_TRUE(symbol->GetText(0)->IsMirrored());
    }
}

TEST(LibraryFiles, BadFilesAreRefusedWithFileAndLine) {
    const struct {
        const char* name;
        const char* text;
        int line;
        const char* reason;
    } cases[] = {
        {"unknown key", "{\"symbolLibrary\": {\n\"symbols\": [{\"name\": \"A\",\n \"size\": 1}]}}", 3, "unknown key \"size\""},
        {"unknown style", "{\"symbolLibrary\": {\"symbols\": [\n{\"name\": \"A\", \"pads\": [{\"position\": [0, 0], \"style\": \"Q\"}]}]}}", 2, "no style named \"Q\""},
        {"name twice", "{\"symbolLibrary\": {\"symbols\": [{\"name\": \"A\"},\n{\"name\": \"A\"}]}}", 2, "given twice"},
        {"not JSON", "{\"symbolLibrary\": \n[", 2, ""},
        {"empty name", "{\"symbolLibrary\": {\"layers\": [\n{\"name\": \"\", \"type\": 2}]}}", 2, "must not be empty"},
    };
    for (const auto& c : cases) {
        ScratchFolder folder;
        const std::string path = folder / "bad.ssl";
        ScratchFolder::WriteFile(path, c.text);
        CSymbolLibraryFile library{CString(path)};
        EXPECT_FALSE(library.OpenRead()) << c.name;
        EXPECT_EQ(library.GetErrorLocation().str(), path + ":" + std::to_string(c.line)) << c.name;
        EXPECT_NE(library.GetErrorText().Find(c.reason), -1) << c.name << ": " << library.GetErrorText().str();
        // A refused file must leave the library closed, not open with the part read before the
        // error.
        EXPECT_FALSE(library.IsOpen());
    }
}

TEST(LibraryFiles, AMissingFileGivesTheSystemsFileNotFound) {
    ScratchFolder folder;
    CComponentLibrary library(CString(folder / "none.cml"));
    EXPECT_FALSE(library.OpenRead());
    // The code is kept in the library object and also left as the thread's last error.
    // GetLastError is read straight after, since later system calls may overwrite it.
    EXPECT_EQ(library.GetSystemError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    // Nothing was read, so the location is the bare path without a line number.
    EXPECT_EQ(library.GetErrorLocation().str(), folder / "none.cml");
}

} // namespace
