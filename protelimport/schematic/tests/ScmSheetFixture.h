#pragma once
// A schematic reader base on a design made in code: a page, the styles a
// sheet starts with, and small builders for wires, parts, ports, power
// objects, labels and buses placed at points given in file units.

#include "protelimport/schematic/CImportProtelScm.h"

#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/ScmItems.h"
#include "platform/dovecrest/ImportMessage.h"
#include "platform/mfc/CException.h"
#include "platform/wistram/CTypedDocument.h"
#include "platform/corlow/DesignDocuments.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The base with what tests need of its inner steps; its read runs a
// function the test gives.
class SheetReader : public CImportProtelScm {
public:
    bool IsMyFile(const CString& path, UINT, CTypedDocTemplate*& docTemplate, void*&, bool) override {
        CImportReader* reader = CreateReader();
        if (!reader->Open(path)) CFileException::ThrowErrno(reader->GetOpenError(), path);
        reader->MarkPosition(true);
        docTemplate = CTypedDocTemplate::Find(RUNTIME_CLASS(CScmDocument));
        return true;
    }
    void ReadImport() override {
        CImportReader* reader = GetReader();
        reader->ReturnToMark();
        while (reader->NextLine()) {
            PrepareStyles();
            if (m_OnLine) m_OnLine(*this);
        }
        m_Result = MerrowbyComplete;
    }
    std::function<void(SheetReader&)> m_OnLine;

    using CImportProtelScm::Nets;
    using CImportProtelScm::PageOwnInstances;
    using CImportProtelScm::m_CrossStyle;
    using CImportProtelScm::m_JunctionStyle;
    using CImportProtelScm::m_LineStyles;
    using CImportProtelScm::m_MirroredNames;
};

class ScmSheet : public ::testing::Test {
protected:
    void SetUp() override {
        m_design = std::make_unique<CScmDesign>();
        m_reader = std::make_unique<SheetReader>();
        m_reader->m_Design = m_design.get();
        m_page = m_design->NewPage();
        m_reader->SetPage(m_page);
        m_reader->PrepareStyles();
        U = m_reader->ScaleLength(1);
    }

    CScmItems& Items() { return m_design->ScmItems(); }
    CPoint P(int x, int y) const { return CPoint(x * U, y * U); }

    CTrack* Wire(int ax, int ay, int bx, int by) { return m_reader->AddWire(P(ax, ay), P(bx, by), nullptr); }

    // A component with one instance on the page whose pads stand at the
    // points (pad names "1", "2", ...).
    CSymbolInstance* Part(const std::string& name, const std::vector<CPoint>& pins, CPage* page = nullptr) {
        CSymbol* symbol = m_design->NewSymbol(CString(name + "_sym"));
        for (std::size_t i = 0; i < pins.size(); ++i)
            symbol->AddPad(nullptr, pins[i], nullptr)->SetName(CString::Formatted("%d", static_cast<int>(i + 1)));
        CComponent* component = m_design->NewComponent(CString(name));
        CSymbolInstance* instance = component->AddSymbolInstance(symbol);
        Items().PlaceInstance(instance, CPoint(), 0, page ? page : m_page);
        return instance;
    }
    // A port of the page at the point: its pad at the point.
    CSymbolInstance* Port(const CPoint& at, int style = 0, int io = 0, int length = 40, bool isPort = true) {
        CPortLook port;
        port.style = style;
        port.io = io;
        port.length = length;
        port.isPort = isPort;
        CSymbol* symbol = m_reader->GetPortSymbol(port);
        CSymbolInstance* instance = m_design->AddSymbolInstance(symbol, nullptr);
        POSITION pos = nullptr;
        const CPoint pad = symbol->FirstPad(pos)->GetPosition();
        Items().PlaceInstance(instance, at - pad, 0, m_page);
        return instance;
    }
    CSymbolInstance* Power(const CPoint& at, const char* netName) {
        CSymbolInstance* instance = m_design->AddSymbolInstance(m_reader->GetPowerSymbol(4, 0), nullptr);
        Items().PlaceInstance(instance, at, 0, m_page);
        m_reader->MarkPower(instance);
        CNet* net = Net(netName);
        if (!net) net = m_design->NewNet(netName, true);
        net->AddNode(FirstPad(instance));
        return instance;
    }
    CScmText* Label(const CPoint& at, const char* text) {
        CScmText* label = Items().AddText(text, at, Items().FirstTextStyle(), m_page);
        m_reader->MarkLabel(label);
        return label;
    }
    static CPad* FirstPad(CBaseDesign* item) {
        POSITION pos = nullptr;
        return item->FirstPad(pos);
    }

    CNet* Net(const char* name) const {
        POSITION pos = nullptr;
        for (CNet* net = m_design->FirstNet(pos); net; net = m_design->NextNet(pos))
            if (net->GetName() == name) return net;
        return nullptr;
    }
    // The nets that hold something, in design order.
    std::vector<CNet*> LiveNets() const {
        std::vector<CNet*> nets;
        for (CNet* net : m_reader->Nets())
            if (!net->Nodes().empty() || !net->Items(CNet::kTrack).empty()) nets.push_back(net);
        return nets;
    }
    int JunctionCount() const { return static_cast<int>(m_design->ScmItems().Junctions().size()); }
    std::vector<ImportMessage> Warnings(UINT id) const {
        std::vector<ImportMessage> found;
        for (const ImportMessage& m : m_reader->GetMessages())
            if (m.id == id) found.push_back(m);
        return found;
    }

    // The design goes after the reader, which lets go of its slots first.
    std::unique_ptr<CScmDesign> m_design;
    std::unique_ptr<SheetReader> m_reader;
    CPage* m_page = nullptr;
    int U = 0;
};
