/*
 * Sets up the component record and walks its pad styles. The walk's position is kept in the record
 * itself, so one record supports one walk at a time, and starting again with FirstPadStyle resets
 * it.
 */
#include "protelimport/entry/CComponentInfo.h"

IMPLEMENT_DYNAMIC(CComponentInfo, CObject)

namespace {
constexpr UINT kPadStyleBuckets = 17;
constexpr int kPadStyleBlockSize = 10;
} // namespace

CComponentInfo::CComponentInfo(const CPoint& position, const CAngle& rotation, bool bottom, const CString& pattern,
                               bool nameVisible, bool commentVisible, const CString& partName, int gate, int alternate)
    : m_Pattern(pattern), m_PartName(partName), m_Position(position), m_Rotation(rotation), m_Bottom(bottom),
      m_NameVisible(nameVisible), m_CommentVisible(commentVisible), m_Gate(gate), m_Alternate(alternate),
      m_PadStyles(kPadStyleBlockSize) {
    m_PadStyles.InitHashTable(kPadStyleBuckets);
}

CComponentInfo::~CComponentInfo() = default;

// An empty map has no start position, so the call to NextPadStyle returns false at once.
bool CComponentInfo::FirstPadStyle(CString& padName, CPadStyle*& style) {
    m_PadStylePos = m_PadStyles.GetStartPosition();
    return NextPadStyle(padName, style);
}

bool CComponentInfo::NextPadStyle(CString& padName, CPadStyle*& style) {
    // At the end both output arguments keep their former values.
    if (!m_PadStylePos) return false;
    m_PadStyles.GetNextAssoc(m_PadStylePos, padName, style);
    return true;
}
