/*
 * Keeps the package definitions read from library files and picks or makes the one that suits a
 * component. Searches run over an index of exact names and wildcard patterns, built on first need
 * from the list; it holds raw pointers, so reading, adding through Add and deleting mark it stale.
 * Choose looks by package name or footprint and either hands out the definition found or puts a
 * new one in the same list, after which GetPackageDef has the body built. Component heights come
 * from attributes where there are any, and from the package otherwise.
 */
#include "librarybasics/packages/CCompPackageLibrary.h"

#include "librarybasics/libraries/CLibraryInfo.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/stannard/LengthValues.h"

#include <algorithm>
#include <climits>

IMPLEMENT_DYNCREATE(CCompPackageLibrary, CPackageLibrary)

namespace {

// Index keys and searched text must both pass through here, or lookups would depend on case.
std::string Folded(const CString& text) {
    std::string out(text.str());
    for (char& ch : out) ch = FoldCase(ch);
    return out;
}

bool HasWildcards(const CString& text) {
    return text.FindOneOf("*?") >= 0;
}

} // namespace

CCompPackageLibrary::CCompPackageLibrary() = default;

CCompPackageLibrary::~CCompPackageLibrary() {
    Reset();
}

// Replaces the contents. The old definitions are gone even if the path is empty or the read fails.
bool CCompPackageLibrary::Read() {
    Reset();
    if (m_libraryPath.IsEmpty()) return false;
    bool ok = m_definitions.Read(m_libraryPath);
    // Marked stale whatever the result, so nothing depends on a failed read having added nothing.
    m_indexValid = false;
    return ok;
}

bool CCompPackageLibrary::Read(const CString& path) {
    SetLibrary(path);
    return Read();
}

bool CCompPackageLibrary::Write() {
    return !m_libraryPath.IsEmpty() && m_definitions.Write(m_libraryPath);
}

bool CCompPackageLibrary::Write(const CString& path) {
    SetLibrary(path);
    return Write();
}

void CCompPackageLibrary::Reset() {
    // The cached lengths were converted with m_design, which Load replaces after this call, so
    // they must not outlive it.
    m_distanceCache.clear();
    m_definitions.DeleteAll();
    m_indexValid = false;
}

// The index is rebuilt at the next search and not here, so adding many definitions in a row costs
// one rebuild.
bool CCompPackageLibrary::Add(CCompPackageDef* def) {
    m_definitions.Add(def);
    m_indexValid = false;
    return true;
}

bool CCompPackageLibrary::Delete(CCompPackageDef* def) {
    if (!m_definitions.Delete(def)) return false;
    // The index would otherwise still hold a pointer to the deleted definition.
    m_indexValid = false;
    return true;
}

void CCompPackageLibrary::DiscardPrimitives() {
    for (POSITION pos = m_definitions.GetHeadPosition(); pos;) m_definitions.GetNext(pos)->DiscardPrimitives(true);
}

// pos is left standing after the definition returned, ready for NextPackage; an empty list gives
// null at once.
CCompPackageDef* CCompPackageLibrary::FirstPackage(POSITION& pos) const {
    pos = m_definitions.GetHeadPosition();
    return NextPackage(pos);
}

CCompPackageDef* CCompPackageLibrary::NextPackage(POSITION& pos) const {
    return pos ? m_definitions.GetNext(pos) : nullptr;
}

CCompPackageDef* CCompPackageLibrary::FirstPackage(POSITION& pos, bool rule) const {
    pos = m_definitions.GetHeadPosition();
    return NextPackage(pos, rule);
}

// Passes over definitions of the other kind, and returns null once the list is used up.
CCompPackageDef* CCompPackageLibrary::NextPackage(POSITION& pos, bool rule) const {
    while (pos) {
        CCompPackageDef* def = m_definitions.GetNext(pos);
        if (def->IsRule() == rule) return def;
    }
    return nullptr;
}

// Compares only the definition's own name, without aliases or wildcards, and takes the first in
// the list.
CCompPackageDef* CCompPackageLibrary::FindPackage(const CString& name) const {
    for (POSITION pos = m_definitions.GetHeadPosition(); pos;) {
        CCompPackageDef* def = m_definitions.GetNext(pos);
        if (def->GetName() == name) return def;
    }
    return nullptr;
}

// Enters each plain candidate in m_byName and each definition with at least one wildcard candidate
// in m_patterns. One named DIP8 with the alias SO* goes into both: under DIP8, and as a pattern
// with the prefixes DIP8 and SO, all folded. order counts nameless definitions too, so it is the
// true place in the list.
void CCompPackageLibrary::BuildIndex() const {
    if (m_indexValid) return;
    m_byName.clear();
    m_patterns.clear();
    int order = 0;
    for (POSITION pos = m_definitions.GetHeadPosition(); pos; ++order) {
        CCompPackageDef* def = m_definitions.GetNext(pos);
        if (def->GetName().IsEmpty()) continue; // matches nothing
        // The candidates as Matches walks them: the name, then the aliases
        // up to the first empty one.
        std::vector<CString> candidates{def->GetName()};
        POSITION alias = nullptr;
        for (CString a = def->FirstAlias(alias); !a.IsEmpty(); a = def->NextAlias(alias)) candidates.push_back(a);
        bool pattern = false;
        std::vector<std::string> prefixes;
        for (const CString& candidate : candidates) {
            std::string folded = Folded(candidate);
            if (HasWildcards(candidate)) pattern = true;
            else m_byName.emplace(folded, std::make_pair(order, def));
            // Without a wildcard, find_first_of gives npos and the whole name is kept. A candidate
            // of "*" gives an empty prefix, which lets every footprint through.
            prefixes.push_back(folded.substr(0, folded.find_first_of("*?")));
        }
        if (pattern) m_patterns.push_back(Pattern{def, std::move(prefixes)});
    }
    m_indexValid = true;
}

// Needs a valid index, which FindPackage sees to. The index only narrows the choice; Matches has
// the last word.
CCompPackageDef* CCompPackageLibrary::Search(const CString& footprint, const CString& componentName, int height,
                                             bool wildcards) const {
    if (!wildcards) {
        // Only definitions with a candidate of exactly this name can match;
        // the first of them in list order wins.
        auto [first, last] = m_byName.equal_range(Folded(footprint));
        const std::pair<int, CCompPackageDef*>* best = nullptr;
        // The place in the list is compared first, so Matches runs only for entries that could
        // replace the best so far.
        for (auto it = first; it != last; ++it)
            if ((!best || it->second.first < best->first) && it->second.second->Matches(footprint, componentName, height, false))
                best = &it->second;
        return best ? best->second : nullptr;
    }
    // Definitions without a wildcard candidate that failed the exact pass
    // fail this one too: only the patterns need a look.
    std::string folded = Folded(footprint);
    // BuildIndex fills m_patterns in list order, so the first match is also the earliest in the
    // list.
    for (const Pattern& pattern : m_patterns) {
        // A cheap test to spare calls of Matches: the prefix SO lets SO14 through but not DIP14.
        bool possible = std::any_of(pattern.prefixes.begin(), pattern.prefixes.end(),
                                    [&](const std::string& prefix) { return folded.compare(0, prefix.size(), prefix) == 0; });
        if (possible && pattern.def->Matches(footprint, componentName, height, true)) return pattern.def;
    }
    return nullptr;
}

// Tries exact names before wildcards, and within each eases the demands step by step: component
// name and height, then height alone, then neither. An exact match without the height therefore
// beats a wildcard match that fits everything. The default, if there is one, comes last.
CCompPackageDef* CCompPackageLibrary::FindPackage(const CString& footprint, const CString& componentName,
                                                  int height) const {
    BuildIndex();
    for (bool wildcards : {false, true}) {
        if (CCompPackageDef* def = Search(footprint, componentName, height, wildcards)) return def;
        if (CCompPackageDef* def = Search(footprint, CString(), height, wildcards)) return def;
        if (CCompPackageDef* def = Search(footprint, CString(), -1, wildcards)) return def;
    }
    return m_definitions.GetDefault();
}

bool CCompPackageLibrary::Load(CDesign* design) {
    Reset();
    m_design = design;
    if (design)
        if (const CAttributeName* height = design->FindAttributeName(DesignAttributeId::kHeight))
            m_heightAttributeName = height->GetName();
    bool ok = true;
    if (CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPackageLibrary))) {
        // A file that fails makes the result false, but the files after it are still read.
        for (CString file = list->First(); !file.IsEmpty(); file = list->Next())
            if (CLibraryInfo::IsFileEnabled(file) && !m_definitions.Read(file)) ok = false;
    }
    // Searches prefer the earlier definition, so the sort decides which one wins and must come
    // before the index is built.
    m_definitions.Sort();
    m_indexValid = false;
    return ok;
}

CCompPackageDef* CCompPackageLibrary::Choose(const CString& footprint, const CString& componentName,
                                             const CString& packageName, int height, CComponent* component) {
    m_generated = false;
    CCompPackageDef* found = nullptr;
    // An empty package name would find the nameless bound copies of earlier
    // components: it names no package.
    if (!packageName.IsEmpty()) {
        found = FindPackage(packageName);
        if (!found) found = FindPackage(packageName, componentName, height);
    }
    if (!found) found = FindPackage(footprint, componentName, height);
    // A definition that is no rule is handed out itself when no height above 0 is asked for, so
    // several components may share the one object. A rule, or a height, leads to a new one.
    if (found && !found->IsRule() && height <= 0) return found;
    // Bound copies, of the default as well; without any definition a
    // definition generated for the component (one known by name alone gets
    // an empty definition of the defaults).
    m_generated = !found && component;
    auto* def = m_generated ? new CCompPackageDef(component, height) : new CCompPackageDef(found, height);
    m_definitions.Add(def);
    return def;
}

// Works from names alone: the footprint is recorded, but no body is built, as there is no
// component to build from.
CCompPackageDef* CCompPackageLibrary::GetPackageDefFor(const CString& footprint, const CString& componentName,
                                                       const CString& packageName, int height) {
    CCompPackageDef* def = Choose(footprint, componentName, packageName, height, nullptr);
    def->BindFootprint(footprint);
    return def;
}

// The design given to Load goes first; the component is used only without one and must then not be
// null.
CDesign* CCompPackageLibrary::DesignOf(CComponent* component) const {
    return m_design ? m_design : component->GetDesign();
}

bool CCompPackageLibrary::ValueOf(CComponent* component, int id, CString& value) const {
    CDesign* design = DesignOf(component);
    const CAttributeName* name = design ? design->FindAttributeName(id) : nullptr;
    return name && component->GetAttributeValue(name->GetName(), value);
}

// The name was noted by Load, but it is looked up again, so a design without that attribute gives
// no height.
bool CCompPackageLibrary::HeightValueOf(CComponent* component, CString& value) const {
    CDesign* design = DesignOf(component);
    return !m_heightAttributeName.IsEmpty() && design && design->FindAttributeName(m_heightAttributeName) &&
           component->GetAttributeValue(m_heightAttributeName, value);
}

CCompPackageDef* CCompPackageLibrary::GetPackageDef(CComponent* component) {
    if (!component) return nullptr;
    // -1 stands for a height not given, and leaves Choose free to share a definition.
    int height = -1;
    CString value;
    if (HeightValueOf(component, value)) height = ConvertDistance(value);
    CSymbolInstance* instance = component->FirstSymbolInstance();
    if (!instance || !instance->GetSymbol()) {
        // No footprint to look up or to build over: a body of nothing.
        auto* def = new CCompPackageDef(static_cast<CCompPackageDef*>(nullptr), height);
        m_definitions.Add(def);
        return def;
    }
    CString packageName;
    // The result needs no test, since Choose takes an empty package name as none.
    ValueOf(component, DesignAttributeId::kPackageName, packageName);
    CCompPackageDef* def = Choose(instance->GetSymbol()->GetName(), component->GetName(), packageName, height, component);
    // A definition generated for the component is built already; applied
    // again, a body that its rules left out (an embedded component's) would
    // be made after all.
    if (!m_generated) def->Apply(component);
    return def;
}

// Takes the component's own attribute first, then lets areas on placed symbol instances raise it:
// 50 with areas of 30 and 80 gives 80. The caller must set height beforehand, because std::max
// reads it even when the attribute is absent.
bool CCompPackageLibrary::FindDefinedHeight(CComponent* component, int& height) {
    if (!component) return false;
    bool found = false;
    CString value;
    if (HeightValueOf(component, value)) {
        height = ConvertDistance(value);
        found = true;
    }
    POSITION pos = nullptr;
    for (CSymbolInstance* instance = component->FirstSymbolInstance(pos); instance;
         instance = component->NextSymbolInstance(pos)) {
        if (!instance->IsPlaced()) continue;
        POSITION areaPos = nullptr;
        for (CArea* area = instance->FirstArea(areaPos); area; area = instance->NextArea(areaPos))
            if (const CAttribute* attribute = area->FindAttribute(DesignAttributeId::kHeight)) {
                CString text = attribute->GetValue();
                height = std::max(height, ConvertDistance(text));
                found = true;
            }
    }
    return found;
}

// Turns to the package only when no attribute gives a height; that step may add a new definition
// to the library. A null component gives -1.
int CCompPackageLibrary::GetCompHeight(CComponent* component) {
    int height = -1;
    if (!FindDefinedHeight(component, height))
        if (CCompPackageDef* def = GetPackageDef(component)) return def->GetMaxHeight();
    return height;
}

// Works on a trimmed lower-case copy, so " 10MM " and "10mm" share one cache entry and the
// caller's text is unchanged. An empty text gives -1.
int CCompPackageLibrary::ConvertDistance(CString& text) {
    CString key = text;
    key.MakeLower();
    key.Trim();
    if (key.IsEmpty()) return -1;
    auto cached = m_distanceCache.find(key.str());
    if (cached != m_distanceCache.end()) return cached->second;
    int value = -1;
    // value is preset to -1 and cached whatever the read returns, so a text that cannot be read is
    // not parsed again before the next Reset.
    ReadLengthValue(m_design, key, value);
    m_distanceCache.emplace(key.str(), value);
    return value;
}
