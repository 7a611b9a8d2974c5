#pragma once

#include "protelimport/QuillsbyApi.h"

#include "platform/mfc/CObject.h"
#include "platform/pellan/CPoint.h"

// A bus entry of a schematic kept until the sheet's busses and wires are
// known: its two ends, the second being the one on a bus when one was found.
class QUILLSBY_API CBusTerminalInfo : public CObject {
    DECLARE_DYNAMIC(CBusTerminalInfo)
public:
    CBusTerminalInfo(const CPoint& first, const CPoint& second) : m_First(first), m_Second(second) {}
    ~CBusTerminalInfo() override;

    const CPoint& GetFirst() const { return m_First; }
    const CPoint& GetSecond() const { return m_Second; }

private:
    CPoint m_First;
    CPoint m_Second;
};
