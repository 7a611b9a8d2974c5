/*
 * Adds text styles to the design's list and finds them by walking it in the order added, so the
 * first of several matches wins; adding does not look for duplicates, and names are compared
 * without regard to case.
 */
#include "platform/corlow/CDesignStyles.h"

CTextStyle* CDesignStyles::AddTextStyle(const CString& name, int height, int lineWidth) {
    m_textStyles.push_back(std::make_unique<CTextStyle>(name, height, lineWidth));
    return m_textStyles.back().get();
}

CTextStyle* CDesignStyles::FindTextStyle(int height, int lineWidth) const {
    for (const auto& s : m_textStyles)
        if (!s->IsTypeFont() && s->GetHeight() == height && s->GetLineWidth() == lineWidth) return s.get();
    return nullptr;
}

CTextStyle* CDesignStyles::FindTextStyle(const CString& name) const {
    for (const auto& s : m_textStyles)
        if (s->GetName().CompareNoCase(name) == 0) return s.get();
    return nullptr;
}
