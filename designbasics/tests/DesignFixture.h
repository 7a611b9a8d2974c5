/*
 * Joins a design and a document so that each refers to the other, and fills them through setters
 * that return the fixture and can be chained. Tests reach the design through the arrow operator.
 */
#pragma once

#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"

#include <memory>
#include <string>

// A design held by a document, built step by step for a test.
template <typename Design = CPcbDesign, typename Document = CPcbDocument>
class DesignFixture {
public:
    DesignFixture() {
        // An MFC document deletes itself when its last view closes; this one is a member and must
        // not.
        m_document.m_bAutoDelete = false;
        m_document.SetDesign(&m_design);
        m_design.SetDocument(&m_document);
    }

    DesignFixture& Path(const std::string& path) {
        m_document.SetPathName(CString(path));
        m_design.SetPathName(CString(path));
        return *this;
    }
    DesignFixture& Variants(std::initializer_list<const char*> names, const char* current = nullptr) {
        for (const char* name : names) m_design.AddVariant(name);
        // The name is looked up after the adding loop, so it may be one of the names just given.
        if (current) m_design.SetCurrentVariant(m_design.FindVariant(current));
        return *this;
    }
    DesignFixture& Attribute(const char* name, int type, const char* value) {
        m_design.AddAttributeName(name, type);
        m_design.SetAttributeValue(name, value);
        return *this;
    }
    DesignFixture& Summary(const char* title) {
        CSummaryInfo& info = m_document.GetSummaryInfo();
        info.SetTitle(title);
        // Fixed times keep any text made from them the same on every run.
        info.SetCreateDate(CTime(1700000000));
        info.SetLastSaveDate(CTime(1709000000));
        info.SetEditMinutes(125);
        return *this;
    }
    DesignFixture& WithoutDocument() {
        // Cuts one direction: the document still refers to the design.
        m_design.SetDocument(nullptr);
        return *this;
    }

    Design* operator->() { return &m_design; }
    Design* Get() { return &m_design; }
    Document& GetDocument() { return m_document; }

private:
    // Declared before the document and so destroyed after it: the document's pointer to the design
    // stays valid until the document is gone.
    Design m_design;
    Document m_document;
};
