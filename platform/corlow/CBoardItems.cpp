/*
 * Creates and finds the styles and drawing items of a board. Each item is made at the end of its
 * own list, which owns it, and the caller fills in the rest through the returned pointer. The
 * whole collection comes into being on the first call of CPcbItems::Board.
 */
#include "platform/corlow/CBoardItems.h"

#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/ScmItems.h"

int CBoardItems::s_barringCharacter = '~';

// A line style decides even when its width is 0; the outline's own width counts only without a
// style.
int CBoardShapeItem::GetWidth() const {
    return lineStyle ? lineStyle->GetWidth() : shape.GetWidth();
}

// Defined here because destroying the lists needs complete item types, and the header itself only
// forward-declares CTrackStyle.
CBoardItems::CBoardItems() = default;
CBoardItems::~CBoardItems() = default;

namespace {

template <class T>
T* Append(std::vector<std::unique_ptr<T>>& items) {
    items.push_back(std::make_unique<T>());
    return items.back().get();
}

// Case is ignored and the first match wins. The Add methods do not check for duplicates, so after
// "Thin" a later "THIN" cannot be reached by name.
template <class T>
T* FindNamed(const std::vector<std::unique_ptr<T>>& items, const CString& name) {
    for (const auto& item : items)
        if (item->GetName().CompareNoCase(name) == 0) return item.get();
    return nullptr;
}

} // namespace

CLineStyle* CBoardItems::AddLineStyle(const CString& name, int width) {
    m_lineStyles.push_back(std::make_unique<CLineStyle>(name, width));
    return m_lineStyles.back().get();
}

CLineStyle* CBoardItems::FindLineStyle(const CString& name) const {
    return FindNamed(m_lineStyles, name);
}

CTrackStyle* CBoardItems::AddTrackStyle(const CString& name, int width) {
    m_trackStyles.push_back(std::make_unique<CTrackStyle>(name, width));
    return m_trackStyles.back().get();
}

CTrackStyle* CBoardItems::FindTrackStyle(const CString& name) const {
    return FindNamed(m_trackStyles, name);
}

CTypeFont* CBoardItems::AddFont(const CString& name) {
    m_fonts.push_back(std::make_unique<CTypeFont>(name));
    return m_fonts.back().get();
}

CBoardCopper* CBoardItems::AddCopper() { return Append(m_coppers); }
CBoardArea* CBoardItems::AddArea() { return Append(m_areas); }
CDimension* CBoardItems::AddDimension() { return Append(m_dimensions); }
CCallOut* CBoardItems::AddCallOut() { return Append(m_callOuts); }
CDrillTable* CBoardItems::AddDrillTable() { return Append(m_drillTables); }
CBitmapInstance* CBoardItems::AddBitmap() { return Append(m_bitmaps); }

CBoardItems& CPcbItems::Board() {
    // A shared pointer keeps the deleter made here, so that the owner's
    // destructor needs no complete type.
    if (!m_board) m_board = std::make_shared<CBoardItems>();
    return *m_board;
}
