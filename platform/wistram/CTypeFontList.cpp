/*
 * Looks up font faces by name in a list that Faces fills from the source on first use. Find tries
 * full names before families, and both lookups settle several candidates by DistanceFromPlain.
 */
#include "platform/wistram/CTypeFontList.h"

#include <cstdlib>
#include <tuple>

namespace {

// How far a face lies from its family's plain face: style flags first,
// then weight, then width.
std::tuple<int, int, int> DistanceFromPlain(const CTypeFontFace& face) {
    // Tuples compare left to right: a light face (0, 100, 0) beats a bold one (1, 300, 0).
    return {int(face.bold) + int(face.italic), std::abs(face.weight - 400), std::abs(face.width - 100)};
}

} // namespace

const std::vector<CTypeFontFace>& CTypeFontList::Faces() const {
    if (!m_loaded) {
        std::shared_ptr<const ITypeFontSource> source = m_source ? m_source : GetTypeFontSource();
        if (source) m_faces = source->ListFaces();
        // Set even without a source, so the list then stays empty and is not asked for again.
        // Returned face pointers point into this list.
        m_loaded = true;
    }
    return m_faces;
}

const CTypeFontFace* CTypeFontList::Find(const CString& name) const {
    if (name.IsEmpty()) return nullptr;
    const std::vector<CTypeFontFace>& faces = Faces();
    for (const CTypeFontFace& face : faces)
        if (face.fullName.CompareNoCase(name) == 0) return &face;
    const CTypeFontFace* best = nullptr;
    // The strict comparison keeps the earlier face on a tie.
    for (const CTypeFontFace& face : faces)
        if (face.family.CompareNoCase(name) == 0 && (!best || DistanceFromPlain(face) < DistanceFromPlain(*best)))
            best = &face;
    return best;
}

CString CTypeFontList::FindStyled(const CString& family, bool bold, bool italic) const {
    const CTypeFontFace* best = nullptr;
    // The style is fixed here, so only weight and width decide.
    for (const CTypeFontFace& face : Faces())
        if (face.family.CompareNoCase(family) == 0 && face.bold == bold && face.italic == italic &&
            (!best || DistanceFromPlain(face) < DistanceFromPlain(*best)))
            best = &face;
    return best ? best->fullName : CString();
}

int CTypeFontList::GetCount() const {
    return static_cast<int>(Faces().size());
}
