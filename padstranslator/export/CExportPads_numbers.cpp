// Units, numbers and the small tokens every PADS file shares.

#include "padstranslator/export/CExportPads.h"

#include "platform/corlow/CDesign.h"

#include <cstdio>
#include <cstring>

namespace {

// Database units: 100000 per millimetre, so 2540 per mil.
constexpr double kUnitsPerMil = 2540.0;
// The scales are doubles so that dividing an int length by one keeps its fraction; with an integer
// scale every length would be cut to whole units.
constexpr double kUnitsPerMm = 100000.0;
constexpr double kUnitsPerInch = 2540000.0;

} // namespace

// The design's display unit as the file's unit codes: 0 metric, 1 mils,
// 2 inches; -1 for another unit.
int CExportPads::DesignUnitCode(const CDesign& design) {
    const CString& unit = design.GetUnitName();
    if (unit.CompareNoCase("mm") == 0) return 0;
    if (unit.CompareNoCase("mil") == 0 || unit.CompareNoCase("th") == 0 || unit.CompareNoCase("thou") == 0) return 1;
    if (unit.CompareNoCase("in") == 0 || unit.CompareNoCase("inch") == 0) return 2;
    return -1;
}

namespace {

// The index is the shape code, the same code that StyleRow and ExceptionRow switch on, so the
// order is fixed: 6 gives CHAMFERED_RECT, 20 gives T. A new word goes at the end.
constexpr std::string_view kPadShapeWords[] = {
    "ROUND",   "SQUARE",   "RECTANGLE", "FINGER",        "BULLET",        "CROSS",
    "CHAMFERED_RECT", "ROUNDED_RECT", "DIAMOND", "OCTAGON", "TRIANGLE", "ANNULUS",
    "TARGET",  "OFFSET_FINGER", "OFFSET_BULLET", "OFFSET_RECT", "OFFSET_ROUNDRECT", "OFFSET_CHAMRECT",
    "C_CUT",   "C_OFFSET", "T",         "H",             "WEDGE",         "EQUI_TRIANGLE",
};

} // namespace

// Sets the fields that FormatLength and WriteLength read, so it has to run before the lengths it
// is meant for. The raw choice is tested first, then a design's own unit and precision overrule
// unitsChoice, which counts only when there is no design.
void CExportPads::SelectNumberFormat(std::string_view unitsChoice, const CDesign* design) {
    if (EqualNoCase(unitsChoice, "Pads Basic")) {
        // Scale and decimals can stay as they are here, because FormatLengthInto looks at neither
        // when lengths are native.
        m_nativeUnits = true;
        m_unitsWord = "NATIVE";
        return;
    }
    m_nativeUnits = false;
    if (design) {
        switch (DesignUnitCode(*design)) {
        case 0: m_unitsWord = "METRIC"; m_unitsPerUserUnit = kUnitsPerMm; break;
        case 1: m_unitsWord = "MILS"; m_unitsPerUserUnit = kUnitsPerMil; break;
        case 2: m_unitsWord = "INCHES"; m_unitsPerUserUnit = kUnitsPerInch; break;
        default: break;
        }
        m_decimals = design->GetUnitPrecision();
        return;
    }
    if (EqualNoCase(unitsChoice, "Inch")) {
        m_unitsWord = "INCHES";
        m_decimals = 5;
    } else if (EqualNoCase(unitsChoice, "Metric (mm)")) {
        m_unitsWord = "METRIC";
        m_decimals = 5;
    } else {
        m_unitsWord = "MILS";
        // Any text not matched above also ends up here, as whole mils without decimals.
        m_decimals = EqualNoCase(unitsChoice, "Thou (Mils)") ? 2 : 0;
    }
    // Without a design lengths are written in mils whatever the word says.
    m_unitsPerUserUnit = kUnitsPerMil;
}

namespace {

// The text of a length into buffer; answers its size.
int FormatLengthInto(char* buffer, std::size_t size, int length, bool native, double unitsPerUserUnit, int decimals) {
    if (native) return std::snprintf(buffer, size, "%d", length);
    // With the mil scale and two decimals, 254000 units give 254000 / 2540 = 100 and the text
    // "100.00".
    const int n = std::snprintf(buffer, size, "%.*f", decimals, length / unitsPerUserUnit);
    // A length that rounds to zero is written without a sign.
    if (n > 1 && buffer[0] == '-' && std::strspn(buffer + 1, "0.") == static_cast<std::size_t>(n - 1)) {
        // Moves n bytes, which are the n - 1 characters after the sign and the terminator. Source
        // and target overlap, hence memmove. In mils with two decimals, -1 prints as "-0.00", n is
        // 5, and "0.00" with size 4 remains.
        std::memmove(buffer, buffer + 1, static_cast<std::size_t>(n));
        return n - 1;
    }
    return n;
}

} // namespace

CString CExportPads::FormatLength(int length) const {
    char buffer[64];
    const int n = FormatLengthInto(buffer, sizeof buffer, length, m_nativeUnits, m_unitsPerUserUnit, m_decimals);
    return CString(buffer, n);
}

// Gives the same text as FormatLength, but hands it to the writer from the stack buffer without
// building a CString.
void CExportPads::WriteLength(int length) {
    char buffer[64];
    const int n = FormatLengthInto(buffer, sizeof buffer, length, m_nativeUnits, m_unitsPerUserUnit, m_decimals);
    m_writer->WriteToken(std::string_view(buffer, static_cast<std::size_t>(n)));
}

void CExportPads::WritePoint(const CPoint& point) {
    // The schematic symbol library works on a grid of half the size.
    if (m_exportType == ExportScmSymbolLibrary) {
        // Integer division drops the odd unit toward zero, so 5 becomes 2 and -5 becomes -2.
        WriteLength(point.x / 2);
        WriteLength(point.y / 2);
    } else {
        WriteLength(point.x);
        WriteLength(point.y);
    }
}

void CExportPads::WriteInt(int value) {
    char buffer[16];
    const int n = std::snprintf(buffer, sizeof buffer, "%d", value);
    m_writer->WriteToken(std::string_view(buffer, static_cast<std::size_t>(n)));
}

void CExportPads::WriteReal(double value) {
    char buffer[48];
    // Keeps eight significant digits and drops trailing zeros; large values turn to exponent form,
    // such as 1.2345679e+08 for 123456789.
    const int n = std::snprintf(buffer, sizeof buffer, "%.8g", value);
    m_writer->WriteToken(std::string_view(buffer, static_cast<std::size_t>(n)));
}

void CExportPads::WriteAngle(const CAngle& angle) {
    char buffer[48];
    // Multiplying by 180.0 first moves the sum into double, so the angle can't overflow an int. A
    // quarter turn is written as 90.0.
    const int n = std::snprintf(buffer, sizeof buffer, "%3.1f", angle.Value() * 180.0 / CAngle::kHalfTurn);
    m_writer->WriteToken(std::string_view(buffer, static_cast<std::size_t>(n)));
}

void CExportPads::WriteArcAngle(const CAngle& angle, bool direction) {
    // Whole units of degrees times the scale, truncated toward zero.
    long long value = static_cast<long long>(angle.Value()) * m_arcAnglePrecision / 100000;
    // The sign is applied after the truncation, so both directions get the same magnitude. With a
    // scale of 10, 45.67 degrees (4567000) become 456 or -456.
    WriteInt(static_cast<int>(direction ? value : -value));
}

CString CExportPads::PadKeyword(std::string_view keyword) {
    std::string text(keyword);
    // Only short keywords are filled up, "PAD" with 11 blanks; one of 14 or more characters is
    // left whole.
    if (text.size() < 14) text.resize(14, ' ');
    return CString(std::move(text));
}

std::string_view CExportPads::PadShapeWord(int shape) {
    if (shape < 0 || shape >= static_cast<int>(std::size(kPadShapeWords))) return {};
    return kPadShapeWords[shape];
}

CString CExportPads::NextLineItemName() {
    // Each call uses up a number, so a caller that needs the name twice has to keep it.
    return CString::Formatted("QOR%d", m_lineItemCounter++);
}

void CExportPads::WriteNameToken(std::string_view text) {
    m_writer->WriteToken(text, text.find(' ') != std::string_view::npos);
}
