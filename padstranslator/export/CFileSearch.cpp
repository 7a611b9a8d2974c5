#include "padstranslator/export/CFileSearch.h"

#include "platform/wistram/FileExtensions.h"

SelectItem_tag& CFileSearch::AddFilter(int key, int flags, const CString& description, const CString& extension,
                                       const CString& defaultName) {
    auto item = std::make_unique<SelectItem_tag>();
    item->key = key;
    item->flags = flags;
    item->description = description;
    item->extension = NormaliseExtension(extension);
    item->defaultName = defaultName;
    m_filters.push_back(std::move(item));
    return *m_filters.back();
}
