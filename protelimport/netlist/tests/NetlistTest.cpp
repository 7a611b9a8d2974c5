// The Protel netlist reader: the file's shape, components and nodes, the
// errors that stop a read, and the mapping pass.
#include "protelimport/entry/EntryPoints.h"
#include "protelimport/netlist/CImportTargetNetlist.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/dovecrest/CCreateAlienPcbNetlistDialog.h"
#include "platform/dovecrest/CImportAlienNetlistDialog.h"
#include "platform/dovecrest/CPartMapList.h"
#include "platform/dovecrest/ImportMessage.h"
#include "platform/dovecrest/MerrowbyResult.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CTypedDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Each test starts with an empty scratch folder and no board. Read makes the board on demand and
// keeps its reader in m_reader, so a test can look at messages and board after the import.
class NetlistRead : public ::testing::Test {
protected:
    void SetUp() override {
        // The lookup comes first because SetUp runs again for each test, while a registered
        // template stays for the process.
        if (!CTypedDocTemplate::Find(RUNTIME_CLASS(CPcbDocument)))
            CTypedDocTemplate::Add(RUNTIME_CLASS(CPcbDocument), "\nPCB Design\n\nPCB Designs (*.pcb)\n.pcb");
    }
    // A board that holds the parts RES (footprint AXIAL, pads 1 and 2) and
    // IC (footprint DIP14, pads P1 to P14).
    void MakeBoard() {
        m_design = std::make_unique<CPcbDesign>();
        AddFootprint("AXIAL", {"1", "2"});
        std::vector<std::string> pins;
        for (int i = 1; i <= 14; ++i) pins.push_back("P" + std::to_string(i));
        AddFootprint("DIP14", pins);
        m_design->NewPart("RES");
        m_design->NewPart("IC");
    }
    // Pads go in a row along x, 254000 units apart, so no two share a position: the second pad of
    // AXIAL sits at 254000, the fourteenth of DIP14 at 13 * 254000 = 3302000.
    void AddFootprint(const char* name, const std::vector<std::string>& pads) {
        CSymbol* symbol = m_design->NewSymbol(name);
        int x = 0;
        for (const std::string& pad : pads) {
            CPad* p = symbol->AddPad(nullptr, CPoint(x, 0), nullptr);
            p->SetName(CString(pad));
            x += 254000;
        }
    }
    // Every line, the last one too, ends in CR LF, and element n of the vector, counted from zero,
    // becomes line n + 1 of the file. All calls use the same path.
    std::string Write(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        const std::string path = m_folder / "board.net";
        ScratchFolder::WriteFile(path, text);
        return path;
    }
    // Keeps a board that is already there, so a second Read without a reset would add to the same
    // one. The reader is new each time, so its messages belong to this read alone.
    MerrowbyResult Read(const std::vector<std::string>& lines) {
        if (!m_design) MakeBoard();
        const std::string path = Write(lines);
        m_reader = std::make_unique<CImportTargetNetlist>();
        return m_reader->Import(CString(path), m_design.get(), 0x8, nullptr);
    }
    // The pointers lead into the reader's own list, so they hold only until the next Read replaces
    // m_reader.
    std::vector<const ImportMessage*> MessagesOf(UINT id) const {
        std::vector<const ImportMessage*> found;
        for (const ImportMessage& m : m_reader->GetMessages())
            if (m.id == id) found.push_back(&m);
        return found;
    }
    // The nodes of the net as "COMPONENT.PAD".
    std::set<std::string> Nodes(const char* name) const {
        // Nodes that are not pads, and pads without an owning component, are left out. A net that
        // is not there gives the same empty set as one without pads.
        std::set<std::string> nodes;
        for (const auto& net : m_design->PcbItems().Nets()) {
            if (net->GetName() != name) continue;
            for (const CNode* node : net->Nodes()) {
                const auto* pad = dynamic_cast<const CPad*>(node);
                const CSymbolInstance* instance = pad ? pad->GetSymbolInstance() : nullptr;
                if (instance && instance->GetOwner())
                    nodes.insert(instance->GetOwner()->GetName().str() + "." + pad->GetName().str());
            }
        }
        return nodes;
    }
    std::vector<std::string> ComponentNames() const {
        std::vector<std::string> names;
        for (int i = 0; i < m_design->GetComponentCount(); ++i)
            names.push_back(m_design->GetComponentAt(i)->GetName().str());
        return names;
    }
    static std::vector<std::string> Block(const std::string& name, const std::string& footprint,
                                          const std::string& part) {
        return {"[", name, footprint, part, "", "", "", "]"};
    }
    static std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
        std::vector<std::string> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }

    ScratchFolder m_folder;
    std::unique_ptr<CPcbDesign> m_design;
    std::unique_ptr<CImportTargetNetlist> m_reader;
};

TEST_F(NetlistRead, ComponentsAndNodes) {
    ASSERT_EQ(Read(Join({Block("R1", "AXIAL", "RES"), Block("U3", "DIP14", "IC"),
                         {"(", "GND", "R1-2", "U3-7", ")", "(", " VCC ", "  R1-1  ", "U3-14", ")"}})),
              MerrowbyComplete);
    EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"R1", "U3"}));
    // U3's pins are found by number: its pads are named P1 to P14.
    EXPECT_EQ(Nodes("GND"), (std::set<std::string>{"R1.2", "U3.P7"}));
    // The net name and R1's node stand in the file with blanks around them, so this also checks
    // the trimming.
    EXPECT_EQ(Nodes("VCC"), (std::set<std::string>{"R1.1", "U3.P14"}));
    // Stacked side by side, placed.
    const CSymbolInstance* r1 = m_design->FindComponent("R1")->FirstSymbolInstance();
    const CSymbolInstance* u3 = m_design->FindComponent("U3")->FirstSymbolInstance();
    EXPECT_TRUE(r1->IsPlaced());
    EXPECT_TRUE(u3->IsPlaced());
    EXPECT_LT(r1->GetPosition().x, u3->GetPosition().x);
    EXPECT_EQ(m_reader->GetFormat(), "Protel Target");
    EXPECT_EQ(m_reader->GetVersion(), "1");
}

// Net blocks are optional: a file that ends after a component block is complete, and no net is
// made for it, not even an unnamed one.
TEST_F(NetlistRead, NetlistWithoutNetBlocksGivesComponentsOnly) {
    ASSERT_EQ(Read(Join({Block("R1", "AXIAL", "RES"), Block("R2", "AXIAL", "RES")})), MerrowbyComplete);
    EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"R1", "R2"}));
    EXPECT_TRUE(m_design->PcbItems().Nets().empty());
}

TEST_F(NetlistRead, ErrorsStopTheReadAtTheirLine) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        UINT id;
        const char* text;
        int line;
    };
    const std::vector<std::string> r1 = Block("R1", "AXIAL", "RES");
    const Case cases[] = {
        {"pin not found", Join({r1, {"(", "N1", "R1-2", "R1-A", ")"}}), 21657, "Cannot find node \"R1-A\"", 12},
        {"no such component", Join({r1, {"(", "N1", "R9-1", ")"}}), 21656, "Cannot find component \"R9\"", 11},
        {"no minus sign", Join({r1, {"(", "N1", "R1", ")"}}), 21655, "\"R1\" is an illegal node name", 11},
        {"unknown part", Join({r1, Block("Q1", "TO92", "NPN")}), 21653,
         "Cannot find part \"NPN\" in the current library set.", 12},
    };
    for (const Case& c : cases) {
        // Drops the board of the case before, so that Read makes a new one without its R1. After
        // the loop the board of the last case is left, where R1 was added before Q1 failed.
        m_design.reset();
        EXPECT_NE(Read(c.lines), MerrowbyComplete) << c.name;
        const auto errors = MessagesOf(c.id);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0]->text, c.text) << c.name;
        EXPECT_EQ(errors[0]->line, c.line) << c.name;
        // One message in all shows that the read ended at the first error, with no follow-up
        // messages.
        EXPECT_EQ(m_reader->GetMessages().size(), 1u) << c.name;
    }
    // What was read before the error stays.
    EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"R1"}));
}

TEST_F(NetlistRead, FileShape) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool taken;
    };
    const Case cases[] = {
        {"whole block", Block("R1", "AXIAL", "RES"), true},
        {"lines four to seven empty", {"[", "R1", "AXIAL", "RES", "", "", "", "]"}, true},
        {"blanks around the brackets", {"  [ ", "R1", "AXIAL", "RES", "a", "b", "c", " ]"}, true},
        {"eighth line not a bracket", {"[", "R1", "AXIAL", "RES", "", "", "", "x", "]"}, false},
        {"net block first", {"(", "N1", "R1-1", ")"}, false},
        {"short block", {"[", "R1", "AXIAL", "RES", "]"}, false},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.lines);
        CImportTargetNetlist reader;
        CTypedDocTemplate* docTemplate = nullptr;
        void* handle = nullptr;
        EXPECT_EQ(reader.IsValidFile(CString(path), 0x8, docTemplate, handle), c.taken) << c.name;
        if (c.taken) EXPECT_EQ(docTemplate, CTypedDocTemplate::Find(RUNTIME_CLASS(CPcbDocument))) << c.name;
    }
}

TEST_F(NetlistRead, MappingPassReadsThePairsOnly) {
    MakeBoard();
    // R1 and R2 share one pair, and U4 brings IC with SO14 only after the net block. R9-1 names a
    // component that does not exist, an error in the import pass, so the empty message list below
    // shows that nets are not read.
    const std::string path = Write(Join({Block("R1", "AXIAL", "RES"), Block("R2", "AXIAL", "RES"),
                                         Block("U3", "DIP14", "IC"), {"(", "N1", "R1-1", "R9-1", ")"},
                                         Block("U4", "SO14", "IC")}));
    CImportTargetNetlist reader;
    CTypedDocTemplate* docTemplate = nullptr;
    void* handle = nullptr;
    // Comes first because GetPartMappings takes no path: the mapping pass goes over the file given
    // here.
    ASSERT_TRUE(reader.IsValidFile(CString(path), 0x8, docTemplate, handle));
    CPartMapList* maps = reader.GetPartMappings();
    ASSERT_NE(maps, nullptr);
    ASSERT_EQ(maps->GetCount(), 2);
    EXPECT_EQ(maps->GetAt(0).part, "RES");
    EXPECT_EQ(maps->GetAt(0).footprint, "AXIAL");
    EXPECT_EQ(maps->GetAt(1).part, "IC");
    EXPECT_EQ(maps->GetAt(1).footprint, "DIP14");
    // The same pointer again, so the pass is not repeated; the list belongs to the reader and must
    // not be deleted here.
    EXPECT_EQ(reader.GetPartMappings(), maps);
    EXPECT_TRUE(reader.GetMessages().empty());
    EXPECT_TRUE(reader.IsImportPass());
    EXPECT_EQ(m_design->GetComponentCount(), 0);

    // The import pass maps each pair through the list.
    maps->SetMap(1, "IC", "AXIAL");
    // The read stops at R9-1, so the result is not complete, but U3 comes before that line and is
    // already on the board, drawn with AXIAL in place of DIP14.
    ASSERT_EQ(reader.Import(CString(path), m_design.get(), 0x8, nullptr), MerrowbyNone);
    ASSERT_NE(m_design->FindComponent("U3"), nullptr);
    EXPECT_EQ(m_design->FindComponent("U3")->FirstSymbolInstance()->GetSymbol()->GetName(), "AXIAL");
}

TEST_F(NetlistRead, PartsAndFootprintsComeFromTheLibrarySet) {
    CPcbDesign library;
    library.NewPart("NPN");
    CSymbol* to92 = library.NewSymbol("TO92");
    for (const char* pad : {"1", "2", "3"}) to92->AddPad(nullptr, CPoint(), nullptr)->SetName(pad);
    CImportTargetNetlist::SetLibrarySet(&library);
    // The result is only stored here and checked once the library set is cleared. A failing ASSERT
    // returns from the test at once and would leave the process-wide pointer aimed at a library
    // that is gone.
    const MerrowbyResult result = Read(Join({Block("Q1", "TO92", "NPN"), {"(", "B", "Q1-2", ")"}}));
    CImportTargetNetlist::SetLibrarySet(nullptr);
    ASSERT_EQ(result, MerrowbyComplete);
    // MakeBoard adds neither NPN nor TO92, so both must have come into the board from the library.
    ASSERT_NE(m_design->FindPart("NPN"), nullptr);
    ASSERT_NE(m_design->FindSymbol("TO92"), nullptr);
    EXPECT_EQ(Nodes("B"), (std::set<std::string>{"Q1.2"}));
}

TEST_F(NetlistRead, DialogsShowTheMappingAndTheBoardName) {
    MakeBoard();
    const std::string path = Write(Join({Block("R1", "AXIAL", "RES"), Block("U3", "DIP14", "IC")}));
    CImportTargetNetlist reader;
    CTypedDocTemplate* docTemplate = nullptr;
    void* handle = nullptr;
    ASSERT_TRUE(reader.IsValidFile(CString(path), 0x8, docTemplate, handle));
    std::unique_ptr<CImportDialog> create(reader.GetCreateDesignDialog("board"));
    auto* createBoard = dynamic_cast<CCreateAlienPcbNetlistDialog*>(create.get());
    ASSERT_NE(createBoard, nullptr);
    EXPECT_EQ(createBoard->GetDesignName(), "board");
    EXPECT_EQ(createBoard->GetTitleId(), 21651u);
    // The test never calls the reader's GetPartMappings itself: asking for the dialog must be
    // enough to get a filled list.
    std::unique_ptr<CImportDialog> import(reader.GetImportDialog());
    auto* mapping = dynamic_cast<CImportAlienNetlistDialog*>(import.get());
    ASSERT_NE(mapping, nullptr);
    ASSERT_NE(mapping->GetPartMappings(), nullptr);
    EXPECT_EQ(mapping->GetPartMappings()->GetCount(), 2);
}

TEST_F(NetlistRead, DetectedAndImportedIntoAnOpenBoard) {
    MakeBoard();
    const std::string path = Write(Join({Block("R1", "AXIAL", "RES"), {"(", "N1", "R1-1", ")"}}));
    CTypedDocTemplate* docTemplate = nullptr;
    void* handle = nullptr;
    ASSERT_TRUE(IsValidImportFile(CString(path), 0x8, docTemplate, handle));
    // On success the handle is an int on the heap that holds the reader code, and the caller has
    // to delete it.
    EXPECT_EQ(*static_cast<int*>(handle), 5);
    delete static_cast<int*>(handle);

    CPcbDocument document;
    document.SetDesign(m_design.get());
    // With a mask of 1 the import gives nothing and leaves the board as it was; the same call with
    // 0x8 then succeeds, so only the mask stood in the way.
    EXPECT_EQ(Import(CString(path), &document, 1, nullptr), MerrowbyNone);
    EXPECT_EQ(m_design->GetComponentCount(), 0);
    EXPECT_EQ(Import(CString(path), &document, 0x8, nullptr), MerrowbyComplete);
    EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"R1"}));
    // The board belongs to m_design, so the document lets go of it before its destructor runs.
    document.SetDesign(nullptr);
}

} // namespace
