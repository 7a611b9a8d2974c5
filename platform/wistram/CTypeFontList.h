#pragma once

#include "platform/mfc/CString.h"
#include "platform/wistram/TypeFontSource.h"

#include <memory>
#include <vector>

// The type fonts text styles may use: the faces of a font source (the
// process's, ITypeFontSource, unless one is given), read at the first
// lookup. Names are compared without regard to case.
//
// Threads: one thread at a time (the first lookup fills the list).
class CTypeFontList {
public:
    CTypeFontList() = default;
    explicit CTypeFontList(std::shared_ptr<const ITypeFontSource> source) : m_source(std::move(source)) {}

    // The face a font name names: the face of that full name, else the
    // family's plain face (of a family without one, its face nearest to
    // regular weight and normal width); null when no face has the name.
    const CTypeFontFace* Find(const CString& name) const;
    // The full name of the family's face in that style; empty when the
    // family has no face in it.
    CString FindStyled(const CString& family, bool bold, bool italic) const;
    int GetCount() const;

private:
    const std::vector<CTypeFontFace>& Faces() const;

    std::shared_ptr<const ITypeFontSource> m_source;
    mutable bool m_loaded = false;
    mutable std::vector<CTypeFontFace> m_faces;
};
