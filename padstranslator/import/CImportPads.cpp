/*
 * Recognises a PADS library file, reads its items into a library and can save the result. IsMyFile
 * settles the kind from the header or, failing that, the file extension, and leaves the reader at
 * the first item; ReadImport then picks the item reader for m_kind and ReadItems repeats it. The
 * helpers further down turn lengths, points, arcs, outlines and layers into library terms; they
 * depend on the current unit, scale and kind, which have to be set before they are called.
 */
#include "padstranslator/import/CImportPads.h"

#include "padstranslator/OrliskStrings.h"
#include "padstranslator/import/PadsLibraryWriter.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/Libraries.h"
#include "platform/wistram/CTypedDocument.h"

#include <cmath>
#include <limits>

CImportPads::CImportPads() {
    m_TitleId = IDS_IMPORT_TITLE;
}

CImportPads::~CImportPads() = default;

CImportReader* CImportPads::CreateReader() {
    return GetReader() ? GetReader() : CSectionImport::CreateReader();
}

UINT CImportPads::GetImportTypeString() {
    switch (m_kind) {
    case Kind::PartTypes: return IDS_READING_PART_TYPES;
    case Kind::Decals: return IDS_READING_DECALS;
    case Kind::CaeDecals: return IDS_READING_CAE_DECALS;
    case Kind::None: break;
    }
    return IDS_IMPORT_TITLE;
}

namespace {

// The kind a PADS header token names: the words after its first "-".
// False when the header is not one this reader knows.
bool CheckHeader(const CString& token, CImportPads::Kind& kind) {
    // "*PADS-LIBRARY-PCB-DECALS*" is cut to "LIBRARY-PCB-DECALS*", then to the word "PCB", which
    // gives Decals. True with the kind still None means a known header that names no library, as
    // for POWERPCB, PERFORM or a header without "-".
    kind = CImportPads::Kind::None;
    const int dash = token.Find('-');
    if (dash < 0) return true;
    const CString rest = token.Mid(dash + 1);
    const int second = rest.Find('-');
    const CString first = second < 0 ? rest : rest.Left(second);
    if (first.CompareNoCase("POWERPCB") == 0 || first.CompareNoCase("PERFORM") == 0) return true;
    if (first.CompareNoCase("LIBRARY") != 0 || second < 0) return false;
    CString word = rest.Mid(second + 1);
    if (const int end = word.Find('-'); end >= 0) word = word.Left(end);
    if (word.CompareNoCase("PART") == 0) kind = CImportPads::Kind::PartTypes;
    else if (word.CompareNoCase("PCB") == 0) kind = CImportPads::Kind::Decals;
    else if (word.CompareNoCase("SCH") == 0) kind = CImportPads::Kind::CaeDecals;
    else return false;
    return true;
}

CTypedDocTemplate* TemplateFor(CImportPads::Kind kind) {
    switch (kind) {
    case CImportPads::Kind::Decals: return CTypedDocTemplate::Find(RUNTIME_CLASS(CPcbSymbolLibrary));
    case CImportPads::Kind::PartTypes: return CTypedDocTemplate::Find(RUNTIME_CLASS(CPartLibrary));
    case CImportPads::Kind::CaeDecals: return CTypedDocTemplate::Find(RUNTIME_CLASS(CScmSymbolLibrary));
    case CImportPads::Kind::None: break;
    }
    return nullptr;
}

CString Extension(const CString& path) {
    // A dot in a folder name is no extension: "/a.b/file" gives an empty text, "/a.b/file.d" gives
    // ".d".
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    const int dot = path.ReverseFind('.');
    return dot > slash ? path.Mid(dot) : CString();
}

} // namespace

bool CImportPads::IsMyFile(const CString& path, UINT, CTypedDocTemplate*& docTemplate, void*&, bool checkContent) {
    m_kind = Kind::None;
    m_hasHeader = false;
    CImportReader* reader = CreateReader();
    if (!reader->Open(path)) return false;
    CString token;
    if (!reader->FirstLine() || !reader->Peek(token)) return false;
    if (token.GetLength() >= 5 && token.Mid(1, 4).CompareNoCase("PADS") == 0) {
        Kind kind = Kind::None;
        if (!CheckHeader(token, kind)) return false;
        // The file is accepted without a template, and with m_kind at None ReadImport reports that
        // it holds no library.
        if (kind == Kind::None) return true;
        m_kind = kind;
        m_hasHeader = true;
        docTemplate = TemplateFor(kind);
        // Steps over the header so that the first item is next; without a header the first line is
        // taken as an item already.
        reader->NextLine();
        return true;
    }
    const CString extension = Extension(path);
    Kind kind = Kind::None;
    if (extension.CompareNoCase(".d") == 0) kind = Kind::Decals;
    else if (extension.CompareNoCase(".c") == 0) kind = Kind::CaeDecals;
    else if (extension.CompareNoCase(".p") == 0) kind = Kind::PartTypes;
    else return false;
    m_kind = kind;
    if (checkContent) {
        // One item is read on trial. m_kind is set before, because the layer helpers ask for it,
        // and the mark is put back so that the real read meets the same item again.
        const CImportReader::Mark start = reader->GetMark();
        bool ok = false;
        if (kind == Kind::Decals) ok = ReadPartDecal(true);
        else if (kind == Kind::CaeDecals) ok = ReadCaeDecal(true);
        else ok = ReadPartType(true);
        reader->SetMark(start);
        if (!ok) {
            m_kind = Kind::None;
            return false;
        }
    }
    docTemplate = TemplateFor(kind);
    return true;
}

// The result becomes complete when the loop runs out, at a token starting with "*" or with no
// token left, and no error is flagged; a file without items counts too. A failed item ends the
// pass before the result is set.
void CImportPads::ReadItems(bool (CImportPads::*readItem)(bool)) {
    SetPos();
    CString token;
    while (Reader().Peek(token) && token.Left(1) != "*") {
        const std::size_t reported = GetMessages().size();
        const CImportReader::Mark start = Reader().GetMark();
        if (!(this->*readItem)(false)) {
            // An item that ends the pass without a word of its own (a head
            // with nothing after its name) is still named.
            if (GetMessages().size() == reported) {
                // The failed read may have moved on, so the reader goes back to the item's head
                // before the error is raised; token still holds the first word of that item.
                Reader().SetMark(start);
                Error(m_kind == Kind::PartTypes ? IDS_ERROR_PART_TYPE : IDS_ERROR_PART_DECAL, token);
            }
            return;
        }
        SetPos();
    }
    if (!m_ErrorFlag) m_Result = MerrowbyComplete;
}

void CImportPads::ReadImport() {
    switch (m_kind) {
    case Kind::PartTypes: ReadItems(&CImportPads::ReadPartType); break;
    case Kind::Decals:
        m_topPadLayer = ElectricalLayer("Top", 0);
        m_bottomPadLayer = ElectricalLayer("Bottom", 1);
        ReadItems(&CImportPads::ReadPartDecal);
        break;
    case Kind::CaeDecals:
        PrepareCaeRead();
        ReadItems(&CImportPads::ReadCaeDecal);
        break;
    case Kind::None:
        // A PADS design file passes the header test but holds no library.
        Error(IDS_NO_LIBRARY_KIND, m_Path);
        break;
    }
}

MerrowbyResult CImportPads::ImportLibrary(const CString& path, CDesign* design) {
    const MerrowbyResult result = Import(path, design, 0, nullptr);
    if (result != MerrowbyComplete || !design || design->GetPathName().IsEmpty()) return result;
    std::string error;
    const std::string target = design->GetPathName().str();
    const bool saved = m_kind == Kind::PartTypes ? PadsLibraryWriter::SaveComponents(m_library, target, error)
                                                 : PadsLibraryWriter::SaveSymbols(m_library, target, error);
    if (saved) return result;
    ErrorText(CString(error));
    // A failed save turns a complete read into no result, both in the member and for the caller.
    m_Result = MerrowbyNone;
    return m_Result;
}

// Values and units.

bool CImportPads::ReadLength(int& value) {
    // m_LengthUnit is refreshed from m_lengthUnit at every read, so a unit set by ApplyUnitsLetter
    // holds from the next length on.
    m_LengthUnit = m_lengthUnit;
    return CSectionImport::ReadLength(value);
}

bool CImportPads::ReadPoint(CPoint& point) {
    int x = 0, y = 0;
    if (!ReadLength(x) || !ReadLength(y)) return false;
    // Scaled in 64 bits, so that the range test sees the true product: 2000000000 at scale 2 is
    // 4000000000, which fails, and point stays unchanged.
    const long long sx = static_cast<long long>(x) * m_pointScale;
    const long long sy = static_cast<long long>(y) * m_pointScale;
    if (std::llabs(sx) > std::numeric_limits<int>::max() || std::llabs(sy) > std::numeric_limits<int>::max())
        return false;
    point = CPoint(static_cast<int>(sx), static_cast<int>(sy));
    return true;
}

// The sign is handed back apart and the angle is a magnitude: -900 with a divisor of 10 gives 90
// degrees and negative set.
bool CImportPads::ReadArcAngle(CAngle& angle, bool& negative) {
    int v = 0;
    if (!Reader().Read(v)) return false;
    negative = v < 0;
    const long long magnitude = std::llabs(static_cast<long long>(v));
    angle = CAngle::FromDegrees(static_cast<double>(magnitude) / m_arcAngleDivisor);
    return true;
}

bool CImportPads::ApplyUnitsLetter(const CString& letter) {
    // One unit is remembered, not a stack, so RestoreUnits has to come before the next letter is
    // applied if the outer unit is to return.
    m_savedLengthUnit = m_lengthUnit;
    if (letter.CompareNoCase("I") == 0) m_lengthUnit = kMil;
    else if (letter.CompareNoCase("M") == 0) m_lengthUnit = kMillimetre;
    else return false;
    return true;
}

void CImportPads::RestoreUnits() {
    m_lengthUnit = m_savedLengthUnit;
}

bool CImportPads::ReadUnitsLetter() {
    CString token;
    if (Reader().Peek(token) && (token.CompareNoCase("I") == 0 || token.CompareNoCase("M") == 0)) {
        Reader().Read();
        return ApplyUnitsLetter(token);
    }
    // No letter means mils, and the token looked at stays unread for the caller.
    return ApplyUnitsLetter("I");
}

// Shapes of pieces.

namespace {

bool IsOneOf(const CString& word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (word.CompareNoCase(w) == 0) return true;
    return false;
}

} // namespace

bool IsCircleKeyword(const CString& k) {
    return IsOneOf(k, {"CIRCLE", "COPCIR", "CIRCUT", "BRDCIR", "KPTCIR", "FILCIR"});
}
// CIRCLE is not listed, but ReadShape closes a circle on its own.
bool IsClosedKeyword(const CString& k) {
    return IsOneOf(k, {"CLOSED", "COPCLS", "COPCIR", "FILLED", "FILCIR", "POLY", "BRDCLS", "BRDCIR", "KPTCLS",
                       "KPTCIR", "COPCUT", "CIRCUT"});
}
bool IsFilledKeyword(const CString& k) {
    return IsOneOf(k, {"COPCLS", "COPCIR", "POUROUT", "FILLED", "FILCIR"});
}
bool IsCopperKeyword(const CString& k) {
    return IsOneOf(k, {"COPCLS", "COPOPN", "COPCIR", "COPCUT", "CIRCUT"});
}

bool CImportPads::ReadShape(const CString& keyword, CShape& shape, int corners, const CPoint& offset) {
    if (IsCircleKeyword(keyword)) {
        CPoint first, second;
        if (corners != 2 || !ReadPoint(first)) return false;
        Reader().NextLine();
        if (!ReadPoint(second)) return false;
        if (first == second) return false;
        first = first + offset;
        second = second + offset;
        // The two points are the ends of a diameter, joined by two half turns: (-10,0) and (10,0)
        // give a circle of radius 10 about the origin. Equal points leave no diameter and were
        // refused above.
        shape.Start(first);
        shape.ArcTo(second, 18000000);
        shape.ArcTo(first, 18000000);
        shape.Close();
        Reader().NextLine();
        return true;
    }
    // The angles on a corner's line belong to the segment towards the next corner, so the sweep
    // waits here for one turn of the loop.
    int pendingSweep = 0;
    CPoint last;
    for (int i = 0; i < corners; ++i) {
        CPoint p;
        if (!ReadPoint(p)) return false;
        p = p + offset;
        if (i == 0) shape.Start(p);
        else if (pendingSweep != 0 && p != last) shape.ArcTo(p, pendingSweep);
        else shape.LineTo(p);
        last = p;
        pendingSweep = 0;
        if (Reader().Peek()) {
            // The begin angle is read to get past it; the sweep and its sign decide the arc. A
            // sweep of 450 degrees is reduced to 90.
            CAngle begin, sweep;
            bool negative = false, ignored = false;
            if (!ReadArcAngle(begin, ignored) || !ReadArcAngle(sweep, negative)) return false;
            // A full turn cannot be one segment; it is left straight.
            const int value = sweep.Value() % 36000000;
            pendingSweep = negative ? -value : value;
        }
        Reader().NextLine();
    }
    if (IsClosedKeyword(keyword)) shape.Close();
    return true;
}

CBoundaryShape CImportPads::Outline(const CShape& shape) {
    CBoundaryShape outline;
    // Copies the plain shape part and leaves whatever CBoundaryShape adds at its defaults.
    static_cast<CShape&>(outline) = shape;
    return outline;
}

// Layers.

CLayer* CImportPads::ElectricalLayer(const CString& name, int side) {
    if (CLayer* layer = m_library.FindLayer(name)) return layer;
    return m_library.AddLayer(name, CLayer::kElectricalType, side);
}

CLayer* CImportPads::LayerForNumber(int number) {
    if (m_kind == Kind::CaeDecals) return nullptr;
    // Without this memory a non-electrical number would get another new layer at every mention,
    // since the code below takes the next free name. With m_bottomLayerNumber at 4, 1 is Top, 2
    // and 3 are layers named by number, 4 is Bottom and 5 gets a non-electrical layer. An entry is
    // not revised, so the bottom number must be known before the first lookup.
    if (auto it = m_layerMap.find(number); it != m_layerMap.end()) return it->second;
    CLayer* layer = nullptr;
    if (number == 0) layer = nullptr; // every copper layer
    else if (number == 1) layer = ElectricalLayer("Top", 0);
    else if (number == m_bottomLayerNumber) layer = ElectricalLayer("Bottom", 1);
    else if (number > 1 && number < m_bottomLayerNumber) layer = ElectricalLayer(CString::Formatted("%d", number), 2);
    else {
        CString name;
        for (int n = 1;; ++n) {
            name.Format("%s%d", LoadStringResource(IDS_NON_ELECTRICAL).str().c_str(), n);
            if (!m_library.FindLayer(name)) break;
        }
        layer = m_library.AddLayer(name, 4, 0);
    }
    m_layerMap[number] = layer;
    return layer;
}

// Takes a plain number, or ZEZOZU followed by ELEC or NONELEC and a name. True with a null layer
// is a valid answer, for number 0 and for CAE decals, where the words are still read to keep the
// position right.
bool CImportPads::ReadLayer(CLayer*& layer) {
    int number = 0;
    if (Reader().Read(number)) {
        layer = LayerForNumber(number);
        return true;
    }
    CString word, electrical, name;
    if (!Reader().Read(word) || word.CompareNoCase("ZEZOZU") != 0) return false;
    if (!Reader().Read(electrical) || !Reader().Read(name) || name.IsEmpty()) return false;
    const bool isElectrical = electrical.CompareNoCase("ELEC") == 0;
    if (!isElectrical && electrical.CompareNoCase("NONELEC") != 0) return false;
    if (m_kind == Kind::CaeDecals) {
        layer = nullptr;
        return true;
    }
    layer = m_library.FindLayer(name);
    if (!layer) {
        // For a new layer the side comes from its name: "Bottom Paste" goes to side 1, a name
        // without "Bottom" to side 0.
        const int side = name.Find("Bottom") >= 0 ? 1 : 0;
        layer = m_library.AddLayer(name, isElectrical ? CLayer::kElectricalType : 4, side);
    }
    return true;
}

CLayer* CImportPads::SilkLayer(int side) {
    for (const auto& e : m_library.Layers())
        if (e.layer->GetType() == 4 && e.side == side && e.layer->GetName().Find("Silk") >= 0) return e.layer.get();
    return m_library.AddLayer(side == 1 ? "Bottom Silk" : "Top Silk", 4, side);
}

const CLayer* CImportPads::NameLayer() {
    if (!m_nameLayer) m_nameLayer = SilkLayer(0);
    return m_nameLayer;
}

const CTextStyle* CImportPads::NameStyle() {
    // Looked up on first use and kept, like the name layer.
    if (!m_nameStyle) m_nameStyle = m_library.FindTextStyle(50 * 2540, 10 * 2540);
    return m_nameStyle;
}
