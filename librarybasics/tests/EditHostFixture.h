/*
 * Stands in for the host application so that tests can open editors for library items without
 * windows or a second process. Code under test reaches the fixture through function pointers
 * installed in CIOop, which find the running test through s_self. Tests set the public-facing
 * switches and scripted answers first, run the code, and then read the recorded requests, opened
 * paths and questions. Host, hooks and answerer are global, so TearDown has to undo each of them.
 */
#pragma once

#include "LibraryUseFixture.h"

#include "designbasics/designhelpers/CIOop.h"
#include "librarybasics/libraries/ClosingLibrary.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/EditorDocuments.h"
#include "platform/stannard/CYesNoAllNo.h"
#include "platform/wistram/CDocumentHost.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

// Libraries, the editor templates of the host, a headless host that records
// what is shown, the host's document hooks (another instance that takes
// requests when m_otherInstance is set; technology files that open when
// listed in m_technologyFiles) and scripted answers to the overwrite
// question, in order (No once they run out).
class EditHostFixture : public LibraryUseFixture {
protected:
    void SetUp() override {
        LibraryUseFixture::SetUp();
        // TemplateOf finds a template by document class, so CountDocuments and OnlyDocument work
        // for these five classes.
        for (const CRuntimeClass* c : {RUNTIME_CLASS(CPartDocument), RUNTIME_CLASS(CPcbSymDocument),
                                       RUNTIME_CLASS(CScmSymDocument), RUNTIME_CLASS(CPcbDocSymDocument),
                                       RUNTIME_CLASS(CScmDocSymDocument)})
            CTypedDocTemplate::Add(c, CString("\n\n\n\n"));
        m_host = std::make_shared<CHeadlessDocumentHost>();
        m_previousHost = CDocumentHost::Install(m_host);
        // The hooks are plain functions with no pointer to the test, so s_self must be set before
        // one of them can be called.
        s_self = this;
        // The 21 slots go by position: opening a file is the 3rd, the question about another
        // instance the 14th and the edit request the 17th. A shifted argument would put a hook in
        // the wrong slot.
        CIOop::InitIoopFunctions(nullptr, nullptr, &OpenFileHook, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, &ForOtherInstanceHook, nullptr, nullptr,
                                 &EditLibHook, nullptr, nullptr, nullptr, nullptr);
        m_previousAnswerer = CYesNoAllNo::SetAnswerer([this](const CString& text, const CString& caption) {
            // Text and caption are stored even when no answer is left, so equal indexes in
            // m_questions and m_captions belong to one question.
            m_questions.push_back(text.str());
            m_captions.push_back(caption.str());
            // Each return of this lambda must have the same type for its result to be deduced,
            // hence the cast to int.
            if (m_answers.empty()) return static_cast<int>(IDNO);
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }
    // Documents are closed first, while the host and the hooks are still in place. s_self is
    // cleared only after the hooks are gone, since they use it without a null check.
    void TearDown() override {
        // Native designs stay open in the host; here they close with the test.
        for (CDocument* document : m_nativeDocuments) document->OnCloseDocument();
        CYesNoAllNo::SetAnswerer(m_previousAnswerer);
        CIOop::InitIoopFunctions(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr);
        s_self = nullptr;
        CDocumentHost::Install(m_previousHost);
        LibraryUseFixture::TearDown();
    }

    static CTypedDocTemplate* TemplateOf(const CRuntimeClass* documentClass) {
        return CTypedDocTemplate::Find(documentClass);
    }
    // The template must be registered, as its pointer is not checked. A null document ends the
    // walk, so a template with no documents counts zero.
    static int CountDocuments(const CRuntimeClass* documentClass) {
        int count = 0;
        POSITION pos = nullptr;
        CTypedDocTemplate* t = TemplateOf(documentClass);
        for (CTypedDocument* d = t->FirstDocument(pos); d; d = t->NextDocument(pos)) ++count;
        return count;
    }
    // Gives the first document without checking that it is the only one; pair it with
    // CountDocuments where that matters. The result is null when there is no document or it is not
    // a CDesignDocument.
    static CDesignDocument* OnlyDocument(const CRuntimeClass* documentClass) {
        POSITION pos = nullptr;
        return dynamic_cast<CDesignDocument*>(TemplateOf(documentClass)->FirstDocument(pos));
    }

    bool m_otherInstance = false;
    // Sets the reply to an edit request; a refused request is recorded too.
    bool m_otherInstanceAccepts = true;
    std::vector<std::string> m_otherInstanceRequests;
    // Paths are compared as exact strings, so list a file just as the code under test will pass
    // it.
    std::vector<std::string> m_technologyFiles;
    std::vector<std::string> m_opened;
    // Answers are taken from the front, one for each question: with {IDYES, IDNO} the first
    // question gets IDYES, the second IDNO.
    std::deque<int> m_answers;
    std::vector<std::string> m_questions;
    std::vector<std::string> m_captions;
    std::shared_ptr<CHeadlessDocumentHost> m_host;

private:
    static bool ForOtherInstanceHook(CTypedDocTemplate*) { return s_self->m_otherInstance; }
    static bool EditLibHook(CTypedDocTemplate*, const CString& name, const CString& library, const CString& technology) {
        // One request becomes one string, such as "U1|libs/a.plb|" when the technology is empty.
        s_self->m_otherInstanceRequests.push_back(name.str() + "|" + library.str() + "|" + technology.str());
        return s_self->m_otherInstanceAccepts;
    }
    // A technology file opens as a part technology document whose design
    // has one layer named after the file.
    static CDocument* OpenFileHook(const CString& path, bool, bool native) {
        // Recorded before the lookup, so paths that fail to open are listed as well. A native open
        // of a.tec is stored as "native a.tec".
        s_self->m_opened.push_back((native ? "native " : "") + path.str());
        for (const std::string& file : s_self->m_technologyFiles)
            if (file == path.str()) {
                auto* design = new CPartDesign;
                design->SetPathName(path);
                design->Frame().AddLayer("Layer of " + path, 2);
                auto* document = new CEditorDocument<CPartTechDocument>(design);
                if (native) s_self->m_nativeDocuments.push_back(document);
                return document;
            }
        // A file that is not listed gives null, which is how a test plays a failed open.
        return nullptr;
    }

    // There is one pointer for the whole program, so only one such fixture can be active at a
    // time.
    static inline EditHostFixture* s_self = nullptr;
    // TearDown calls through these raw pointers, so the documents must still be alive when the
    // test ends.
    std::vector<CDocument*> m_nativeDocuments;
    std::shared_ptr<CDocumentHost> m_previousHost;
    CYesNoAllNo::Answerer m_previousAnswerer;
};
