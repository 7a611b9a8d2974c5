#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <vector>

class CView;

// A document of the host: data with a path and a title.
class CDocument : public CObject {
    DECLARE_DYNAMIC(CDocument)
public:
    CDocument() = default;

    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(const CString& path, bool addToRecentFiles = true);
    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const CString& title) { m_strTitle = title; }

    // Closes the document; a document that deletes itself on close is gone
    // when this returns.
    virtual void OnCloseDocument();
    // A new document: true when it is ready.
    virtual bool OnNewDocument() { return true; }

    bool m_bAutoDelete = true;

protected:
    CString m_strPathName;
    CString m_strTitle;

public:
    // The views that show the document, in the order they were added; a
    // view's window may be shown or hidden. The document does not own them.
    void AddView(CView* view);
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& position) const;

private:
    std::vector<CView*> m_views;
};

// A document that may hold embedded items.
class COleDocument : public CDocument {
    DECLARE_DYNAMIC(COleDocument)
};
