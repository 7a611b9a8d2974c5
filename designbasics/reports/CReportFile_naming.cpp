/*
 * Builds report file and folder names, either by expanding a name template or by the fixed schemes
 * chosen through EReportFileTo. TemplateExpander scans a template from left to right: literal text
 * waits in m_pending until the next macro, and Emit or the macro's own case then decides whether
 * it goes out. Text lands in m_output, or in m_collected while a condition is open, and FinishIf
 * picks the branch to keep. An expander carries its state through one template, so GetReportName
 * makes a fresh one for each call. Folder names take the same path with raw set, which skips the
 * final tidying.
 */
#include "designbasics/reports/CReportFile.h"

#include "designbasics/FenmarchStrings.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/mfc/StringTable.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CAppFolder.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/CTimeFormatter.h"
#include "platform/wistram/TextUtilities.h"

namespace {

// Attribute types whose values are dates and times.
bool IsTimeAttribute(int type) {
    return type == 16 || type == 17 || type == 23 || type == 24;
}

CString DocumentPathOf(const CDesign* design) {
    return design && design->GetDocument() ? design->GetDocument()->GetPathName() : CString();
}

// The file name part of the design's document path, or the untitled text.
CString DesignFileName(const CDesign* design) {
    CString path = DocumentPathOf(design);
    if (path.IsEmpty()) return LoadStringResource(CFilePath::GetUntitledStringId());
    return CFilePath(path).GetFileName();
}

// The variant for output, else the current one; null when the design is set
// to no variant or has none.
const CVariant* ReportVariant(const CDesign* design) {
    if (!design || design->IsNoVariant()) return nullptr;
    return design->GetOutputVariant() ? design->GetOutputVariant() : design->GetCurrentVariant();
}

CString Message(UINT id, const CString& first, const CString& second) {
    return CAppError::GetErrorString(id, first, second);
}

enum class Macro {
    None,
    DesignName,
    LibraryName,
    Variant,
    ReportTitle,
    ReportGroup,
    DesignType,
    Date,
    Time,
    Attribute,
    Pre,
    Post,
    If,
    Equal,
    NotEqual,
    Matches,
    Then,
    Else,
    EndIf,
};

struct MacroName {
    const char* text;
    Macro macro;
};

// Matched from the top without regard to case. No entry is the start of another, since each ends
// at its sole closing bracket, so the order does not affect the result.
const MacroName kMacros[] = {
    {"$(DesignName)", Macro::DesignName}, {"$(LibraryName)", Macro::LibraryName},
    {"$(Variant)", Macro::Variant},       {"$(ReportTitle)", Macro::ReportTitle},
    {"$(ReportGroup)", Macro::ReportGroup}, {"$(DesignType)", Macro::DesignType},
    {"$(Date)", Macro::Date},             {"$(Time)", Macro::Time},
    {"$(ATTR)", Macro::Attribute},        {"$(PRE)", Macro::Pre},
    {"$(POST)", Macro::Post},             {"$(IF)", Macro::If},
    {"$(=)", Macro::Equal},               {"$(!=)", Macro::NotEqual},
    {"$(MATCHES)", Macro::Matches},       {"$(THEN)", Macro::Then},
    {"$(ELSE)", Macro::Else},             {"$(ENDIF)", Macro::EndIf},
};

// The expansion of a report name template: literal text, value macros with
// prefix ($(PRE)) and suffix ($(POST)) parts, and one level of conditions.
class TemplateExpander {
public:
    // A library name or a missing design makes m_library true, so m_design can be used without a
    // null check wherever m_library is false.
    TemplateExpander(CDesign* design, const CString& title, const CString& group, const CString& libraryName, bool raw)
        : m_design(design), m_title(title), m_group(group), m_libraryName(libraryName), m_raw(raw),
          m_library(!libraryName.IsEmpty() || !design) {}

    CString Expand(const CString& nameTemplate) {
        std::string_view rest = nameTemplate;
        for (auto at = rest.find("$("); at != std::string_view::npos; at = rest.find("$(")) {
            m_pending += CString(rest.substr(0, at));
            rest.remove_prefix(at);
            std::size_t length = 0;
            Macro macro = Recognise(rest, length);
            // An unknown macro stays as text: "$(" is moved to m_pending and the scan goes on
            // behind it, so "$(Foo)" comes out of the scan unchanged.
            if (macro == Macro::None) {
                m_pending += "$(";
                rest.remove_prefix(2);
                continue;
            }
            rest.remove_prefix(length);
            Apply(macro, rest);
        }
        Finish(rest);
        return Tidy(m_ifState > 0 ? m_collected : m_output);
    }

private:
    static Macro Recognise(std::string_view text, std::size_t& length) {
        for (const MacroName& name : kMacros) {
            std::string_view macro = name.text;
            if (text.size() >= macro.size() && EqualNoCase(text.substr(0, macro.size()), macro)) {
                length = macro.size();
                return name.macro;
            }
        }
        return Macro::None;
    }

    CString& Target() { return m_ifState > 0 ? m_collected : m_output; }

    // Sends out the waiting text and a macro's value. An empty value drops the waiting text if
    // $(PRE) marked it as a prefix: in "$(DesignName)$(PRE)-$(Variant)" a design "Amp" with
    // variant "B" gives "Amp-B", and with no variant "Amp". The condition macros call it with an
    // empty value to flush text into m_collected.
    void Emit(const CString& value) {
        if (value.IsEmpty()) {
            if (!m_pre) Target() += m_pending;
            m_lastEmpty = true;
        } else {
            Target() += m_pending + value;
            m_lastEmpty = false;
        }
        m_pending.Empty();
        m_pre = false;
    }

    CString Cleaned(const CString& value) const { return CFilePath::Clean(value); }

    CString VariantValue() {
        if (m_library) return CString();
        // Set even when no variant is found, so that Tidy can answer an otherwise empty name with
        // the no-variant text.
        m_variantUsed = true;
        const CVariant* variant = ReportVariant(m_design);
        return variant ? Cleaned(variant->GetName()) : CString();
    }

    // "$(ATTR)%%name%%": the design's value of the attribute.
    CString AttributeValue(std::string_view& rest) {
        // rest is advanced past the closing marks, so the name does not reach the output:
        // "%%Rev%%-x" leaves "-x". This comes before the library test, so a library report skips
        // the name too. Without both pairs of marks rest is untouched and its text stays literal.
        if (!rest.starts_with("%%")) return CString();
        std::size_t close = rest.find("%%", 2);
        if (close == std::string_view::npos) return CString();
        CString name(rest.substr(2, close - 2));
        rest.remove_prefix(close + 2);
        if (m_library) return CString();
        if (const CAttributeName* attribute = m_design->FindAttributeName(name)) {
            CString value;
            m_design->GetAttributeValue(attribute->name, value);
            if (IsTimeAttribute(attribute->type)) return CFilePath::CleanWith(value, '-');
            return m_raw ? value : CFilePath::CleanWith(value, '_');
        }
        if (name.CompareNoCase("<Time>") == 0)
            return CFilePath::CleanWith(CTimeFormatter::FormatTime(CTime::GetCurrentTime()), '-');
        return CString();
    }

    void Apply(Macro macro, std::string_view& rest) {
        switch (macro) {
        case Macro::DesignName: Emit(Cleaned(m_library ? m_libraryName : DesignFileName(m_design))); break;
        case Macro::LibraryName: Emit(m_library ? Cleaned(m_libraryName) : CString()); break;
        case Macro::Variant: Emit(VariantValue()); break;
        case Macro::ReportTitle: Emit(Cleaned(m_title)); break;
        case Macro::ReportGroup: Emit(m_raw ? m_group : Cleaned(m_group)); break;
        case Macro::DesignType:
            Emit(m_design ? m_design->GetDefaultFileExtension().TrimLeft(".") : CString());
            break;
        case Macro::Date:
            Emit(CFilePath::CleanWith(CTimeFormatter::FormatDate(CTime::GetCurrentTime()), '-'));
            break;
        case Macro::Time:
            Emit(CFilePath::CleanWith(CTimeFormatter::FormatTime(CTime::GetCurrentTime()), '-'));
            break;
        case Macro::Attribute: Emit(AttributeValue(rest)); break;
        case Macro::Pre:
            // Text before $(PRE) belongs to what came earlier and goes out now; what follows waits
            // as the prefix. A repeated $(PRE) leaves the prefix gathered so far in place.
            if (!m_pre) {
                Target() += m_pending;
                m_pending.Empty();
            }
            m_pre = true;
            break;
        case Macro::Post:
            // Text between a value and $(POST) is its suffix, dropped if the value was empty:
            // "$(Variant)_v$(POST)" adds "B_v" for variant "B" and nothing without one.
            if (!m_lastEmpty) Target() += m_pending;
            m_pending.Empty();
            m_pre = false;
            m_lastEmpty = false;
            break;
        case Macro::If:
            // An $(IF) inside an open condition is ignored, so the parts gathered for the outer
            // one are not reset.
            if (m_ifState > 0) break;
            if (!m_lastEmpty) m_output += m_pending;
            m_pending.Empty();
            m_pre = false;
            m_lastEmpty = false;
            m_collected.Empty();
            m_left.Empty();
            m_right.Empty();
            m_then.Empty();
            m_else.Empty();
            // A condition without an operator thus compares its left side with an empty right
            // side: "$(IF)$(Variant)$(THEN)" holds when the variant has a name.
            m_operator = Macro::NotEqual;
            m_ifState = 1;
            break;
        case Macro::Equal:
        case Macro::NotEqual:
        case Macro::Matches:
            Emit(CString());
            if (m_ifState == 1) {
                m_left = m_collected;
                m_ifState = 2;
            }
            m_collected.Empty();
            m_operator = macro;
            break;
        case Macro::Then:
            Emit(CString());
            if (m_ifState == 1) {
                m_left = m_collected;
                m_right.Empty();
            } else if (m_ifState == 2) {
                m_right = m_collected;
            }
            m_ifState = 3;
            m_collected.Empty();
            break;
        case Macro::Else:
            Emit(CString());
            // $(ELSE) may come without $(THEN), in which case the then-part is empty.
            if (m_ifState == 1) {
                m_left = m_collected;
                m_right.Empty();
                m_then.Empty();
            } else if (m_ifState == 2) {
                m_right = m_collected;
                m_then.Empty();
            } else if (m_ifState == 3) {
                m_then = m_collected;
            }
            if (m_ifState >= 1 && m_ifState <= 3) m_ifState = 4;
            m_collected.Empty();
            break;
        case Macro::EndIf:
            Emit(CString());
            FinishIf();
            break;
        case Macro::None: break;
        }
    }

    void FinishIf() {
        CString result;
        // A condition cut off before $(THEN) or $(ELSE) is undecided and adds nothing. In state 3
        // there was no $(ELSE), so a failed test yields an empty value.
        bool decided = m_ifState == 3 || m_ifState == 4;
        if (m_ifState == 3) {
            m_then = m_collected;
            m_else.Empty();
        } else if (m_ifState == 4) {
            m_else = m_collected;
        }
        if (decided) {
            if (m_operator == Macro::Equal)
                result = m_left.CompareNoCase(m_right) == 0 ? m_then : m_else;
            else if (m_operator == Macro::NotEqual)
                result = m_left.CompareNoCase(m_right) != 0 ? m_then : m_else;
            else if (m_operator == Macro::Matches)
                result = StringMatch(m_right, m_left, false) ? m_then : m_else;
        }
        m_collected.Empty();
        // Back to 0 before Emit, so that Target is m_output again. Passing the result through Emit
        // makes the whole condition count as one value for a following $(POST).
        m_ifState = 0;
        if (decided) Emit(result);
    }

    void Finish(std::string_view rest) {
        // A condition still open at the end is closed as if $(ENDIF) stood there. Text after a
        // $(PRE) with no value behind it is dropped.
        if (m_ifState > 0) {
            if (!m_pre) m_collected += m_pending + CString(rest);
            m_pending.Empty();
            FinishIf();
        } else if (!m_pre) {
            m_output += m_pending + CString(rest);
        }
        m_pending.Empty();
    }

    CString Tidy(CString result) const {
        if (m_raw) return result;
        // A result with a separator is not cleaned as a whole, so a template can name subfolders.
        if (result.FindOneOf("/\\") < 0) result = CFilePath::Clean(result);
        if (result.IsEmpty() && m_library) result = m_libraryName;
        if (result.IsEmpty())
            result = LoadStringResource(m_variantUsed ? IDS_REPORT_NO_VARIANT : IDS_REPORT_DEFAULT_NAME);
        return result;
    }

    CDesign* m_design;
    CString m_title;
    CString m_group;
    CString m_libraryName;
    bool m_raw;
    bool m_library;

    CString m_output;
    CString m_pending;
    // 0 outside a condition, otherwise the part being gathered: 1 left side, 2 right side, 3
    // then-part, 4 else-part.
    int m_ifState = 0;
    CString m_collected;
    CString m_left;
    CString m_right;
    Macro m_operator = Macro::NotEqual;
    CString m_then;
    CString m_else;
    bool m_pre = false;
    // Starts false, so a $(POST) with no value before it keeps its text.
    bool m_lastEmpty = false;
    bool m_variantUsed = false;
};

} // namespace

CString CReportFile::GetReportName(CDesign* design, const CString& title, const CString& group,
                                   const CString& nameTemplate, const CString& libraryName, bool raw) {
    return TemplateExpander(design, title, group, libraryName, raw).Expand(nameTemplate);
}

CString CReportFile::GetReportFolderName(CDesign* design, const CString& title, const CString& group,
                                         const CString& libraryName) {
    bool library = !libraryName.IsEmpty() || !design;
    CString folderName = CAppFolder(GetReportsRegistryKey(library)).GetFolderName();
    // raw leaves group and attribute values uncleaned, date and time attributes apart, and an
    // empty result empty, with no default name put in its place.
    return GetReportName(design, title, group, folderName, libraryName, true);
}

CString CReportFile::GetReportName(CDesign* design, const CString& title, EReportFileTo type) {
    if (type == eReportToReportTitle || !design) return title;
    const CVariant* variant = ReportVariant(design);
    if (type == eReportToVariant || type == eReportToVariantTitle) {
        // Without a variant the variant scheme gives the no-variant text, while the
        // variant-and-title scheme falls back to the title.
        if (!variant) return type == eReportToVariant ? LoadStringResource(IDS_REPORT_NO_VARIANT) : title;
        return type == eReportToVariantTitle ? Message(IDS_REPORT_NAME_TITLE, variant->GetName(), title)
                                             : variant->GetName();
    }
    CString name = DesignFileName(design);
    // The two steps build on each other: for name, variant and title, the variant is joined to the
    // name first and the title to that. With no variant the first step is skipped.
    if ((type == eReportToDesignNameVariant || type == eReportToDesignNameVariantTitle) && variant)
        name = Message(IDS_REPORT_NAME_VARIANT, name, variant->GetName());
    if (type == eReportToDesignNameTitle || type == eReportToDesignNameVariantTitle)
        name = Message(IDS_REPORT_NAME_TITLE, name, title);
    return CFilePath::Clean(name);
}
