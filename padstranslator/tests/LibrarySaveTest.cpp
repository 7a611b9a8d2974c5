// What the reader built is saved as a host library that the host's own
// library reader opens with the same contents.

#include "padstranslator/import/PadsLibraryWriter.h"
#include "padstranslator/tests/ImportFixture.h"
#include "platform/corlow/LibraryFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(LibrarySave, SymbolLibrariesOpenWithTheSameSymbols) {
    // Both libraries are saved under the same name, so the second round also replaces a file that
    // already exists.
    for (const char* name : {"demo.d", "demo.c"}) {
        SCOPED_TRACE(name);
        auto run = ImportFile(TestData(name));
        ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
        const std::string saved = *TestSandbox::Folder() / "saved.psl";
        std::string error;
        ASSERT_TRUE(PadsLibraryWriter::SaveSymbols(run->Library(), saved, error)) << error;
        // The braces matter: with parentheses this line would declare a function taking a CString
        // and not an object.
        CSymbolLibraryFile file{CString(saved)};
        ASSERT_TRUE(file.OpenRead()) << file.GetErrorLocation().str() << ": " << file.GetErrorText().str();
        POSITION pos = nullptr;
        std::size_t index = 0;
        for (CString symbolName = file.FirstSymbolName(pos); !symbolName.IsEmpty();
             symbolName = file.NextSymbolName(pos), ++index) {
            // File and reader are matched by position, so the file must list its symbols in the
            // reader's order. If it holds more symbols than the reader, at() throws instead of
            // reading past the end.
            const CSymbol& want = *run->Library().Symbols().at(index);
            // Read hands over a symbol the caller must delete, hence the unique_ptr.
            std::unique_ptr<CSymbol> got(file.Read(symbolName));
            EXPECT_EQ(got->GetName(), want.GetName());
            EXPECT_EQ(got->GetOrigin(), want.GetOrigin());
            // The loop below uses the count of the symbol read back to index the pads of the
            // wanted one, so unequal counts must end the test here.
            ASSERT_EQ(got->CountPads(), want.CountPads());
            for (int i = 0; i < got->CountPads(); ++i) {
                EXPECT_EQ(got->GetPad(i)->GetPosition(), want.GetPad(i)->GetPosition());
                EXPECT_EQ(got->GetPad(i)->GetAngle().Value(), want.GetPad(i)->GetAngle().Value());
                // The reader can leave a pad without a style, and then there is no name to
                // compare.
                if (want.GetPad(i)->GetStyle()) {
                    EXPECT_EQ(got->GetPad(i)->GetStyle()->GetName(), want.GetPad(i)->GetStyle()->GetName());
                }
            }
            ASSERT_EQ(got->CountCoppers(), want.CountCoppers());
            for (int i = 0; i < got->CountCoppers(); ++i) {
                // Coppers are compared by number of segments and closedness, not by coordinates,
                // and texts below by their count alone.
                EXPECT_EQ(got->GetCopper(i)->GetShape().CountSegments(), want.GetCopper(i)->GetShape().CountSegments());
                EXPECT_EQ(got->GetCopper(i)->GetShape().IsClosed(), want.GetCopper(i)->GetShape().IsClosed());
            }
            EXPECT_EQ(got->CountTexts(), want.CountTexts());
        }
        // This catches a file with fewer symbols than the reader built, which the loop alone would
        // pass over.
        EXPECT_EQ(index, run->Library().Symbols().size());
    }
}

TEST(LibrarySave, ComponentLibraryOpensWithTheSameGates) {
    auto run = ImportFile(TestData("demo.p"));
    ASSERT_EQ(run->result, MerrowbyComplete) << run->Messages();
    const std::string saved = *TestSandbox::Folder() / "saved.cml";
    std::string error;
    ASSERT_TRUE(PadsLibraryWriter::SaveComponents(run->Library(), saved, error)) << error;
    CComponentLibrary file{CString(saved)};
    ASSERT_TRUE(file.OpenRead()) << file.GetErrorLocation().str() << ": " << file.GetErrorText().str();
    // The name alone reads the schematic component. The same name with a package, as further down,
    // reads the PCB component.
    std::unique_ptr<CScmComponent> nand(file.Read(CString("7400")));
    ASSERT_TRUE(nand);
    // The line break inside the description must survive saving as carriage return and line feed.
    EXPECT_EQ(nand->GetDescription(), "Quad NAND\r\nTTL");
    EXPECT_EQ(nand->CountGates(), 4);
    EXPECT_EQ(nand->GetGate(2).GetPinName(3), "Y");
    std::unique_ptr<CPcbComponent> so(file.Read(CString("7400"), CString("SO14")));
    ASSERT_TRUE(so);
    // Gates count from 0 and their pins from 1: gate 2 is the third NAND, and its pin 3, the
    // output Y, sits on pin 8 of the package.
    EXPECT_EQ(so->GetPin(2, 3)->GetPcbSymbolPin(), 8);
    // The signal pins follow as a gate of their own.
    ASSERT_EQ(so->CountGates(), 5);
    // Gates 0 to 3 are the NANDs, so the signal pins are found at index 4.
    EXPECT_EQ(so->GetPin(4, 1)->GetPcbSymbolPin(), 7);
    EXPECT_EQ(so->GetPin(4, 1)->GetNetName(), "GND");
    std::unique_ptr<CPcbComponent> reg(file.Read(CString("REG 5V"), CString("TO220")));
    ASSERT_TRUE(reg);
    // A gate pin that does not stand for one single package pin answers this marker in place of a
    // pin number.
    EXPECT_EQ(reg->GetPin(0, 3)->GetPcbSymbolPin(), CGatePin::kSeveralPins);
}

} // namespace
