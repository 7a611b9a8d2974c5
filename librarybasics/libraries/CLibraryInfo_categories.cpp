// Part categories of the host's part browser and the host's library hooks.

#include "librarybasics/CaddlestoneStrings.h"
#include "librarybasics/libraries/CLibraryInfo.h"
#include "librarybasics/libraries/SettingsNames.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/RegistrySections.h"

// Constant null initialisers are in place before any dynamic initialiser runs, so a static object
// elsewhere that asks for a hook early gets null and not garbage.
CLibraryInfo::AddPartToLibraryProc CLibraryInfo::m_AddPartToLibraryProc = nullptr;
CLibraryInfo::AddSymbolToLibraryProc CLibraryInfo::m_AddSymbolToLibraryProc = nullptr;
CLibraryInfo::FindSymbolInOpenLibraryProc CLibraryInfo::m_FindSymbolInOpenLibraryProc = nullptr;
CLibraryInfo::FindPartInOpenLibraryProc CLibraryInfo::m_FindPartInOpenLibraryProc = nullptr;
CLibraryInfo::GetOpenPartLibraryProc CLibraryInfo::m_GetOpenPartLibraryProc = nullptr;

// Replaces the earlier hook without keeping or chaining it. Passing null uninstalls, and the
// getter returns whatever is stored, so a caller tests the pointer before calling through it.
void CLibraryInfo::SetAddPartToLibraryProc(AddPartToLibraryProc proc) {
    m_AddPartToLibraryProc = proc;
}

CLibraryInfo::AddPartToLibraryProc CLibraryInfo::GetAddPartToLibraryProc() {
    return m_AddPartToLibraryProc;
}

void CLibraryInfo::SetAddSymbolToLibraryProc(AddSymbolToLibraryProc proc) {
    m_AddSymbolToLibraryProc = proc;
}

CLibraryInfo::AddSymbolToLibraryProc CLibraryInfo::GetAddSymbolToLibraryProc() {
    return m_AddSymbolToLibraryProc;
}

void CLibraryInfo::SetFindSymbolInOpenLibraryProc(FindSymbolInOpenLibraryProc proc) {
    m_FindSymbolInOpenLibraryProc = proc;
}

CLibraryInfo::FindSymbolInOpenLibraryProc CLibraryInfo::GetFindSymbolInOpenLibraryProc() {
    return m_FindSymbolInOpenLibraryProc;
}

void CLibraryInfo::SetFindPartInOpenLibraryProc(FindPartInOpenLibraryProc proc) {
    m_FindPartInOpenLibraryProc = proc;
}

CLibraryInfo::FindPartInOpenLibraryProc CLibraryInfo::GetFindPartInOpenLibraryProc() {
    return m_FindPartInOpenLibraryProc;
}

void CLibraryInfo::SetGetOpenPartLibraryProc(GetOpenPartLibraryProc proc) {
    m_GetOpenPartLibraryProc = proc;
}

CLibraryInfo::GetOpenPartLibraryProc CLibraryInfo::GetGetOpenPartLibraryProc() {
    return m_GetOpenPartLibraryProc;
}

namespace {

// The categories of a section in the counted form.
void ReadCountedCategories(const CString& section, CPartCategoryList& list) {
    CAppRegistry registry(section);
    int count = 0;
    // A missing, zero or negative Count leaves the list as it was passed in.
    if (!registry.GetValue("Count", count) || count <= 0) return;
    for (int i = 0; i < count; ++i) {
        CString name;
        // A gap in the numbering is skipped and does not end the loop: with Count 3 and no Name1,
        // categories 0 and 2 are still added.
        if (!registry.GetValue(CString::Formatted("Name%d", i), name)) continue;
        auto* category = new tag_CPartCategory;
        category->name = name;
        CString split;
        // Split is stored as text but only its first character counts. When it is absent or empty,
        // the field keeps the 0 it was created with.
        if (registry.GetValue(CString::Formatted("Split%d", i), split) && !split.IsEmpty()) category->split = split[0];
        registry.GetValue(CString::Formatted("FilterName%d", i), category->filterName);
        registry.GetValue(CString::Formatted("Filter%d", i), category->filter);
        registry.GetValue(CString::Formatted("NumPins%d", i), category->numPins);
        list.AddTail(category);
    }
}

} // namespace

// Appends to the list without clearing it, so entries already there stay in front. The first of
// the two sections that exists decides the result, even when it yields nothing: a section with
// Count 0 adds no category and the older form is not consulted.
void CLibraryInfo::GetPartCategoryList(CRuntimeClass* runtimeClass, CPartCategoryList& list) {
    if (!runtimeClass) return;
    CString className = runtimeClass->m_lpszClassName;
    for (const char* root : {settings::kPartBrowserCategories, settings::kPartCategory}) {
        CString section = CString(root) + "\\" + className;
        if (RegistrySectionExists(section)) {
            ReadCountedCategories(section, list);
            return;
        }
    }
    // The older form: one category per class.
    CAppRegistry registry(settings::kPartCategory);
    CString name;
    // A name that is absent or stored empty is replaced by the one from the string resources.
    if (!registry.GetValue(className, name) || name.IsEmpty()) name.LoadString(IDS_PART_CATEGORY);
    CString split = "/";
    registry.GetValue(className + "Split", split);
    if (name.IsEmpty()) return;
    auto* category = new tag_CPartCategory;
    category->name = name;
    // The slash applies only when no split value is stored. A value stored as empty text means no
    // split character and becomes 0.
    category->split = split.IsEmpty() ? 0 : split[0];
    list.AddTail(category);
}

// Only reads the list, which keeps its categories. A null class changes nothing in the settings.
void CLibraryInfo::SetPartCategoryList(CRuntimeClass* runtimeClass, CPartCategoryList& list) {
    if (!runtimeClass) return;
    CAppRegistry registry(CString(settings::kPartCategory) + "\\" + runtimeClass->m_lpszClassName);
    // The old section goes first, because values are only added below: after a change from five
    // categories to two, Name2 to Name4 and their companions would otherwise remain.
    registry.DeleteKey();
    int written = 0;
    POSITION pos = nullptr;
    for (tag_CPartCategory* category = list.First(pos); category; category = list.Next(pos), ++written) {
        registry.SetValue(CString::Formatted("Name%d", written), category->name);
        // A split of 0 is written as empty text, which ReadCountedCategories turns back into 0.
        registry.SetValue(CString::Formatted("Split%d", written), category->split ? CString(category->split, 1) : CString());
        registry.SetValue(CString::Formatted("FilterName%d", written), category->filterName);
        registry.SetValue(CString::Formatted("Filter%d", written), category->filter);
        registry.SetValue(CString::Formatted("NumPins%d", written), category->numPins);
    }
    // Written even for an empty list, as 0. The names run without gaps from 0 to Count - 1, the
    // range the reader walks.
    registry.SetValue("Count", written);
}
