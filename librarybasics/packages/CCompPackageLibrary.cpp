#include "librarybasics/packages/CCompPackageLibrary.h"

#include "librarybasics/libraries/CLibraryInfo.h"

#include <algorithm>
#include <climits>

IMPLEMENT_DYNCREATE(CCompPackageLibrary, CPackageLibrary)

namespace {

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

bool CCompPackageLibrary::Read() {
    Reset();
    if (m_libraryPath.IsEmpty()) return false;
    bool ok = m_definitions.Read(m_libraryPath);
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
    m_definitions.DeleteAll();
    m_indexValid = false;
}

bool CCompPackageLibrary::Add(CCompPackageDef* def) {
    m_definitions.Add(def);
    m_indexValid = false;
    return true;
}

bool CCompPackageLibrary::Delete(CCompPackageDef* def) {
    if (!m_definitions.Delete(def)) return false;
    m_indexValid = false;
    return true;
}

void CCompPackageLibrary::DiscardPrimitives() {
    for (POSITION pos = m_definitions.GetHeadPosition(); pos;) m_definitions.GetNext(pos)->DiscardPrimitives(true);
}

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

CCompPackageDef* CCompPackageLibrary::NextPackage(POSITION& pos, bool rule) const {
    while (pos) {
        CCompPackageDef* def = m_definitions.GetNext(pos);
        if (def->IsRule() == rule) return def;
    }
    return nullptr;
}

CCompPackageDef* CCompPackageLibrary::FindPackage(const CString& name) const {
    for (POSITION pos = m_definitions.GetHeadPosition(); pos;) {
        CCompPackageDef* def = m_definitions.GetNext(pos);
        if (def->GetName() == name) return def;
    }
    return nullptr;
}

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
            prefixes.push_back(folded.substr(0, folded.find_first_of("*?")));
        }
        if (pattern) m_patterns.push_back(Pattern{def, std::move(prefixes)});
    }
    m_indexValid = true;
}

CCompPackageDef* CCompPackageLibrary::Search(const CString& footprint, const CString& componentName, int height,
                                             bool wildcards) const {
    if (!wildcards) {
        // Only definitions with a candidate of exactly this name can match;
        // the first of them in list order wins.
        auto [first, last] = m_byName.equal_range(Folded(footprint));
        const std::pair<int, CCompPackageDef*>* best = nullptr;
        for (auto it = first; it != last; ++it)
            if ((!best || it->second.first < best->first) && it->second.second->Matches(footprint, componentName, height, false))
                best = &it->second;
        return best ? best->second : nullptr;
    }
    // Definitions without a wildcard candidate that failed the exact pass
    // fail this one too: only the patterns need a look.
    std::string folded = Folded(footprint);
    for (const Pattern& pattern : m_patterns) {
        bool possible = std::any_of(pattern.prefixes.begin(), pattern.prefixes.end(),
                                    [&](const std::string& prefix) { return folded.compare(0, prefix.size(), prefix) == 0; });
        if (possible && pattern.def->Matches(footprint, componentName, height, true)) return pattern.def;
    }
    return nullptr;
}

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
    bool ok = true;
    if (CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPackageLibrary))) {
        for (CString file = list->First(); !file.IsEmpty(); file = list->Next())
            if (CLibraryInfo::IsFileEnabled(file) && !m_definitions.Read(file)) ok = false;
    }
    m_definitions.Sort();
    m_indexValid = false;
    return ok;
}

CCompPackageDef* CCompPackageLibrary::GetPackageDefFor(const CString& footprint, const CString& componentName,
                                                       const CString& packageName, int height) {
    CCompPackageDef* found = nullptr;
    if (!packageName.IsEmpty()) {
        found = FindPackage(packageName);
        if (!found) found = FindPackage(packageName, componentName, height);
    }
    if (!found) found = FindPackage(footprint, componentName, height);
    CCompPackageDef* def = found;
    if (!found) {
        // No definition and no default: a definition of its own, without a
        // body until the generators give it one.
        def = new CCompPackageDef(static_cast<CCompPackageDef*>(nullptr), height);
        m_definitions.Add(def);
    } else if (found->IsRule() || height > 0) {
        // Bound copies, of the default as well, are bound to the component.
        def = new CCompPackageDef(found, height);
        m_definitions.Add(def);
    }
    def->SetFootprintName(footprint);
    return def;
}
