/*
 * Stores what the reader finds and answers its lookups by value or by name. Each item sits in a
 * vector of owning pointers, so the plain pointers handed out stay good while the vector grows,
 * until the item is deleted. Symbols, components and pad styles also have an index beside the
 * vector, and adding or deleting has to keep the two in step. Names are compared without regard to
 * case, by CompareNoCase in the vectors and by an upper-case key in the name indexes.
 */
#include "padstranslator/import/PadsLibrary.h"

#include <algorithm>
#include <cctype>
#include <sstream>

CLayer* PadsLibrary::FindLayer(const CString& name) const {
    for (const LayerEntry& e : m_layers)
        if (e.layer->GetName().CompareNoCase(name) == 0) return e.layer.get();
    return nullptr;
}

// Does not look for an existing layer of that name; a caller that wants one per name asks
// FindLayer first.
CLayer* PadsLibrary::AddLayer(const CString& name, int type, int side) {
    m_layers.push_back(LayerEntry{std::make_unique<CLayer>(name, type), side});
    return m_layers.back().layer.get();
}

// Compares the layer's address, not its name. A null or foreign layer gives 0, the same answer as
// for the top side.
int PadsLibrary::GetSide(const CLayer* layer) const {
    for (const LayerEntry& e : m_layers)
        if (e.layer.get() == layer) return e.side;
    return 0;
}

// Height and line width both have to match. A new style is named by the count so far, so the third
// one becomes "Text3".
const CTextStyle* PadsLibrary::FindTextStyle(int height, int width) {
    for (const auto& s : m_textStyles)
        if (s->GetHeight() == height && s->GetLineWidth() == width) return s.get();
    CString name;
    name.Format("Text%d", static_cast<int>(m_textStyles.size()) + 1);
    m_textStyles.push_back(std::make_unique<CTextStyle>(name, height, width));
    return m_textStyles.back().get();
}

const CLineStyle* PadsLibrary::FindLineStyle(int width) {
    for (const auto& s : m_lineStyles)
        if (s->GetWidth() == width) return s.get();
    CString name;
    // The count includes styles added under their own names: with two stored, the next is "Line3"
    // whatever those two are called.
    name.Format("Line%d", static_cast<int>(m_lineStyles.size()) + 1);
    return AddLineStyle(name, width);
}

const CLineStyle* PadsLibrary::FindLineStyle(const CString& name) const {
    for (const auto& s : m_lineStyles)
        if (s->GetName().CompareNoCase(name) == 0) return s.get();
    return nullptr;
}

const CLineStyle* PadsLibrary::AddLineStyle(const CString& name, int width) {
    m_lineStyles.push_back(std::make_unique<CLineStyle>(name, width));
    return m_lineStyles.back().get();
}

std::string PadsLibrary::PadStyleKey(const CPadStyle& style) {
    std::ostringstream key;
    key << style.GetShape() << ' ' << style.GetSize() << ' ' << style.GetSecondDimension() << ' '
        << style.GetThirdDimension() << ' ' << style.GetFourthDimension() << ' ' << style.GetHoleDiameter() << ' '
        << style.IsPlated();
    // Exceptions compare as a set by layer.
    std::vector<std::string> exceptions;
    for (int i = 0; i < style.CountExceptions(); ++i) {
        const CPadStyleException* x = style.GetException(i);
        std::ostringstream e;
        e << (x->GetLayer() ? x->GetLayer()->GetName().str() : std::string()) << ':' << x->GetShape() << ':' << x->GetSize() << ':'
          << x->GetSecondDimension();
        exceptions.push_back(e.str());
    }
    // Sorting makes the order of the exceptions irrelevant: two styles that hold the same
    // exceptions in a different order get the same key.
    std::sort(exceptions.begin(), exceptions.end());
    for (const std::string& e : exceptions) key << ' ' << e;
    return key.str();
}

CPadStyle* PadsLibrary::FindPadStyle(const CPadStyle& candidate) const {
    // Styles are stored in design order, so the first one of a key is the
    // first equal style of the design.
    auto it = m_padStyleIndex.find(PadStyleKey(candidate));
    return it == m_padStyleIndex.end() ? nullptr : it->second;
}

CPadStyle* PadsLibrary::FindPadStyle(const CString& name) const {
    for (const auto& s : m_padStyles)
        if (s->GetName().CompareNoCase(name) == 0) return s.get();
    return nullptr;
}

CPadStyle* PadsLibrary::AddPadStyle(std::unique_ptr<CPadStyle> style) {
    CPadStyle* added = style.get();
    // The key is taken from the values at this moment. A style changed after it was added would
    // still be filed under its old key.
    m_padStyleIndex.emplace(PadStyleKey(*added), added);
    m_padStyles.push_back(std::move(style));
    return added;
}

std::string PadsLibrary::NameKey(const CString& name) {
    std::string key = name.str();
    // toupper is only defined for values of unsigned char and EOF, so a character above 127 has to
    // be cast before the call.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

CSymbol* PadsLibrary::FindSymbol(const CString& name) const {
    auto it = m_symbolIndex.find(NameKey(name));
    return it == m_symbolIndex.end() ? nullptr : it->second;
}

CSymbol* PadsLibrary::AddSymbol(const CString& name) {
    m_symbols.push_back(std::make_unique<CSymbol>(name, 0));
    // emplace leaves an existing entry alone, so of two symbols with one name FindSymbol returns
    // the one added first.
    m_symbolIndex.emplace(NameKey(name), m_symbols.back().get());
    return m_symbols.back().get();
}

void PadsLibrary::DeleteSymbol(CSymbol* symbol) {
    // The index entry goes first, while the symbol's name can still be read, and only if it points
    // to this very symbol and not to another of the same name.
    if (auto it = m_symbolIndex.find(NameKey(symbol->GetName())); it != m_symbolIndex.end() && it->second == symbol)
        m_symbolIndex.erase(it);
    std::erase_if(m_symbols, [symbol](const std::unique_ptr<CSymbol>& s) { return s.get() == symbol; });
}

// An empty package finds the component without a footprint.
PadsLibrary::Component* PadsLibrary::FindComponent(const CString& name, const CString& package) {
    auto it = m_componentIndex.find(NameKey(name));
    if (it == m_componentIndex.end()) return nullptr;
    for (Component* c : it->second)
        if (c->package.CompareNoCase(package) == 0) return c;
    return nullptr;
}

// Adds without looking for an equal name and package; FindComponent is there for that.
PadsLibrary::Component* PadsLibrary::AddComponent(const CString& name, const CString& package) {
    m_components.push_back(std::make_unique<Component>());
    m_components.back()->name = name;
    m_components.back()->package = package;
    m_componentIndex[NameKey(name)].push_back(m_components.back().get());
    return m_components.back().get();
}

// Returns a copy of the list, so a caller may add components while going through it. The pointers
// in it end with DeleteComponents.
std::vector<PadsLibrary::Component*> PadsLibrary::ComponentsNamed(const CString& name) {
    auto it = m_componentIndex.find(NameKey(name));
    return it == m_componentIndex.end() ? std::vector<Component*>() : it->second;
}

void PadsLibrary::DeleteComponents(const CString& name) {
    m_componentIndex.erase(NameKey(name));
    std::erase_if(m_components, [&name](const std::unique_ptr<Component>& c) { return c->name.CompareNoCase(name) == 0; });
}
