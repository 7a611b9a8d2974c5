// The header of the PCB design file: via pad style names, the style
// records, the settings and the design rules; and the records of styles
// and net classes that the design files share.

#include "padstranslator/export/CExportPads.h"

#include "padstranslator/OrliskStrings.h"
#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/ScmItems.h"
#include "platform/corlow/ScmSheetDesign.h"

// Gives unnamed via pad styles a name and writes the header of the PCB design file: style records,
// partial layer spans, default text sizes, units, grids and one spacing per rule keyword.
// NameViaStyles changes the design itself, so it has to run before WritePcbHeader for its new
// styles to be among the PADSTYLE records. The style and net class writers choose their fields by
// m_exportType where the design files differ. The counter here is static and is not reset in these
// functions, so numbers for new via styles go on from one export to the next within a process.
int CExportPads::s_viaStyleCounter = 1;

namespace {

// Dimensions that the shape does not use count as 0 on both sides, so a leftover value in an
// unused field does not keep two styles apart. Only shape, dimensions and hole diameter are
// compared; name, plating and exceptions play no part.
bool SameViaValues(const CPadStyle& a, const CPadStyle& b) {
    const int shape = a.GetShape();
    auto dim = [](bool has, int value) { return has ? value : 0; };
    return shape == b.GetShape() && a.GetSize() == b.GetSize() &&
           dim(CPadStyle::HasSecondDimension(shape), a.GetSecondDimension()) ==
               dim(CPadStyle::HasSecondDimension(shape), b.GetSecondDimension()) &&
           dim(CPadStyle::HasThirdDimension(shape), a.GetThirdDimension()) ==
               dim(CPadStyle::HasThirdDimension(shape), b.GetThirdDimension()) &&
           dim(CPadStyle::HasFourthDimension(shape), a.GetFourthDimension()) ==
               dim(CPadStyle::HasFourthDimension(shape), b.GetFourthDimension()) &&
           a.GetHoleDiameter() == b.GetHoleDiameter();
}

// The empty test has to come first, since front() and back() on an empty vector are undefined.
// Start and end are compared as pointers and in order, so a span counts as through-hole only when
// it starts at the first routing layer and ends at the last.
bool IsThroughHoleSpan(const CLayerSpan& span, const std::vector<CLayer*>& routing) {
    return routing.empty() || (span.start == routing.front() && span.end == routing.back());
}

// The classes of item the design rules name.
struct Rule {
    const char* keyword;
    EItemClass first;
    EItemClass second;
};

// Texts have no spacing class of their own: rules for any item hold.
constexpr EItemClass kText = kAnyItem;

// The order of the rows is the order of the records in the file, and a new row adds one record
// without further code. The two classes are passed to the spacing lookup in the order given, which
// for TRACKTOVIA is via first, then track.
constexpr Rule kRules[] = {
    {"PADTOTRACK", kPadItem, kTrackItem},       {"PADTOVIA", kPadItem, kViaItem},
    {"PADTOPAD", kPadItem, kPadItem},           {"PADTOBOARD", kPadItem, kBoardItem},
    {"PADTOCOPPER", kPadItem, kCopperItem},     {"PADTOTEXT", kPadItem, kText},
    {"TRACKTOTRACK", kTrackItem, kTrackItem},   {"TRACKTOBOARD", kTrackItem, kBoardItem},
    {"TRACKTOVIA", kViaItem, kTrackItem},       {"TRACKTOCOPPER", kCopperItem, kTrackItem},
    {"TRACKTOTEXT", kText, kTrackItem},         {"VIATOVIA", kViaItem, kViaItem},
    {"VIATOBOARD", kViaItem, kBoardItem},       {"VIATOCOPPER", kViaItem, kCopperItem},
    {"VIATOTEXT", kViaItem, kText},             {"COPPERTOBOARD", kCopperItem, kBoardItem},
    {"COPPERTOCOPPER", kCopperItem, kCopperItem}, {"COPPERTOTEXT", kCopperItem, kText},
    {"TEXTTOBOARD", kText, kBoardItem},         {"TEXTTOTEXT", kText, kText},
};

} // namespace

// Moves each via with an unnamed style to a named one with the same values, and adds such a style
// when there is none. A style added for one via is found by the search for the next, so three vias
// with equal unnamed styles lead to one new style, not three. The unnamed styles themselves stay
// as they are.
void CExportPads::NameViaStyles() {
    CPcbItems& items = m_design->PcbItems();
    for (const auto& net : items.Nets()) {
        for (CNode* node : net->Nodes()) {
            auto* via = dynamic_cast<CVia*>(node);
            // Each test guards the next: the cast gives null for a node that is no via, and a via
            // may have no style to ask for a name.
            if (!via || !via->GetStyle() || !via->GetStyle()->GetName().IsEmpty()) continue;
            const CPadStyle& like = *via->GetStyle();
            const CPadStyle* named = nullptr;
            for (const auto& s : items.PadStyles())
                if (!s->GetName().IsEmpty() && SameViaValues(*s, like)) {
                    named = s.get();
                    break;
                }
            if (!named) {
                CString pattern;
                pattern.LoadString(IDS_VIA_STYLE_NAME);
                // Takes the integer format out of an insert such as %1!d!, leaving %1, because the
                // number is passed below as text.
                pattern.Replace("!d!", "");
                CString name;
                // Compares without regard to case, so a new name never differs from an existing
                // one by case alone.
                auto taken = [&](const CString& n) {
                    for (const auto& s : items.PadStyles())
                        if (s->GetName().CompareNoCase(n) == 0) return true;
                    return false;
                };
                // The counter moves on with every try, also when the name is taken: starting at 1
                // with the names for 1 and 2 in use, the third try gives 3 and leaves the counter
                // at 4. The resource text has to keep its insert, as the number is all that makes
                // one try differ from the next.
                do {
                    name.FormatMessage(pattern.str(), {CString::Formatted("%d", s_viaStyleCounter++)});
                } while (taken(name));
                // The constructor takes values, hole and plating but not the geometry, which is
                // therefore copied in a step of its own before the style is handed over to the
                // design.
                auto style = std::make_unique<CPadStyle>(name, like.GetValues(), like.GetHoleDiameter(), like.IsPlated());
                style->SetGeometry(like.GetGeometry());
                named = items.AddPadStyle(std::move(style));
            }
            via->SetStyle(named);
        }
    }
}

// Relies on NumberLayers having run, since that is where the routing layer count written here is
// set.
void CExportPads::WritePcbHeader() {
    CPcbItems& items = m_design->PcbItems();
    CBoardItems& board = items.Board();
    m_writer->WriteToken(CString::Formatted("!PADS-POWERPCB-V2.0-%s! DESIGN DATABASE ASCII FILE 1.0", m_unitsWord));
    m_writer->EndLine();
    m_writer->WriteToken("*PCB*");
    m_writer->EndLine();
    m_writer->WriteToken(PadKeyword("MAXIMUMLAYER"));
    WriteInt(m_routingLayerCount);
    m_writer->EndLine();

    for (const auto& s : items.PadStyles()) WritePadStyleRecord(*s);
    for (const auto& s : m_design->Styles().TextStyles()) WriteTextStyle(*s);
    for (const auto& s : board.LineStyles()) WriteLineStyle(*s);
    for (const auto& s : board.TrackStyles()) WriteTrackStyle(*s);
    for (const auto& c : items.NetClasses()) WriteNetClass(*c);

    // Collected in the order of OrderedLayers, because IsThroughHoleSpan takes the first and last
    // entries as the two ends of the board.
    std::vector<CLayer*> routing;
    for (CLayer* l : items.OrderedLayers())
        if (l->IsElectrical()) routing.push_back(l);
    for (const auto& span : items.Spans()) {
        // Only partial spans get a record. With four routing layers, a span from the first to the
        // second is written and one from the first to the fourth is not.
        if (IsThroughHoleSpan(*span, routing)) continue;
        m_writer->WriteToken("LAYERSPAN");
        WriteNameToken(span->name);
        WriteNameToken(span->start ? span->start->GetName() : CString());
        WriteNameToken(span->end ? span->end->GetName() : CString());
        m_writer->EndLine();
    }

    const CTextStyle* defaultText = board.Settings().defaultTextStyle;
    // The first text style stands in when the board has no default. With no text styles at all the
    // pointer stays null, which WriteTextSizeRecord turns into zeros.
    if (!defaultText && !m_design->Styles().TextStyles().empty()) defaultText = m_design->Styles().TextStyles().front().get();
    WriteTextSizeRecord("TEXTSIZE", defaultText);
    const CTextStyle* nameStyle = m_design->Styles().GetComponentNameStyle();
    WriteTextSizeRecord("REFNAMESIZE", nameStyle ? nameStyle : defaultText);
    m_writer->WriteToken(PadKeyword("HATCHMODE"));
    WriteInt(0);
    m_writer->EndLine();
    m_writer->WriteToken(PadKeyword("HATCHDISP"));
    WriteInt(1);
    m_writer->EndLine();
    WriteUnitsRecord();
    WriteGridRecords();

    const CDesignSpacingRules& rules = items.SpacingRules();
    for (const Rule& r : kRules) {
        m_writer->WriteToken(PadKeyword(r.keyword));
        const long spacing = rules.GetSpacing(r.first, nullptr, r.second, nullptr, -1, CString(), CString());
        // A negative spacing is written as 0, so each keyword still gets its record with a valid
        // length.
        WriteLength(static_cast<int>(std::max(spacing, 0L)));
        m_writer->EndLine();
    }
    m_writer->WriteToken("ZEZOZU_NO_UNDERSIZE");
    m_writer->EndLine();
    m_writer->WriteToken("ZEZOZU_DEFAULT_NETNAMES");
    m_writer->EndLine();
    m_writer->WriteToken("ZEZOZU_ARC_ANGLE_PRECISION");
    WriteInt(m_arcAnglePrecision);
    m_writer->EndLine();
    m_writer->WriteToken("ZEZOZU_BARRING");
    // The cast fixes the sign whatever the platform does with plain char: a character with code
    // 200 is written as -56.
    WriteInt(static_cast<signed char>(CBoardItems::s_barringCharacter));
    m_writer->EndLine();
    // Ends the header with an empty line.
    m_writer->EndLine();
}

// Accepts a null style: the record is still written, with height and line width 0 and no font
// name.
void CExportPads::WriteTextSizeRecord(const char* keyword, const CTextStyle* style) {
    m_writer->WriteToken(PadKeyword(keyword));
    WriteLength(style ? style->GetHeight() : 0);
    WriteLength(style ? style->GetLineWidth() : 0);
    if (style && style->IsTypeFont()) m_writer->WriteToken(style->GetTypeFont()->GetName(), true);
    m_writer->EndLine();
}

// The design's unit codes and the numbers in the file differ: 0 is written as 1, 1 as 0, and 2
// stays 2. With a different code the keyword stands alone.
void CExportPads::WriteUnitsRecord() {
    m_writer->WriteToken(PadKeyword("UNITS"));
    switch (DesignUnitCode(*m_design)) {
    case 0: WriteInt(1); break;
    case 1: WriteInt(0); break;
    case 2: WriteInt(2); break;
    default: break;
    }
    m_writer->EndLine();
}

// When a sheet is set its grids win, and the board settings are not read at all.
void CExportPads::WriteGridRecords() {
    int workingGrid = 0, screenGrid = 0;
    if (m_sheet) {
        workingGrid = m_sheet->Settings().workingGrid;
        screenGrid = m_sheet->Settings().screenGrid;
    } else {
        const CBoardSettings& settings = m_design->PcbItems().Board().Settings();
        workingGrid = settings.workingGrid;
        screenGrid = settings.screenGrid;
    }
    m_writer->WriteToken(PadKeyword("USERGRID"));
    WriteLength(workingGrid);
    m_writer->EndLine();
    m_writer->WriteToken(PadKeyword("DOTGRID"));
    WriteLength(screenGrid);
    m_writer->EndLine();
}

// A dimension the shape does not have is written as 0 so that the later fields keep their places.
// The fourth dimension is optional instead and is announced by D4. In a PCB design the hole
// diameter stands between the second and third dimensions; other exports end the record with two
// zeros.
void CExportPads::WritePadStyleRecord(const CPadStyle& style) {
    const int shape = style.GetShape();
    m_writer->WriteToken("PADSTYLE");
    m_writer->WriteToken(style.GetName(), true);
    if (!PadShapeWord(shape).empty()) m_writer->WriteToken(PadShapeWord(shape));
    WriteLength(style.GetSize());
    WriteLength(CPadStyle::HasSecondDimension(shape) ? style.GetSecondDimension() : 0);
    if (m_exportType == ExportPcbDesign) {
        WriteLength(style.GetHoleDiameter());
        WriteLength(CPadStyle::HasThirdDimension(shape) ? style.GetThirdDimension() : 0);
        m_writer->WriteToken(style.IsPlated() ? "P" : "N");
        if (CPadStyle::HasFourthDimension(shape)) {
            m_writer->WriteToken("D4");
            WriteLength(style.GetFourthDimension());
        }
        WriteSlotFields(style);
    } else {
        WriteInt(0);
        WriteInt(0);
    }
    m_writer->EndLine();
    // Exceptions follow their style directly, and each repeats its name.
    for (int i = 0; i < style.CountExceptions(); ++i) WritePadStyleException(style.GetName(), *style.GetException(i));
}

void CExportPads::WritePadStyleException(const CString& styleName, const CPadStyleException& exception) {
    const int shape = exception.GetShape();
    m_writer->WriteToken("EPADSTYLE");
    m_writer->WriteToken(styleName, true);
    // An exception without a layer gets an empty name, which keeps the field in place.
    m_writer->WriteToken(exception.GetLayer() ? exception.GetLayer()->GetName() : CString(), true);
    if (!PadShapeWord(shape).empty()) m_writer->WriteToken(PadShapeWord(shape));
    WriteLength(exception.GetSize());
    WriteLength(exception.GetSecondDimension());
    WriteLength(exception.GetThirdDimension());
    if (CPadStyle::HasFourthDimension(shape)) {
        m_writer->WriteToken("D4");
        WriteLength(exception.GetFourthDimension());
    }
    m_writer->EndLine();
}

void CExportPads::WriteTextStyle(const CTextStyle& style) {
    m_writer->WriteToken("TEXTSTYLE");
    m_writer->WriteToken(style.GetName(), true);
    WriteLength(style.GetHeight());
    WriteLength(style.GetLineWidth());
    // The font name is an optional last field, and the test also guards the use of GetTypeFont.
    if (style.IsTypeFont()) m_writer->WriteToken(style.GetTypeFont()->GetName(), true);
    m_writer->EndLine();
}

void CExportPads::WriteLineStyle(const CLineStyle& style) {
    m_writer->WriteToken("LINESTYLE");
    m_writer->WriteToken(style.GetName(), true);
    WriteLength(style.GetWidth());
    m_writer->EndLine();
}

void CExportPads::WriteTrackStyle(const CTrackStyle& style) {
    m_writer->WriteToken("TRACKSTYLE");
    m_writer->WriteToken(style.GetName(), true);
    WriteLength(style.GetWidth());
    m_writer->EndLine();
}

// The via is written by its dimensions, not by the name of its style. Exports other than a PCB
// design stop after name and type.
void CExportPads::WriteNetClass(const CNetClass& netClass) {
    m_writer->WriteToken("NETCLASS");
    m_writer->WriteToken(netClass.GetName(), true);
    m_writer->WriteToken(netClass.typeText);
    if (m_exportType == ExportPcbDesign) {
        WriteLength(static_cast<int>(netClass.track));
        WriteLength(static_cast<int>(netClass.minimumWidth));
        const CPadStyle* via = netClass.viaStyle;
        if (!via) {
            m_writer->WriteToken("ROUND");
            // The four zeros stand for size, second dimension, hole diameter and third dimension,
            // so a class without a via has as many fields as one with a round via lacking a fourth
            // dimension.
            for (int i = 0; i < 4; ++i) WriteInt(0);
        } else {
            const int shape = via->GetShape();
            if (!PadShapeWord(shape).empty()) m_writer->WriteToken(PadShapeWord(shape));
            WriteLength(via->GetSize());
            WriteLength(CPadStyle::HasSecondDimension(shape) ? via->GetSecondDimension() : 0);
            WriteLength(via->GetHoleDiameter());
            WriteLength(CPadStyle::HasThirdDimension(shape) ? via->GetThirdDimension() : 0);
            if (CPadStyle::HasFourthDimension(shape)) WriteLength(via->GetFourthDimension());
        }
    }
    m_writer->EndLine();
}

void CExportPads::WriteNetClassesSection() {
    m_writer->WriteToken("*CLASSES_OF_NET*");
    m_writer->EndLine();
    for (const auto& net : m_design->PcbItems().Nets()) {
        if (const CNetClass* c = net->GetNetClass()) {
            m_writer->WriteToken(net->GetName(), true);
            m_writer->WriteToken(c->GetName(), true);
            m_writer->EndLine();
        }
        // Runs for every net, so one without a class still adds a line end, and one with a class
        // adds it after its record.
        m_writer->EndLine();
    }
}
