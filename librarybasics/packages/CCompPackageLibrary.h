#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "librarybasics/packages/CCompPackageDefList.h"
#include "platform/corlow/LibraryDesigns.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class CComponent;
class CDesign;

// A package library: the host's document of one package library file, and
// the object the rest of the suite asks which 3D body a component has.
// Definitions returned stay valid until the next Reset, Read, Load or the
// library's end; callers never free them.
class CADDLESTONE_API CCompPackageLibrary : public CPackageLibrary {
    DECLARE_DYNCREATE(CCompPackageLibrary)
public:
    CCompPackageLibrary();
    ~CCompPackageLibrary() override;

    void SetLibrary(const CString& path) { m_libraryPath = path; }
    const CString& GetLibrary() const { return m_libraryPath; }
    // Reset, then the library file; false without a path or for a file
    // that cannot be read whole.
    bool Read();
    bool Read(const CString& path);
    bool Write();
    bool Write(const CString& path);

    // Frees the definitions (the default and the messages stay).
    void Reset();
    // Appends, taking ownership (not re-sorted).
    bool Add(CCompPackageDef* def);
    bool Delete(CCompPackageDef* def);
    void DiscardPrimitives();

    CCompPackageDef* FirstPackage(POSITION& pos) const;
    CCompPackageDef* NextPackage(POSITION& pos) const;
    CCompPackageDef* FirstPackage(POSITION& pos, bool rule) const;
    CCompPackageDef* NextPackage(POSITION& pos, bool rule) const;

    // The first definition of exactly that name (case included).
    CCompPackageDef* FindPackage(const CString& name) const;
    // The pattern search: an exact pass, then one with wildcards; each tries
    // (footprint, component, height), (footprint, "", height) and
    // (footprint, "", any height). Without a match: the default definition.
    CCompPackageDef* FindPackage(const CString& footprint, const CString& componentName, int height) const;

    // Reads every enabled package library of the library settings; false
    // when one could not be read (the others are loaded). Remembers the
    // design and the name of its height attribute.
    bool Load(CDesign* design);

    // The definition bound to a component, owned by the library: found by
    // the component's package attribute, then by its footprint, else a bound
    // copy of the default; a rule or a height from the component's height
    // attribute gives a bound copy. Applied to the component in every case.
    // A component without a symbol instance gets an empty definition. Null
    // only for a null component.
    CCompPackageDef* GetPackageDef(CComponent* component);
    // Heights given by attributes: the component's height attribute, then the
    // largest height of an area of its placed symbol instances. False, height
    // untouched, when none gives one.
    bool FindDefinedHeight(CComponent* component, int& height);
    // The defined height, else the overall height of its definition.
    int GetCompHeight(CComponent* component);
    // A height text as database units; -1 for an empty or unreadable text.
    // Texts already converted come from a cache that Reset empties.
    int ConvertDistance(CString& text);
    const CString& GetHeightAttributeName() const { return m_heightAttributeName; }

    // The definition for a component given by its footprint, name, package
    // attribute (empty: none) and height (-1: none): found by package name,
    // then by the pattern search, else a bound copy of the default; a rule
    // or a height gives a bound copy. Owned by the library.
    CCompPackageDef* GetPackageDefFor(const CString& footprint, const CString& componentName,
                                      const CString& packageName, int height);

    CDesign* GetDesign() const { return m_design; }
    CCompPackageDefList& GetDefinitions() { return m_definitions; }
    CCompPackageDef* GetDefault() const { return m_definitions.GetDefault(); }

private:
    void BuildIndex() const;
    CCompPackageDef* Search(const CString& footprint, const CString& componentName, int height,
                            bool wildcards) const;
    // The definition to bind (a bound copy or a new one already joins the
    // list), before it is applied.
    // A component (null for a footprint known by name alone) that matches
    // nothing gets a definition generated for it.
    CCompPackageDef* Choose(const CString& footprint, const CString& componentName, const CString& packageName,
                            int height, CComponent* component);
    // The design whose attribute names apply to the component.
    CDesign* DesignOf(CComponent* component) const;
    // The component's value of the attribute with that fixed meaning.
    bool ValueOf(CComponent* component, int id, CString& value) const;
    bool HeightValueOf(CComponent* component, CString& value) const;

    // Whether the last Choose generated a definition for its component.
    bool m_generated = false;
    CString m_libraryPath;
    CString m_heightAttributeName;
    CDesign* m_design = nullptr; // of the last Load, not owned
    std::map<std::string, int> m_distanceCache;
    CCompPackageDefList m_definitions;

    // The search index, rebuilt when the definitions change: the definitions
    // by folded name and alias (list order), and those with wildcard names.
    mutable bool m_indexValid = false;
    mutable std::unordered_multimap<std::string, std::pair<int, CCompPackageDef*>> m_byName;
    struct Pattern {
        CCompPackageDef* def;
        // The folded text before the first wildcard of each candidate: a
        // footprint that begins with none of them cannot match.
        std::vector<std::string> prefixes;
    };
    mutable std::vector<Pattern> m_patterns;
};
