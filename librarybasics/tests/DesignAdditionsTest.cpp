// Adding components, document symbols and their instances to designs from
// fixture libraries, and undoing what was loaded when that fails.

#include "LibraryUseFixture.h"

#include "librarybasics/libraries/DesignAdditions.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/DesignDocuments.h"

namespace {

// Writes small libraries of parts, footprints, gate symbols and document symbols into two folders,
// so that each test can add items by name and compare what the design then holds.
class DesignAdditions : public LibraryUseFixture {
protected:
    void SetUp() override {
        LibraryUseFixture::SetUp();
        Json gates3 = Json::array({{{"symbol", "NAND"}}, {{"symbol", "NAND"}}, {{"symbol", "NAND"}}});
        // PLAIN has neither stem nor gates. RES brings an associated part. 7400 has four NAND
        // gates and a POWER gate, in representations of five, two, three and again three gates.
        // GHOST names a footprint and a gate symbol that these libraries don't hold.
        Library("libs/a/parts.plb", "parts",
                {Json{{"name", "PLAIN"}, {"version", 1}},
                 Json{{"name", "RES"}, {"nameStem", "R"}, {"defaultFootprint", "0805"},
                      {"gates", {{{"symbol", "RESISTOR"}}}},
                      {"assocParts", {{{"name", "GLUE"}, {"quantity", 1}, {"minQuantity", 0}}}}},
                 Json{{"name", "7400"},
                      {"nameStem", "U"},
                      {"defaultFootprint", "DIP14"},
                      {"gates", {{{"symbol", "NAND"}}, {{"symbol", "NAND"}}, {{"symbol", "NAND"}},
                                 {{"symbol", "NAND"}}, {{"symbol", "POWER"}}}},
                      {"reps", {{{"name", "all"}, {"gates", {0, 1, 2, 3, 4}}},
                                {{"name", "two"}, {"gates", {0, 4}}},
                                {{"name", "three"}, {"gates", {0, 1, 4}}},
                                {{"name", "threeToo"}, {"gates", {1, 2, 3}}}}},
                      {"attributes", {{"SPICE Gates", "\tNAND\n<SPICE Device>X\n<SPICE Model>N7400\n\tPOWER"}}}},
                 Json{{"name", "SCMONLY"}, {"scmOnly", true}, {"defaultFootprint", "DIP14"},
                      {"gates", {{{"symbol", "NAND"}}}}},
                 Json{{"name", "GHOST"}, {"defaultFootprint", "NOWHERE"}, {"gates", {{{"symbol", "MISSING"}}}}}});
        // 0805 needs a STENCIL of its own, which shows whether a footprint's associated parts are
        // counted besides those of the part.
        Library("libs/a/foot.psl", "pcb-symbols",
                {Json{{"name", "0805"}, {"pads", {"1", "2"}},
                      {"assocParts", {{{"name", "STENCIL"}, {"quantity", 1}, {"minQuantity", 0}}}}},
                 Json{{"name", "DIP14"}, {"pads", Json::array()}}});
        // NAND carries the attribute Family, which is new to a fresh design and so gives a warning
        // when the symbol is loaded.
        Library("libs/a/gates.ssl", "scm-symbols",
                {Json{{"name", "NAND"}, {"pads", {"A", "B", "Y"}}, {"attributes", {{"Family", "TTL"}}}},
                 Json{{"name", "POWER"}, {"pads", {"VCC", "GND"}}}, Json{{"name", "RESISTOR"}, {"pads", {"1", "2"}}}});
        Library("libs/a/frames.sdl", "scm-doc-symbols",
                {Json{{"name", "A4"}, {"attributes", {{"Title", ""}}}}, Json{{"name", "LOGO"}}});
        Library("libs/b/other.sdl", "scm-doc-symbols", {Json{{"name", "A3"}}});
    }

    static int Instances(const CComponent* component) {
        int n = 0;
        POSITION pos;
        for (auto* i = component->FirstSymbolInstance(pos); i; i = component->NextSymbolInstance(pos)) ++n;
        return n;
    }
    // Lists the entries in the design's own order, each followed by a space, so expected texts end
    // in a space.
    static std::string AssocTotals(const CDesign& design) {
        std::string text;
        POSITION pos;
        for (CAssocPart* e = design.FirstAssocPart(pos); e; e = design.NextAssocPart(pos))
            text += e->GetPartName().str() + "=" + std::to_string(e->GetQuantity()) + " ";
        return text;
    }
};

TEST_F(DesignAdditions, NamesFromTheStemOrU) {
    // All cases share one design, so their order matters: the numbers run on from earlier cases,
    // and the last case is refused because R2 was taken by the third.
    CScmDesign design;
    struct Case {
        const char* part;
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"PLAIN", "", "U1"}, {"RES", "", "R1"},  {"RES", "", "R2"},
        {"RES", "RX", "RX"}, {"7400", "", "U2"}, {"SCMONLY", "", "U3"}, {"RES", "R2", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " " + c.name);
        // The arguments after the part are the representation, the footprint, whether a missing
        // footprint is allowed, the gates' symbol names, and whether symbol libraries are
        // searched.
        CComponent* component = AddComponent1(&design, c.name, c.part, "", "", false, nullptr, true);
        if (!c.expected) {
            EXPECT_EQ(component, nullptr);
            EXPECT_EQ(LastError(), "Component \"R2\" already exists.");
            continue;
        }
        ASSERT_NE(component, nullptr) << LastError();
        EXPECT_EQ(component->GetName().str(), c.expected);
    }
    // An empty stem gives U, made free.
    CPcbDesign board;
    // U1 is taken beforehand, so the first free name is U2.
    board.NewComponent("U1");
    Library("libs/b/stemless.plb", "parts", {Json{{"name", "BARE"}, {"defaultFootprint", "DIP14"}}});
    CComponent* bare = AddComponent1(&board, "", "BARE", "", "", false, nullptr, true);
    ASSERT_NE(bare, nullptr) << LastError();
    EXPECT_EQ(bare->GetName().str(), "U2");
}

TEST_F(DesignAdditions, RepresentationByNameThenGateCountThenDefault) {
    struct Case {
        const char* name;
        int gates;
        const char* expected;
    };
    // A known name wins over the gate count. Otherwise three gates give "three", which comes
    // before "threeToo" in the part. No representation has four or zero gates, so these give the
    // first one, "all".
    const Case cases[] = {{"two", 3, "two"}, {"", 3, "three"}, {"nosuch", 3, "three"}, {"", 4, "all"},
                          {"", 0, "all"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.gates));
        CScmDesign design;
        CStringList gates;
        // Empty names count as gates but ask for no particular symbol, so the part's own symbols
        // are used.
        for (int i = 0; i < c.gates; ++i) gates.AddTail(CString());
        CComponent* component =
            AddComponent1(&design, CString::Formatted("U%d", ++n), "7400", c.name, "", false, &gates, true);
        ASSERT_NE(component, nullptr) << LastError();
        EXPECT_EQ(component->GetPartRep()->GetName().str(), c.expected);
        // Each gate of the chosen representation gets one instance, however many gate names were
        // given.
        EXPECT_EQ(Instances(component), component->GetPartRep()->CountGates());
    }
}

TEST_F(DesignAdditions, OnABoardTheFootprintComesFromTheLibraries) {
    CPcbDesign design;
    // No footprint is given, so the part's default, 0805, is looked up in the libraries.
    CComponent* r1 = AddComponent1(&design, "R1", "RES", "", "", false, nullptr, true);
    ASSERT_NE(r1, nullptr) << LastError();
    ASSERT_EQ(Instances(r1), 1);
    EXPECT_EQ(r1->FirstSymbolInstance()->GetSymbol()->GetName().str(), "0805");
    // The footprint's own associated parts count on a board.
    EXPECT_EQ(AssocTotals(design), "GLUE=1 STENCIL=1 ");
    CComponent* r2 = AddComponent1(&design, "R2", "RES", "", "0805", false, nullptr, true);
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(r2->FirstSymbolInstance()->GetSymbol(), r1->FirstSymbolInstance()->GetSymbol()) << "the design's copy";
}

TEST_F(DesignAdditions, AMissingFootprint) {
    CPcbDesign design;
    // The missing footprint is allowed here, so the component is made without an instance and
    // keeps just the footprint's name.
    CComponent* allowed = AddComponent1(&design, "G1", "GHOST", "", "", true, nullptr, true);
    ASSERT_NE(allowed, nullptr) << LastError();
    EXPECT_EQ(Instances(allowed), 0);
    EXPECT_EQ(allowed->GetFootprintName().str(), "NOWHERE");

    CPcbDesign other;
    // The footprint given takes the place of the part's default, so the message names ELSEWHERE
    // and not NOWHERE.
    EXPECT_EQ(AddComponent1(&other, "G1", "GHOST", "", "ELSEWHERE", false, nullptr, true), nullptr);
    EXPECT_EQ(CAppError::m_LastError, 18723u);
    EXPECT_EQ(LastError(), "Symbol \"ELSEWHERE\" not found.");
    EXPECT_EQ(other.FindComponent("G1"), nullptr);
    EXPECT_EQ(other.FindPart("GHOST"), nullptr) << "loaded for it, so taken away again";
    // Without symbol libraries the footprint is not looked for at all.
    EXPECT_EQ(AddComponent1(&other, "R1", "RES", "", "", false, nullptr, false), nullptr);
    EXPECT_EQ(LastError(), "Symbol \"0805\" not found.");
}

TEST_F(DesignAdditions, APartTheDesignHadStaysWhenAddingFails) {
    CPcbDesign design;
    // This first, allowed addition leaves GHOST in the design. The failing one after it did not
    // load the part, so it must not take it away.
    ASSERT_NE(AddComponent1(&design, "G1", "GHOST", "", "", true, nullptr, true), nullptr);
    EXPECT_EQ(AddComponent1(&design, "G2", "GHOST", "", "", false, nullptr, true), nullptr);
    EXPECT_NE(design.FindPart("GHOST"), nullptr);
}

TEST_F(DesignAdditions, SchematicFootprintAttributeOnlyWhenItDiffers) {
    CScmDesign design;
    // The given name differs from the part's default DIP14 in case only, which counts as the same
    // footprint.
    CComponent* same = AddComponent1(&design, "U1", "7400", "", "dip14", false, nullptr, true);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->FindAttribute(DesignAttributeId::kFootprint), nullptr);
    CComponent* differs = AddComponent1(&design, "U2", "7400", "", "SO14", false, nullptr, true);
    ASSERT_NE(differs, nullptr);
    ASSERT_NE(differs->FindAttribute(DesignAttributeId::kFootprint), nullptr);
    EXPECT_EQ(differs->FindAttribute(DesignAttributeId::kFootprint)->GetValue().str(), "SO14");
    // A part for schematics only gets no footprint attribute, even when the name given differs
    // from its default.
    CComponent* scmOnly = AddComponent1(&design, "U3", "SCMONLY", "", "SO14", false, nullptr, true);
    ASSERT_NE(scmOnly, nullptr);
    EXPECT_EQ(scmOnly->FindAttribute(DesignAttributeId::kFootprint), nullptr);
}

TEST_F(DesignAdditions, SpiceSettingsGoOnTheGatesOfAHeterogeneousRepresentation) {
    CScmDesign design;
    // Representation "two" holds gates 0 and 4, a NAND and a POWER. Their symbols differ, so each
    // gate takes the settings listed under its own symbol's name: NAND has a device and a model,
    // POWER has none.
    CComponent* u1 = AddComponent1(&design, "U1", "7400", "two", "", false, nullptr, true);
    ASSERT_NE(u1, nullptr);
    POSITION pos;
    CSymbolInstance* nand = u1->FirstSymbolInstance(pos);
    CSymbolInstance* power = u1->NextSymbolInstance(pos);
    ASSERT_NE(nand->FindAttribute(DesignAttributeId::kSpiceModel), nullptr);
    EXPECT_EQ(nand->FindAttribute(DesignAttributeId::kSpiceModel)->GetValue().str(), "N7400");
    EXPECT_EQ(nand->FindAttribute(DesignAttributeId::kSpiceDevice)->GetValue().str(), "X");
    EXPECT_EQ(power->FindAttribute(DesignAttributeId::kSpiceModel), nullptr);
    // Three NAND gates are not heterogeneous: nothing is applied.
    CComponent* u2 = AddComponent1(&design, "U2", "7400", "threeToo", "", false, nullptr, true);
    ASSERT_NE(u2, nullptr);
    EXPECT_EQ(u2->FirstSymbolInstance()->FindAttribute(DesignAttributeId::kSpiceModel), nullptr);
}

TEST_F(DesignAdditions, ASchematicFailureTakesAwayThePartAndTheSymbolsItLoaded) {
    CScmDesign design;
    CStringList gates;
    gates.AddTail("NAND");
    // The first gate loads NAND before the second fails, so the undoing has to remove a symbol as
    // well as the part.
    gates.AddTail("NOSUCH");
    EXPECT_EQ(AddComponent1(&design, "U1", "7400", "two", "", false, &gates, true), nullptr);
    EXPECT_EQ(LastError(), "Symbol \"NOSUCH\" not found.");
    EXPECT_EQ(design.FindPart("7400"), nullptr);
    EXPECT_EQ(design.FindSymbol("NAND"), nullptr);
    EXPECT_TRUE(m_messages.empty()) << "warnings of a failed addition are not shown";
    EXPECT_EQ(CAppError::GetWarningCount(), 0);
}

TEST_F(DesignAdditions, WarningsOfLoadingAreShownOnceOnSuccessAndCleared) {
    CScmDesign design;
    // Loading NAND brings in the new attribute Family, and its warning is shown in one message
    // when the addition has succeeded.
    ASSERT_NE(AddComponent1(&design, "U1", "7400", "two", "", false, nullptr, true), nullptr);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("Attribute \"Family\" of \"NAND\" was added to the design."), std::string::npos);
    EXPECT_EQ(CAppError::GetWarningCount(), 0);
    ASSERT_NE(AddComponent1(&design, "U2", "7400", "two", "", false, nullptr, true), nullptr);
    EXPECT_EQ(m_messages.size(), 1u) << "nothing new was loaded";
}

TEST_F(DesignAdditions, ARangeNameCountsItsAssociatedPartsPerName) {
    CScmDesign design;
    // The range stands for five names, R1 to R4 and R7, each needing one GLUE.
    ASSERT_NE(AddComponent1(&design, "R1-R4,R7", "RES", "", "", false, nullptr, true), nullptr);
    EXPECT_EQ(AssocTotals(design), "GLUE=5 ");
    design.m_bSuppressAssocParts = true;
    // With the flag set the components are still added; just the associated parts stay uncounted,
    // so the total remains 5.
    ASSERT_NE(AddComponent1(&design, "R8-R9", "RES", "", "", false, nullptr, true), nullptr);
    EXPECT_EQ(AssocTotals(design), "GLUE=5 ");
}

TEST_F(DesignAdditions, AddSymbolLooksInTheDesignTheFileThenTheLibraries) {
    CScmDesign design;
    bool loaded = true;
    // The flag passed in reports whether the symbol was brought into the design by this call, true
    // here, or was already there, as in the next call.
    CSymbol* a3 = AddSymbol(loaded, &design, "A3", RUNTIME_CLASS(CScmDocSymbolLibrary), "");
    ASSERT_NE(a3, nullptr);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(a3->IsDocSymbol());
    // The design's own symbols are looked up without regard to case, so the same object comes
    // back.
    EXPECT_EQ(AddSymbol(loaded, &design, "a3", RUNTIME_CLASS(CScmDocSymbolLibrary), ""), a3);
    EXPECT_FALSE(loaded);
    // A library file that holds it: the list is never consulted, not even
    // when it holds no files.
    StoreFolders("Libraries\\Directories", {});
    const std::string file = Path("libs/a/frames.sdl");
    CSymbol* logo = AddSymbol(loaded, &design, "LOGO", RUNTIME_CLASS(CScmDocSymbolLibrary), CString(file));
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(CAppError::m_LastError, 0u);
}

TEST_F(DesignAdditions, AddSymbolMisses) {
    CScmDesign design;
    // Starts as true, so that the check below proves a miss sets it to false.
    bool loaded = true;
    // An error an earlier operation left does not stand in for this miss.
    CAppError::SetLastError(18722, "OLD");
    EXPECT_EQ(AddSymbol(loaded, &design, "NONE", RUNTIME_CLASS(CScmDocSymbolLibrary), ""), nullptr);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(CAppError::m_LastError, 18723u);
    EXPECT_EQ(LastError(), "Symbol \"NONE\" not found.");
    // An empty list of folders gives an error of its own, 18721, in place of the "not found" one.
    StoreFolders("Libraries\\Directories", {});
    EXPECT_EQ(AddSymbol(loaded, &design, "NONE", RUNTIME_CLASS(CScmDocSymbolLibrary), ""), nullptr);
    EXPECT_EQ(CAppError::m_LastError, 18721u);
    EXPECT_EQ(LastError(), "No libraries defined in library list.");
}

TEST_F(DesignAdditions, AddSymbolInstanceAsTheProtelImportCallsIt) {
    CScmDesign design;
    // With no owner given, the instance belongs to no component. A4's attribute Title is new to
    // the design, which gives the one message.
    CSymbolInstance* frame = AddSymbolInstance(&design, "A4", RUNTIME_CLASS(CScmDocSymbolLibrary), "", nullptr);
    ASSERT_NE(frame, nullptr) << LastError();
    EXPECT_EQ(frame->GetSymbol()->GetName().str(), "A4");
    EXPECT_EQ(frame->GetOwner(), nullptr);
    ASSERT_EQ(m_messages.size(), 1u) << "the new attribute of the loaded frame";
    // The symbol is in the design by now, so the second instance shares it and no further warning
    // arises.
    CSymbolInstance* again = AddSymbolInstance(&design, "A4", RUNTIME_CLASS(CScmDocSymbolLibrary), "", nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetSymbol(), frame->GetSymbol());
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(AddSymbolInstance(&design, "NONE", RUNTIME_CLASS(CScmDocSymbolLibrary), "", nullptr), nullptr);
    EXPECT_EQ(CAppError::m_LastError, 18723u);
}

TEST_F(DesignAdditions, AnInstanceRefusedByThePinLimitTakesItsSymbolAway) {
    Library("libs/b/big.sdl", "scm-doc-symbols", {Symbol("BIG", 1, 6)});
    CScmDesign design;
    // BIG has more pins than these 4, so its symbol can be loaded but its instance is refused, and
    // the symbol has to go again.
    design.SetPinLimit(4);
    EXPECT_EQ(AddSymbolInstance(&design, "BIG", RUNTIME_CLASS(CScmDocSymbolLibrary), "", nullptr), nullptr);
    EXPECT_TRUE(design.PinLimitExceeded());
    EXPECT_EQ(LastError(), "The design may hold at most 4 pins.") << "not the library message";
    EXPECT_EQ(design.FindDocSymbol("BIG"), nullptr);
    // A component refused by the limit is not looked for elsewhere.
    CPcbDesign board;
    // The footprint 0805 has two pads, one more than the limit allows.
    board.SetPinLimit(1);
    EXPECT_EQ(AddComponent1(&board, "R1", "RES", "", "", false, nullptr, true), nullptr);
    EXPECT_TRUE(board.PinLimitExceeded());
    EXPECT_EQ(board.FindPart("RES"), nullptr);
    EXPECT_EQ(board.FindSymbol("0805"), nullptr);
}

} // namespace

namespace {

// Sets up a folder with two schematic files, one a block with two ports and one a valid file
// without a block, and enters it as the place where blocks are looked for.
class BlockDesigns : public LibraryUseFixture {
protected:
    void SetUp() override {
        LibraryUseFixture::SetUp();
        m_blocks = Folder("blocks");
        ScratchFolder::WriteFile(m_blocks + "/filter.sbk", R"({"block": {"name": "FILTER", "ports": ["IN", "OUT"]}})");
        ScratchFolder::WriteFile(m_blocks + "/plain.sbk", "{}");
        StoreFolders("Libraries\\BlockFiles", {m_blocks});
    }
    // Counts the open block documents through their template, which has to be registered; a
    // document left open by a failed read shows up here.
    static int OpenDocuments() {
        int n = 0;
        POSITION pos;
        CTypedDocTemplate* t = CTypedDocTemplate::Find(RUNTIME_CLASS(CScmBlockDocument));
        for (CTypedDocument* d = t->FirstDocument(pos); d; d = t->NextDocument(pos)) ++n;
        return n;
    }
    std::string m_blocks;
};

TEST_F(BlockDesigns, ABlockByNameIsOpenedOnceAndThenBroughtUp) {
    // The name has neither folder nor ending, so the file is found through the stored block
    // folders.
    CScmBlockDocument* block = ReadBlockDesign("filter", false);
    ASSERT_NE(block, nullptr) << LastError();
    ASSERT_NE(block->GetDesign()->GetBlockInfo(), nullptr);
    EXPECT_EQ(block->GetDesign()->GetBlockInfo()->GetName().str(), "FILTER");
    EXPECT_EQ(block->GetDesign()->GetBlockInfo()->Ports().size(), 2u);
    EXPECT_FALSE(block->IsReadOnly());
    // This asks for read-only, yet the document already open for writing comes back as it is;
    // neither its open count nor the number of documents grows.
    EXPECT_EQ(ReadBlockDesign(CString(m_blocks + "/FILTER.sbk"), true), block) << "the open one, by path in any case";
    EXPECT_EQ(block->GetOpenCount(), 1);
    EXPECT_EQ(OpenDocuments(), 1);
}

TEST_F(BlockDesigns, ReadOnlyOpening) {
    // A full path is accepted in place of a block name.
    CScmBlockDocument* block = ReadBlockDesign(CString(m_blocks + "/filter.sbk"), true);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->IsReadOnly());
}

TEST_F(BlockDesigns, WhatIsNoBlockLeavesNothingOpen) {
    EXPECT_EQ(ReadBlockDesign("nowhere", false), nullptr);
    EXPECT_EQ(CAppError::m_LastError, 18727u);
    EXPECT_EQ(LastError(), "Block 'nowhere' not found");
    // The file reads without error but holds no block, so the result is null and the document
    // opened for it is closed again.
    EXPECT_EQ(ReadBlockDesign("plain", false), nullptr);
    ScratchFolder::WriteFile(m_blocks + "/broken.sbk", "{\"block\": {\"name\": 1}}");
    EXPECT_EQ(ReadBlockDesign("broken", false), nullptr);
    EXPECT_NE(LastError().find("broken.sbk:1: a block needs a \"name\""), std::string::npos) << LastError();
    // The broken file is tried in both modes, since neither way of opening may leave a document
    // behind.
    EXPECT_EQ(ReadBlockDesign("broken", true), nullptr);
    EXPECT_EQ(OpenDocuments(), 0);
    // An open schematic that is no block is not handed out as one.
    CScmBlockDocument* plain = static_cast<CScmBlockDocument*>(
        CTypedDocTemplate::Find(RUNTIME_CLASS(CScmBlockDocument))->OpenDocumentFileReadOnly(CString(m_blocks + "/plain.sbk"), 0, 1));
    // This document was opened through the template directly, so it remains the one open document
    // after ReadBlockDesign refuses it.
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(ReadBlockDesign("plain", false), nullptr);
    EXPECT_EQ(OpenDocuments(), 1);
}

TEST_F(BlockDesigns, WithoutATemplateThereIsNoBlock) {
    // Block documents are opened through their registered template, so without one even an
    // existing file gives null.
    CTypedDocTemplate::RemoveAll();
    EXPECT_EQ(ReadBlockDesign(CString(m_blocks + "/filter.sbk"), false), nullptr);
}

} // namespace
