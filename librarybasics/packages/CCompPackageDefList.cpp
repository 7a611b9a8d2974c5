/*
 * Keeps a list of owned definitions and a separately owned default: clearing the list leaves the
 * default alive, so the destructor frees both, and adding only appends, leaving the order to a
 * later sort.
 */
#include "librarybasics/packages/CCompPackageDefList.h"

#include <algorithm>
#include <vector>

CCompPackageDefList::~CCompPackageDefList() {
    DeleteAll();
    SetDefault(nullptr);
    m_errors.RemoveAll();
}

void CCompPackageDefList::Sort() {
    std::vector<CCompPackageDef*> defs;
    defs.reserve(static_cast<std::size_t>(m_defs.GetCount()));
    for (POSITION pos = m_defs.GetHeadPosition(); pos;) defs.push_back(m_defs.GetNext(pos));
    std::stable_sort(defs.begin(), defs.end(), [](const CCompPackageDef* a, const CCompPackageDef* b) {
        return a->GetName().CompareNoCase(b->GetName()) < 0;
    });
    // This drops only the pointers, which defs still holds; DeleteAll would free the definitions
    // themselves.
    m_defs.RemoveAll();
    for (CCompPackageDef* def : defs) m_defs.AddTail(def);
}

void CCompPackageDefList::Add(CCompPackageDef* def) {
    if (def) m_defs.AddTail(def);
}

bool CCompPackageDefList::Delete(CCompPackageDef* def) {
    POSITION pos = def ? m_defs.Find(def) : nullptr;
    if (!pos) return false;
    m_defs.RemoveAt(pos);
    delete def;
    return true;
}

void CCompPackageDefList::DeleteAll() {
    while (!m_defs.IsEmpty()) delete m_defs.RemoveHead();
}

void CCompPackageDefList::SetDefault(CCompPackageDef* def) {
    // Setting the present default again must not free it.
    if (def == m_default) return;
    delete m_default;
    m_default = def;
}
