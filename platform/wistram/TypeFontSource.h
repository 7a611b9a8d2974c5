#pragma once

#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

// One installed face of a type font: the family files name it by, its full
// name ("DejaVu Sans Bold Oblique"), its style word, whether it is bold or
// italic, its weight (400 regular, 700 bold) and width (100 normal), and the
// file it is read from.
struct CTypeFontFace {
    CString family;
    CString fullName;
    CString style;
    bool bold = false;
    bool italic = false;
    int weight = 400;
    int width = 100;
    CString file;
};

// Where the type fonts a text style may use come from.
class ITypeFontSource {
public:
    virtual ~ITypeFontSource() = default;
    // Every face, the same list in the same order for the same fonts.
    virtual std::vector<CTypeFontFace> ListFaces() const = 0;
};

// A fixed list of faces (tests; hosts that ship their fonts).
class CFixedTypeFontSource : public ITypeFontSource {
public:
    explicit CFixedTypeFontSource(std::vector<CTypeFontFace> faces) : m_faces(std::move(faces)) {}
    std::vector<CTypeFontFace> ListFaces() const override { return m_faces; }

private:
    std::vector<CTypeFontFace> m_faces;
};

// The scalable fonts that fontconfig finds on this machine, ordered by
// family, style and file. Each call asks fontconfig afresh.
class CInstalledTypeFontSource : public ITypeFontSource {
public:
    std::vector<CTypeFontFace> ListFaces() const override;
};

// The source of the process: what a CTypeFontList made without a source of
// its own reads. The installed fonts until another is set; setting null
// brings them back. Set returns the source it replaces.
// Threads: the pointer itself is guarded; a source is read by one list at a
// time and must not change while readers run.
std::shared_ptr<const ITypeFontSource> GetTypeFontSource();
std::shared_ptr<const ITypeFontSource> SetTypeFontSource(std::shared_ptr<const ITypeFontSource> source);
