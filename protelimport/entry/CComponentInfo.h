#pragma once

#include "protelimport/QuillsbyApi.h"

#include "platform/mfc/CMap.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

class CPadStyle;

// What a reader has read about a component before it makes it in the
// design. The pad styles belong to the design; the record only names them.
class QUILLSBY_API CComponentInfo : public CObject {
    DECLARE_DYNAMIC(CComponentInfo)
public:
    using PadStyleMap = CMap<CString, LPCSTR, CPadStyle*, CPadStyle*>;

    // gate: 1-based symbol instance in the part, -1 for the first;
    // alternate: 0 for the normal symbol, n for "<symbol> Alternate<n>".
    CComponentInfo(const CPoint& position, const CAngle& rotation, bool bottom, const CString& pattern,
                   bool nameVisible, bool commentVisible, const CString& partName, int gate, int alternate);
    ~CComponentInfo() override;

    CString GetPattern() const { return m_Pattern; }
    CString GetPartName() const { return m_PartName; }
    CString GetName() const { return m_Name; }
    CString GetDescription() const { return m_Description; }
    CString GetComment() const { return m_Comment; }
    CAngle GetRotation() const { return m_Rotation; }
    const CPoint& GetPosition() const { return m_Position; }
    bool IsBottom() const { return m_Bottom; }
    bool IsNameVisible() const { return m_NameVisible; }
    bool IsCommentVisible() const { return m_CommentVisible; }
    int GetGate() const { return m_Gate; }
    int GetAlternate() const { return m_Alternate; }

    void SetName(const CString& name) { m_Name = name; }
    void SetPattern(const CString& pattern) { m_Pattern = pattern; }
    void SetPartName(const CString& partName) { m_PartName = partName; }
    void SetDescription(const CString& description) { m_Description = description; }
    void SetComment(const CString& comment) { m_Comment = comment; }
    void SetNameVisible(bool visible) { m_NameVisible = visible; }
    void SetCommentVisible(bool visible) { m_CommentVisible = visible; }

    // The pad styles by pad name, filled by the reader.
    PadStyleMap& GetPadStyles() { return m_PadStyles; }
    // Walks the pad styles: First starts at the beginning and behaves as
    // Next; Next gives the next pad name and style, false at the end.
    bool FirstPadStyle(CString& padName, CPadStyle*& style);
    bool NextPadStyle(CString& padName, CPadStyle*& style);

private:
    CString m_Pattern;
    CString m_PartName;
    CString m_Name;
    CString m_Description;
    CString m_Comment;
    CPoint m_Position;
    CAngle m_Rotation;
    bool m_Bottom;
    bool m_NameVisible;
    bool m_CommentVisible;
    int m_Gate;
    int m_Alternate;
    PadStyleMap m_PadStyles;
    POSITION m_PadStylePos = nullptr;
};
