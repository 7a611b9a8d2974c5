// Writing the definition list as a package library file.

#include "librarybasics/packages/CCompPackageDefList.h"
#include "librarybasics/packages/PackageKeywords.h"
#include "librarybasics/packages/PackageNumbers.h"
#include "librarybasics/packages/PackageShapeTrace.h"
#include "platform/corlow/CSegment.h"
#include "platform/wistram/CFilePath.h"

#include <cmath>
#include <cstdio>
#include <unistd.h>

using namespace package_keywords;
using package_numbers::FormatMm;

namespace {

// Lines end as in the Windows world.
constexpr const char* kEol = "\r\n";

// A text that ends a line keeps its closing blanks only when a comma
// follows it (the reader trims lines, and drops the empty value after it).
std::string LineEnd(const std::string& text) {
    if (!text.empty() && std::string_view(" \t\r\n\v\f").find(text.back()) != std::string_view::npos) return text + ",";
    return text;
}

// Appends KEYWORD=value lines to a string that it does not own and that must outlive it. The typed
// methods turn their value into text and pass it to Line, which writes it unchanged; commas in it
// will therefore split it on reading.
class LineWriter {
public:
    explicit LineWriter(std::string& out) : m_out(out) {}

    void Text(int keyword, const CString& value) { Line(keyword, LineEnd(value.str())); }
    void Int(int keyword, int value) { Line(keyword, std::to_string(value)); }
    void Flag(int keyword, bool value) { Int(keyword, value ? 1 : 0); }
    void Length(int keyword, int units) { Line(keyword, FormatMm(units).str()); }
    void Line(int keyword, const std::string& value) {
        m_out += KeywordOf(keyword);
        m_out += '=';
        m_out += value;
        m_out += kEol;
    }

private:
    std::string& m_out;
};

// Works on its own copy, so the definition keeps its commas. Read undoes the exchange after it has
// split the line.
CString Escaped(CString name) {
    name.Replace(',', kCommaStandIn);
    return name;
}

std::string Mm(int units) {
    return FormatMm(units).str();
}

std::string Hex(COLORREF colour) {
    // A COLORREF holds red in its lowest byte, so the digits run blue, green, red without leading
    // zeros: RGB(255, 128, 0) gives "#80FF". The reader takes it as one number, not as "#RRGGBB".
    return CString::Formatted("#%X", static_cast<unsigned>(colour)).str();
}

// The last outline written, for the trace.
void WritePrimitive(std::string& out, const CCompDefPrim& p, const CShape*& lastOutline) {
    const int* n = p.GetNumbers();
    int keyword = 0;
    int lengths = 0;               // numbers [0].. written as millimetres
    std::vector<int> integers;     // then these numbers as integers
    // Each case fixes the layout of its line. For eStack, the colour is followed by numbers 0 to 4
    // in millimetres, number 5 as a plain integer, and the name. A changed count or order here
    // must be matched by the reading side.
    switch (p.GetType()) {
    case CCompDefPrim::eBox: keyword = kBox; lengths = 6; break;
    case CCompDefPrim::eHex: keyword = kHex; lengths = 6; break;
    case CCompDefPrim::eStack: keyword = kStack; lengths = 5; integers = {5}; break;
    case CCompDefPrim::eCone: keyword = kCone; lengths = 5; integers = {5}; break;
    case CCompDefPrim::ePipe: keyword = kPipe; lengths = 5; integers = {5, 6}; break;
    case CCompDefPrim::eSphere: keyword = kSphere; lengths = 4; break;
    case CCompDefPrim::eDisk: keyword = kDisk; lengths = 5; break;
    case CCompDefPrim::eElbow: keyword = kElbow; lengths = 7; break;
    case CCompDefPrim::ePrism: keyword = kPrism; lengths = 6; integers = {6}; break;
    case CCompDefPrim::eShape: keyword = kShape; lengths = 2; break;
    default: return; // Quad and Screw have no line
    }
    // Values are appended one by one (operator+ chains trip a false warning
    // of the compiler).
    std::string line = KeywordOf(keyword);
    line += '=';
    line += Hex(p.GetColourRef());
    auto add = [&line](const std::string& value) {
        line += ',';
        line += value;
    };
    for (int i = 0; i < lengths; ++i) add(Mm(n[i]));
    for (int i : integers) add(std::to_string(n[i]));
    if (keyword != kShape) {
        // An empty name leaves a closing comma; the reader drops the empty token and passes a null
        // name on.
        add(LineEnd(p.GetName().str()));
        out += line;
        out += kEol;
        return;
    }
    const CShape& outline = p.GetShape();
    // The name stands before further numbers here. Since the reader drops empty tokens, an empty
    // name would let the segment count slip into its place.
    add(p.GetName().IsEmpty() ? std::string("@@") : p.GetName().str());
    add(std::to_string(outline.CountSegments()));
    // Only the start of the outline is written; after it each segment gives just its end, as it
    // begins where the one before it stopped.
    CPoint start = outline.StartPoint();
    add(Mm(start.x));
    add(Mm(start.y));
    POSITION pos = nullptr;
    for (const CSegment* s = outline.FirstSegment(pos); s; s = outline.NextSegment(pos)) {
        // An arc takes six values (1, direction, end, centre) and a line three (0, end), so three
        // lines and one arc add 15 values after the start point.
        if (s->IsArc()) {
            add("1");
            add(s->IsAntiClockwise() ? "1" : "0");
            add(Mm(s->End().x));
            add(Mm(s->End().y));
            // The centre is not held in whole units, while Mm takes an int. Rounding keeps the
            // error within half a unit: 149.6 becomes 150, where a plain cast would give 149.
            add(Mm(static_cast<int>(std::lround(s->Centre().x))));
            add(Mm(static_cast<int>(std::lround(s->Centre().y))));
        } else {
            add("0");
            add(Mm(s->End().x));
            add(Mm(s->End().y));
        }
    }
    out += line;
    out += kEol;
    // Only a pointer is kept; it stays valid because writing changes no definition.
    lastOutline = &outline;
}

void WriteDefinition(std::string& out, const CCompPackageDef& def, const CShape*& lastOutline) {
    LineWriter w(out);
    // NAME must come first, as the reader starts a new definition at it and gives every later line
    // to that one.
    w.Text(kName, Escaped(def.GetName()));
    POSITION pos = nullptr;
    // An empty text marks the end of the aliases.
    for (CString alias = def.FirstAlias(pos); !alias.IsEmpty(); alias = def.NextAlias(pos)) w.Text(kAlias, Escaped(alias));
    // A style without a name would make a line that cannot be read back.
    if (CString style = def.GetStyleName(); !style.IsEmpty()) w.Text(kStyle, style);
    if (!def.GetStem().IsEmpty()) w.Text(kStem, def.GetStem());
    // A User definition is written as its primitives alone, without height, pins or colours. For
    // the other styles Apply builds the primitives from the parameters, so only the parameters go
    // out.
    if (def.GetStyle() == CCompPackageDef::eUser) {
        POSITION p = nullptr;
        for (const CCompDefPrim* primitive = def.FirstPrimitive(p); primitive; primitive = def.NextPrimitive(p))
            WritePrimitive(out, *primitive, lastOutline);
    } else {
        w.Length(kHeight, def.GetHeight());
        w.Length(kInside, def.GetInside());
        // Any orientation other than 1 is written as "H".
        w.Text(kOrient, def.GetOrient() == 1 ? "V" : "H");
        std::string pins = CCompPackageDef::GetPinStyleName(def.GetPinStyle()).str();
        pins += ',';
        pins += Mm(def.GetPinLength());
        w.Line(kPins, pins);
        w.Length(kPinOffset, def.GetPinOffset());
        // The commas of a colour triple are not escaped: they are meant to split it into three
        // texts on reading.
        w.Text(kPinColour, def.GetPinColourName());
        w.Length(kStandoff, def.GetStandoff());
        w.Flag(kShapeInside, def.GetShapeInside());
        w.Text(kColour, def.GetColour());
        w.Int(kMounts, def.GetMountCount());
        // An unknown mount style reads back as such from a name nothing knows.
        CString mountStyle = CCompPackageDef::GetMountStyleName(def.GetMountStyle());
        w.Text(kMountStyle, mountStyle.IsEmpty() ? CString("None") : mountStyle);
        w.Text(kMountColour, def.GetMountColourName());
        w.Length(kMountLength, def.GetMountLength());
        w.Length(kMountOffset, def.GetMountOffset());
        w.Flag(kTopClosed, def.GetTopClosed());
        w.Flag(kTopColoured, def.GetTopColoured());
        if (def.GetTopColoured()) w.Text(kTopColour, def.GetTopColourName());
        w.Flag(kStriped, def.GetStriped());
        // The stripe details go out only while the flag is set, like the top colour above;
        // otherwise their values do not survive writing and reading back.
        if (def.GetStriped()) {
            w.Flag(kStripePin1, def.GetStripePin1());
            w.Flag(kStripe5Band, def.GetStripe5Band());
            w.Text(kStripeColour, def.GetStripeColourName());
        }
        w.Flag(kRoundedEnds, def.GetRoundedEnds());
    }
}

void WriteSeparator(std::string& out) {
    out += kEol;
    // The row of slashes begins with "//", so the reader skips it as a comment.
    out += std::string(79, '/');
    out += kEol;
    out += kEol;
}

} // namespace

bool CCompPackageDefList::Write(const CString& path) const {
    std::string text;
    // The version precedes all definitions because it acts only on the primitive lines after it.
    LineWriter(text).Int(kVer, 3);
    WriteSeparator(text);
    const CShape* lastOutline = nullptr;
    for (POSITION pos = m_defs.GetHeadPosition(); pos;) {
        WriteDefinition(text, *m_defs.GetNext(pos), lastOutline);
        WriteSeparator(text);
    }
    // The trace holds the last outline written.
    if (lastOutline) WritePackageShapeTrace("outbound", *lastOutline);
    // The temporary file lies beside the target, since rename cannot move a file from one file
    // system to another.
    CFilePath temporaryPath(path);
    temporaryPath.SetFileName(temporaryPath.GetFileName() + "_tmp");
    std::string temporary = temporaryPath.GetPath().str();
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // In these steps the call stands before "&& ok", so each runs even after an earlier failure
    // and the file is closed in every case.
    ok = std::fflush(file) == 0 && ok;
    // Flushing comes first because fsync sees only what has left the stdio buffer. Syncing before
    // the rename keeps a crash from leaving the target's name on a file whose data never reached
    // the disk.
    ok = ::fsync(::fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    // One step: the target is either the old file or the whole new one.
    if (!ok || std::rename(temporary.c_str(), path.GetString()) != 0) {
        // Reached after a failed write or a failed rename; the target has not been touched in
        // either case.
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}
