#pragma once
// Runs the PCB ASCII reader on a few lines of text written for a test and
// gives access to what it made.

#include "protelimport/pcbascii/CImportPcb.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/dovecrest/ImportMessage.h"
#include "platform/dovecrest/MerrowbyResult.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// One thousandth of an inch in database units.
inline constexpr int kMil = 2540;

class PcbRead : public ::testing::Test {
protected:
    // The file's lines joined by line breaks; read as a design.
    MerrowbyResult Read(const std::vector<std::string>& lines, UINT mask = 0x4000, bool library = false) {
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        m_path = m_folder / "board.pcb";
        ScratchFolder::WriteFile(m_path, text);
        // The reader lets go of the design when it dies, so it goes first.
        m_reader.reset();
        m_design = std::make_unique<CPcbDesign>();
        m_reader = std::make_unique<CImportPcb>();
        m_reader->SetLibraryMode(library);
        BeforeRead();
        void* handle = nullptr;
        return m_reader->OpenDesign(CString(m_path), m_design.get(), mask, handle, nullptr);
    }

    // Called with the new design before the read.
    virtual void BeforeRead() {}

    CPcbItems& Items() { return m_design->PcbItems(); }
    std::vector<const ImportMessage*> MessagesOf(UINT id) const {
        std::vector<const ImportMessage*> found;
        for (const ImportMessage& m : Messages())
            if (m.id == id) found.push_back(&m);
        return found;
    }
    const std::vector<ImportMessage>& Messages() const { return m_reader->GetMessages(); }
    CLayer* Layer(const char* name) { return Items().FindLayer(name); }
    CNet* Net(const char* name) {
        for (const auto& n : Items().Nets())
            if (n->GetName() == name) return n.get();
        return nullptr;
    }
    std::vector<CVia*> Vias() {
        std::vector<CVia*> vias;
        for (const auto& n : Items().Nodes())
            if (auto* via = dynamic_cast<CVia*>(n.get())) vias.push_back(via);
        return vias;
    }
    std::vector<CPad*> Pads() {
        std::vector<CPad*> pads;
        for (const auto& n : Items().Nodes())
            if (auto* pad = dynamic_cast<CPad*>(n.get())) pads.push_back(pad);
        return pads;
    }

    // A two-layer board: top and bottom copper, overlays, paste, solder
    // masks, keep-out and a mechanical layer.
    static std::string TwoLayerBoard() {
        return "|RECORD=Board|KIND=Protel_Advanced_PCB|VERSION=5.00"
               "|LAYER1NAME=TopLayer|LAYER1PREV=0|LAYER1NEXT=32"
               "|LAYER32NAME=BottomLayer|LAYER32PREV=1|LAYER32NEXT=0"
               "|LAYER33NAME=TopOverlay|LAYER34NAME=BottomOverlay|LAYER35NAME=TopPaste|LAYER36NAME=BottomPaste"
               "|LAYER37NAME=TopSolder|LAYER38NAME=BottomSolder|LAYER56NAME=KeepOutLayer";
    }

    ScratchFolder m_folder;
    std::string m_path;
    std::unique_ptr<CPcbDesign> m_design;
    std::unique_ptr<CImportPcb> m_reader;

    void TearDown() override { m_reader.reset(); }
};
