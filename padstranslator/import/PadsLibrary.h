#pragma once

#include "platform/corlow/CLayer.h"
#include "platform/corlow/CPadStyle.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignStyles.h"
#include "platform/mfc/CString.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the PADS library reader builds: the layers, styles and symbols of a
// symbol library, or the components of a component library. Items are owned
// here and kept in the order made, so a library read twice comes out the same.
class PadsLibrary {
public:
    // The side of a layer: 0 top (and non-electrical), 1 bottom, 2 inner.
    struct LayerEntry {
        std::unique_ptr<CLayer> layer;
        int side = 0;
    };

    // One gate of a component: its symbol, its pin names and, per pin, the
    // footprint pin number text.
    struct Gate {
        CString symbol;
        std::vector<CString> pinNames;
        std::vector<CString> pinNumbers;
    };

    // A component in one package (empty for a part without a footprint).
    struct Component {
        CString name;
        CString package;
        CString reference;
        CString description;
        std::vector<std::pair<CString, CString>> attributes;
        std::vector<Gate> gates;
        // Supply pins the schematic does not show: pin number and net.
        std::vector<std::pair<CString, CString>> signalPins;
    };

    // Layers: by name (without regard to case), made when missing.
    CLayer* FindLayer(const CString& name) const;
    CLayer* AddLayer(const CString& name, int type, int side);
    int GetSide(const CLayer* layer) const;
    const std::vector<LayerEntry>& Layers() const { return m_layers; }

    // Text and line styles with those values, made when missing (the
    // first of equal values wins).
    const CTextStyle* FindTextStyle(int height, int width);
    const CLineStyle* FindLineStyle(int width);
    const CLineStyle* FindLineStyle(const CString& name) const;
    const CLineStyle* AddLineStyle(const CString& name, int width);
    const std::vector<std::unique_ptr<CTextStyle>>& TextStyles() const { return m_textStyles; }
    const std::vector<std::unique_ptr<CLineStyle>>& LineStyles() const { return m_lineStyles; }

    // Pad styles: the first stored style equal in every value to the
    // candidate, found through an index by value, else the candidate stored.
    CPadStyle* FindPadStyle(const CPadStyle& candidate) const;
    CPadStyle* FindPadStyle(const CString& name) const;
    CPadStyle* AddPadStyle(std::unique_ptr<CPadStyle> style);
    const std::vector<std::unique_ptr<CPadStyle>>& PadStyles() const { return m_padStyles; }
    // The text that equal styles share, their name left out.
    static std::string PadStyleKey(const CPadStyle& style);
    static std::string NameKey(const CString& name);

    CSymbol* FindSymbol(const CString& name) const;
    CSymbol* AddSymbol(const CString& name);
    void DeleteSymbol(CSymbol* symbol);
    const std::vector<std::unique_ptr<CSymbol>>& Symbols() const { return m_symbols; }

    Component* FindComponent(const CString& name, const CString& package);
    Component* AddComponent(const CString& name, const CString& package);
    // Every component of that name, in the order made.
    std::vector<Component*> ComponentsNamed(const CString& name);
    void DeleteComponents(const CString& name);
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    std::vector<LayerEntry> m_layers;
    std::vector<std::unique_ptr<CTextStyle>> m_textStyles;
    std::vector<std::unique_ptr<CLineStyle>> m_lineStyles;
    std::vector<std::unique_ptr<CPadStyle>> m_padStyles;
    std::multimap<std::string, CPadStyle*> m_padStyleIndex;
    std::vector<std::unique_ptr<CSymbol>> m_symbols;
    // Symbols by upper-case name, so that a large library is not searched
    // through for every new decal.
    std::map<std::string, CSymbol*> m_symbolIndex;
    std::vector<std::unique_ptr<Component>> m_components;
    std::map<std::string, std::vector<Component*>> m_componentIndex;
};
