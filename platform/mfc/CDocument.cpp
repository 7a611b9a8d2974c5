#include "platform/mfc/CDocument.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CObject)
IMPLEMENT_DYNAMIC(COleDocument, CDocument)

void CDocument::SetPathName(const CString& path, bool) {
    m_strPathName = path;
    int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    m_strTitle = path.Mid(slash + 1);
}

void CDocument::OnCloseDocument() {
    if (m_bAutoDelete) delete this;
}
