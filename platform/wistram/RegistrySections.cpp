/*
 * Looks for values in the section first, and for sections below it only when it holds none.
 */
#include "platform/wistram/RegistrySections.h"

#include "platform/wistram/SettingsStore.h"

bool RegistrySectionExists(const CString& section) {
    SettingsStore& store = SettingsStore::Instance();
    return !store.ValueNames(section.str()).empty() || !store.SubSectionNames(section.str()).empty();
}
