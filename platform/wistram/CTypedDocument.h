#pragma once

#include "platform/mfc/CDocument.h"
#include "platform/wistram/CSummaryInfo.h"

// A document of one of the host's document templates, with its summary
// information.
class CTypedDocument : public COleDocument {
    DECLARE_DYNAMIC(CTypedDocument)
public:
    CSummaryInfo& GetSummaryInfo() { return m_summaryInfo; }
    const CSummaryInfo& GetSummaryInfo() const { return m_summaryInfo; }

private:
    CSummaryInfo m_summaryInfo;
};

// A kind of document the host can make and open.
class CTypedDocTemplate : public CObject {
    DECLARE_DYNAMIC(CTypedDocTemplate)
};
