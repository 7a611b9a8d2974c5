#pragma once

#include "platform/corlow/DesignStyles.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

class CLayer;

// The text styles of a design, owned by it in the order added, and the
// defaults that new component names take: their style and their layer.
class CDesignStyles {
public:
    CTextStyle* AddTextStyle(const CString& name, int height, int lineWidth);
    // The first style of that height and stroke width without a font; null
    // when none.
    CTextStyle* FindTextStyle(int height, int lineWidth) const;
    CTextStyle* FindTextStyle(const CString& name) const;
    const std::vector<std::unique_ptr<CTextStyle>>& TextStyles() const { return m_textStyles; }

    const CTextStyle* GetComponentNameStyle() const { return m_componentNameStyle; }
    void SetComponentNameStyle(const CTextStyle* style) { m_componentNameStyle = style; }
    CLayer* GetComponentNameLayer() const { return m_componentNameLayer; }
    void SetComponentNameLayer(CLayer* layer) { m_componentNameLayer = layer; }

private:
    std::vector<std::unique_ptr<CTextStyle>> m_textStyles;
    const CTextStyle* m_componentNameStyle = nullptr;
    CLayer* m_componentNameLayer = nullptr;
};
