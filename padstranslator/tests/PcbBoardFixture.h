#pragma once

// Small boards built in code for the PCB design file tests, and the file
// they write read back as lines and sections.

#include "padstranslator/tests/ExportFixture.h"

#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/ScmItems.h"

#include <sstream>

// A board under construction: layers, styles, components with placed
// pads, nets with tracks, vias and junctions.
class BoardBuilder {
public:
    BoardBuilder() { m_design.SetUnits("mil", 0); }

    CDesign& Design() { return m_design; }
    CPcbItems& Items() { return m_design.PcbItems(); }
    CBoardItems& Board() { return Items().Board(); }

    // Copper layers top to bottom: "Top", "Inner1", ..., "Bottom".
    void CopperLayers(int count) {
        CLayerClass* copper = Items().AddLayerClass("Copper", CLayer::kElectricalType);
        for (int i = 0; i < count; ++i) {
            const int side = i == 0 ? 0 : i + 1 == count ? 1 : 2;
            const CString name = i == 0 ? CString("Top") : i + 1 == count ? CString("Bottom") : CString::Formatted("Inner%d", i);
            CLayer* layer = Items().AddLayer(name, copper, CLayer::kElectricalType, side);
            Items().SetLayerInOrder(layer, m_order++);
            m_copper.push_back(layer);
        }
    }
    CLayer* OtherLayer(const char* name, const char* type, int side) {
        CLayerClass* c = Items().FindLayerClass(CString(type));
        if (!c) c = Items().AddLayerClass(type, CLayer::kDrawingType);
        CLayer* layer = Items().AddLayer(name, c, CLayer::kDrawingType, side);
        Items().SetLayerInOrder(layer, m_order++);
        return layer;
    }
    CLayer* Copper(int index) const { return m_copper.at(static_cast<std::size_t>(index)); }
    CLayer* Top() const { return m_copper.front(); }

    CPadStyle* Style(const char* name, int size = Mil(60), int hole = Mil(30), int shape = 0) {
        CPadShapeValues v;
        v.shape = shape;
        v.size = size;
        return Items().AddPadStyle(std::make_unique<CPadStyle>(name, v, hole, hole > 0));
    }
    CNet* Net(const char* name) { return Items().AddNet(name, true); }

    // A footprint of pads numbered as given, 100 mil apart along x.
    CSymbol* Footprint(const char* name, std::initializer_list<int> numbers, const CPadStyle* style) {
        CSymbol* symbol = m_design.NewSymbol(name);
        int x = 0;
        for (int n : numbers) {
            symbol->AddPad(std::make_unique<CFreePad>(n, CPoint(x, 0), style));
            x += Mil(100);
        }
        return symbol;
    }
    // A component with one instance of the footprint at the point, with a
    // pad per footprint pad (named by its number) placed on the board.
    CSymbolInstance* Part(const char* name, CSymbol* footprint, CPoint at, const char* reference = "U") {
        CComponent* c = m_design.NewComponent(name);
        c->SetDefaultReference(reference);
        c->SetFootprintName(footprint->GetName());
        CSymbolInstance* i = c->AddSymbolInstance(footprint);
        i->SetPosition(at);
        for (int k = 0; k < footprint->CountPads(); ++k) {
            const CFreePad* fp = footprint->GetPad(k);
            CPad* pad = Items().AddNode<CPad>(i, CString::Formatted("%d", fp->GetNumber()));
            pad->SetStyle(fp->GetStyle());
            pad->SetPosition(at + fp->GetPosition());
        }
        return i;
    }
    CPad* Pin(CSymbolInstance* instance, const char* name) {
        for (const auto& n : Items().Nodes())
            if (auto* p = dynamic_cast<CPad*>(n.get()); p && p->GetSymbolInstance() == instance && p->GetName() == CString(name))
                return p;
        ADD_FAILURE() << "no pin " << name;
        return nullptr;
    }
    CPad* FreePad(CPoint at, const CPadStyle* style, CNet* net = nullptr) {
        CPad* pad = Items().AddNode<CPad>(nullptr, CString());
        pad->SetStyle(style);
        pad->SetPosition(at);
        if (net) net->AddNode(pad);
        return pad;
    }
    CVia* Via(CNet* net, CPoint at, const CPadStyle* style) {
        CVia* via = Items().AddNode<CVia>();
        via->SetPosition(at);
        via->SetStyle(style);
        net->AddNode(via);
        return via;
    }
    CJunction* Junction(CNet* net, CPoint at) {
        CJunction* j = Items().AddNode<CJunction>();
        j->SetPosition(at);
        net->AddNode(j);
        return j;
    }
    // A straight track between two nodes of the net on a copper layer.
    CTrack* Track(CNet* net, CConnectPoint* a, CConnectPoint* b, int layer = 0, int width = Mil(10)) {
        if (a->GetNet() != net) net->AddNode(a);
        if (b->GetNet() != net) net->AddNode(b);
        CTrack* t = Items().AddTrack(net, a, b, width);
        t->layer = Copper(layer);
        t->shape.Start(a->GetPosition());
        t->shape.LineTo(b->GetPosition());
        return t;
    }

private:
    CPcbDesign m_design;
    std::vector<CLayer*> m_copper;
    int m_order = 0;
};

// The whole PCB design file of a board, read back as text.
inline std::string WriteBoard(CDesign& design) {
    ExportOutput out(ExportPcbDesign);
    out.Export().WritePcbDesignBody(design);
    return out.Text();
}

inline std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of the section whose head line starts with head, up to the next
// section head ("*NAME*" at the start of a line).
inline std::vector<std::string> SectionLines(const std::string& text, const std::string& head, int occurrence = 1) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : TextLines(text)) {
        const bool isHead = line.size() > 1 && line[0] == '*' && line.find('*', 1) != std::string::npos &&
                            line.rfind("*SIG*", 0) != 0;
        if (isHead) {
            if (in) break;
            if (line.rfind(head, 0) == 0 && --occurrence == 0) in = true;
            continue;
        }
        if (in) out.push_back(line);
    }
    return out;
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}
