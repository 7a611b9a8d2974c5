// The record schematic reader: the sheet record and its font table, texts
// (labels, designators, frames, notes) and parameters.
#include "protelimport/schematic/CImportScmV5.h"

#include "protelimport/entry/CComponentInfo.h"

#include "platform/corlow/AttributeNames.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/ScmItems.h"

#include <cstring>

namespace {

// The two text kinds tie the passes together: the first pass of ReadLabel creates symbol positions
// under 1 and 5, and the second pass looks up the instance's positions by the same numbers.
constexpr int kDesignatorTextKind = 1;
constexpr int kCommentTextKind = 5;
constexpr int kTitleKind = 14;

// An entry uses either kind or named. A nonzero kind decides the attribute and named stays null;
// with kind 0 the name is the sole key, so it must not be null.
struct SpecialString {
    const char* word;
    int kind;           // the attribute's fixed meaning, or 0
    const char* named;  // the attribute's name when it has no fixed meaning
};

// Searched in this order: the first word the text holds names it.
const SpecialString kSpecialStrings[] = {
    {"currentdate", 16, nullptr},     {"currenttime", 24, nullptr},   {"sheetnumber", 27, nullptr},
    {"sheettotal", 28, nullptr},      {"title", kTitleKind, nullptr}, {"organization", 0, "Company"},
    {"address1", 0, "Address1"},      {"address2", 0, "Address2"},    {"address3", 0, "Address3"},
    {"address4", 0, "Address4"},      {"revision", 0, "Revision"},    {"documentnumber", 0, "DocumentNumber"},
    {"documentfullpathandname", 53, nullptr}, {"documentname", 53, nullptr},
};

// "=X" names the attribute X to the host: "%X%".
CString AttributeReference(const CString& text) {
    // "=Value" becomes "%Value%". A lone "=" has nothing to refer to and stays as it is, as does
    // text without the leading sign.
    if (text.GetLength() > 1 && text[0] == '=') return "%" + text.Mid(1) + "%";
    return text;
}

// A numbered key of the font table ("SIZE3", "SIZE3_FRAC"): its number, or
// 0 when the key is not of the prefix (matched as written).
long long KeyNumber(const CString& key, const char* prefix, bool& fraction) {
    // Three results must be kept apart: "SIZE3_FRAC" gives 3 with fraction set, "SIZE0" gives -1,
    // and "SIZEX" gives 0 so that the caller can try the next prefix. A number too long for the
    // type saturates in strtoll and is left to the caller's upper limit.
    const std::size_t n = std::strlen(prefix);
    const char* text = key.GetString();
    if (std::strncmp(text, prefix, n) != 0) return 0;
    const char* digits = text + n;
    if (!(*digits == '-' || *digits == '+' || (*digits >= '0' && *digits <= '9'))) return 0;
    char* end = nullptr;
    const long long v = std::strtoll(digits, &end, 10);
    fraction = std::strcmp(end, "_FRAC") == 0;
    if (*end != '\0' && !fraction) return 0;
    // 0 and below are numbers out of range, told apart from "not this key".
    return v <= 0 ? -1 : v;
}

} // namespace

// Despite being const, a hit may add the attribute's name to the design, so callers can use the
// attribute at once. On a miss the two outputs are left untouched. The match is by containment and
// ignores case: "Title and Revision" holds two of the words and yields kind 14, because title
// stands earlier in the table.
bool CImportScmV5::SpecialStringAttribute(const CString& text, CString& attribute, int& kind) const {
    CString lowered = text;
    lowered.MakeLower();
    for (const SpecialString& s : kSpecialStrings) {
        if (lowered.Find(s.word) < 0) continue;
        kind = s.kind;
        if (s.kind) {
            // A name the design already gives to this kind wins over the default one; the default
            // is registered only when there is none.
            const CAttributeName* name = m_Design->FindAttributeName(s.kind);
            attribute = name ? name->GetName() : AttributeNameOfId(s.kind);
            if (!name) m_Design->AddAttributeName(attribute, 0, s.kind);
        } else {
            attribute = s.named;
            if (!m_Design->FindAttributeName(attribute)) m_Design->AddAttributeName(attribute, 0, 0);
        }
        return true;
    }
    return false;
}

// Splits the 0 to 8 code into two. The remainder by 3 picks the alignment (0, 2, 1) and the
// quotient picks the vertical value (3, 5, 4), so 5 gives alignment 1 and vertical 5. Any other
// value returns false and writes nothing, which lets callers preset defaults and ignore the
// result.
bool CImportScmV5::Justification(int value, int& alignment, int& vertical) {
    static const int kTable[9][2] = {{0, 3}, {2, 3}, {1, 3}, {0, 5}, {2, 5}, {1, 5}, {0, 4}, {2, 4}, {1, 4}};
    if (value < 0 || value > 8) return false;
    alignment = kTable[value][0];
    vertical = kTable[value][1];
    return true;
}

// ---- the sheet record ----------------------------------------------------------

bool CImportScmV5::ReadSheetHeader() {
    // Collects the whole font table before creating a style, since the size, name and flags of one
    // font arrive as separate numbered keys in no assumed order. It also sets m_SystemFont, the
    // font that later texts fall back on, so it has to run before they are read.
    SetMessage(CString("Parameters"));
    // The keys run on over the next lines; the fonts are reported at the
    // record's first line.
    const int recordLine = CSectionImport::GetLineNumber();
    struct FontEntry {
        int size = 0;
        CString name;
        bool italic = false;
        bool bold = false;
    };
    std::vector<FontEntry> fonts;
    bool bad = false;
    CString key, value;
    while (!bad) {
        // A false result here can mean just the end of a line; the record is over when m_AtEnd is
        // set or another record begins.
        if (!NextKey(key)) {
            if (m_AtEnd) break;
            continue;
        }
        if (key.CompareNoCase("RECORD") == 0) {
            ReadString(value);
            if (value != "31") {
                // Another record has started. Going back to position 0 leaves its line to be read
                // again from the start by whoever handles that record.
                m_LinePos = 0;
                break;
            }
            continue;
        }
        bool fraction = false;
        long long n = 0;
        const char* prefixes[] = {"SIZE", "FONTNAME", "ITALIC", "BOLD", "ROTATION"};
        int which = -1;
        // Any nonzero result ends the search, including the -1 of an out-of-range number, so
        // "SIZE0" reaches the check below and fails the record instead of passing for an unknown
        // key.
        for (int p = 0; p < 5 && which < 0; ++p)
            if ((n = KeyNumber(key, prefixes[p], fraction)) != 0) which = p;
        if (which >= 0) {
            if (n < 1 || n > kMaxNumber) {
                bad = true;
                break;
            }
            // Numbers count from 1 and may skip or come out of order. SIZE3 as the first key makes
            // three entries and fills index 2; the gaps keep an empty name, which AddFontStyle
            // passes over.
            if (static_cast<std::size_t>(n) > fonts.size()) fonts.resize(static_cast<std::size_t>(n));
            // The reference holds for this key alone, because a later resize can move the entries.
            FontEntry& entry = fonts[static_cast<std::size_t>(n - 1)];
            int number = 0;
            switch (which) {
            case 0:
                if (fraction) {
                    AddFraction(entry.size);
                } else {
                    ReadLength(number);
                    // The whole part is added, not assigned, so a _FRAC key that came first is not
                    // lost.
                    entry.size += number;
                }
                break;
            case 1: ReadString(entry.name); break;
            case 2: bad = !ReadBool(entry.italic); break;
            case 3: bad = !ReadBool(entry.bold); break;
            // A ROTATION value is read just to move past it; its font number still had to be in
            // range.
            default: ReadInt(number); break;
            }
        } else if (key.CompareNoCase("AREACOLOR") == 0) {
            int colour = 0;
            ReadInt(colour);
            SetTypeColour(0, colour);
        } else if (key.CompareNoCase("SYSTEMFONT") == 0) {
            ReadInt(m_SystemFont);
            if (m_SystemFont < 0 || m_SystemFont > kMaxNumber) bad = true;
        } else {
            ReadString(value);
        }
    }
    // A bad key is reported before any style is made, so a failed record leaves no partial font
    // table. The area colour and m_SystemFont may already have changed.
    if (bad) return Fail();
    m_MessageLine = recordLine;
    for (std::size_t i = 0; i < fonts.size(); ++i)
        AddFontStyle(static_cast<int>(i + 1), fonts[i].size, fonts[i].name, fonts[i].italic, fonts[i].bold);
    // The override must end with the loop, or later messages would also point at this record.
    m_MessageLine = 0;
    return true;
}

// Registers the style under the file's font number n, even when its name had to differ. With
// "Font2" already taken, font 2 becomes "Font3", yet a FONTID of 2 still finds it through
// SetFontStyle. A font without a name makes no style.
void CImportScmV5::AddFontStyle(int n, int size, const CString& name, bool italic, bool bold) {
    if (name.IsEmpty()) return;
    const CTypeFont* font = FindTypeFont(name, bold, italic);
    CScmItems& items = Items();
    CString styleName;
    for (int k = n;; ++k) {
        styleName = CString::Formatted("Font%d", k);
        if (!items.FindTextStyle(styleName)) break;
    }
    SetFontStyle(n, items.AddTextStyle(styleName, size, 0, false, font));
}

// ---- texts ----------------------------------------------------------------------

void CImportScmV5::ReadTextKeys(TextKeys& keys, bool& bad, bool& failed) {
    // Preset before the loop, so that a FONTID key overrides it and a record without one gets the
    // sheet's system font.
    keys.fontId = m_SystemFont;
    CString key, ignored;
    // The failed flag stops the reading at once, while bad lets the remaining keys be taken and
    // leaves the verdict to the caller. The value of an unknown key has to be read away before the
    // next key.
    while (!failed && NextKey(key))
        if (!ReadTextKey(key, keys, bad, failed)) ReadString(ignored);
}

// Handles the keys that labels, parameters, net labels and power ports have in common. False means
// the key is not one of them and its value is still unread, so the caller must consume it.
bool CImportScmV5::ReadTextKey(const CString& key, TextKeys& keys, bool& bad, bool& failed) {
    if (ReadOwnerKey(key, keys.owner, bad) || ReadLocationKey(key, keys.location)) return true;
    if (key.CompareNoCase("TEXT") == 0) return ReadString(keys.text);
    if (key.CompareNoCase("NAME") == 0) return ReadString(keys.name);
    if (key.CompareNoCase("ORIENTATION") == 0) return ReadInt(keys.orientation);
    if (key.CompareNoCase("FONTID") == 0) {
        ReadInt(keys.fontId);
        // Out of range sets bad rather than failed: ReadLabel then rejects the record, but
        // ReadParameter carries on and treats the parameter as having no owner.
        if (keys.fontId < 0 || keys.fontId > kMaxNumber) bad = true;
        return true;
    }
    if (key.CompareNoCase("ISHIDDEN") == 0) {
        // An earlier failure is kept, and true is returned even for an unreadable value, because
        // the key itself was recognised.
        failed = failed || !ReadBool(keys.hidden);
        return true;
    }
    if (key.CompareNoCase("JUSTIFICATION") == 0) return ReadInt(keys.justification);
    if (key.CompareNoCase("CORNER.Y") == 0 || key.CompareNoCase("CORNERY") == 0) return ReadLength(keys.cornerY);
    if (key.CompareNoCase("UNIQUEID") == 0) {
        // The value is dropped; its presence alone tells ReadParameter that the record was
        // complete on its line.
        keys.hasUniqueId = true;
        CString ignored;
        return ReadString(ignored);
    }
    return false;
}

// A component must have a name, since the second pass finds it again by the name stored here. An
// empty text under owner record 12 gives "COMP_12" and a warning.
void CImportScmV5::SetDesignator(CComponentInfo* entry, int index, const CString& text) {
    CString name = text;
    if (name.IsEmpty()) {
        name = CString::Formatted("COMP_%d", index);
        Warning(21666, name);
    }
    entry->SetName(name);
}

// Looks up by name when there is one, otherwise by kind, so one symbol gets no second position
// through here. The point and style apply to a new position; an existing one is returned unchanged
// with made false.
CValuePosition* CImportScmV5::SymbolPosition(CSymbol* symbol, int kind, const CString& name, const CPoint& at,
                                             CTextStyle* style, bool& made) {
    CValuePositions& positions = symbol->ValuePositions();
    CValuePosition* found = name.IsEmpty() ? positions.FindValuePosition(kind) : positions.FindValuePosition(name);
    made = !found;
    if (found) return found;
    CValuePosition v;
    v.kind = kind;
    v.name = name;
    v.position = at;
    v.style = style;
    return positions.Append(v);
}

bool CImportScmV5::ReadLabel() {
    // A label ends the stretch in which ReadParameter skips owned parameters.
    m_SkipOwnedParameters = false;
    TextKeys keys;
    bool bad = false, failed = false;
    ReadTextKeys(keys, bad, failed);
    if (bad || failed) return Fail();
    // Orientation counts quarter turns, so 3 is 270 degrees. It is widened before the
    // multiplication so that a large value from the file cannot overflow int.
    const CAngle angle(CAngle::Normalized(static_cast<long long>(keys.orientation) * CAngle::kQuarterTurn));
    int alignment = 0, vertical = 3;
    Justification(keys.justification, alignment, vertical);
    CScmItems& items = Items();

    // An owner index of -1 means free text on the sheet, handled at the end. Owned text goes to
    // the owner's symbol in the first pass and to the placed instance in the second.
    if (keys.owner.index != -1) {
        CComponentInfo* entry = OwnerEntry(keys.owner.index);
        if (!entry) return true;
        CPart* part = OwnerPart(entry);
        if (m_Phase1) {
            // Used when the part or gate is already done: no more text may go into the drawing,
            // but this component still needs its own designator and part name.
            auto updateEntry = [&] {
                if (keys.name.CompareNoCase("Designator") == 0) SetDesignator(entry, keys.owner.index, keys.text);
                else if (keys.name.CompareNoCase("Comment") == 0) entry->SetPartName(keys.text);
            };
            int k = -1;
            if (part) {
                if (IsPartDone(part)) {
                    updateEntry();
                    return true;
                }
                k = keys.owner.partId;
                const CPartBody* body = part->GetBody();
                // A part number beyond the body's gates falls back to the current part; with two
                // gates, 5 is replaced by m_CurrentPartId. A part without a body counts as having
                // none.
                if (k > (body ? body->GetGateCount() : 0)) k = m_CurrentPartId;
                // -1 stands for no particular gate and skips these tests. Otherwise k counts from
                // 1 and gates from 0, hence k - 1.
                if (k != -1 && (k < 1 || k - 1 >= GateCount(part) || IsGateDone(part, k - 1))) {
                    updateEntry();
                    return true;
                }
            }
            CSymbol* symbol = OwnerSymbol(part, k, keys.owner.displayMode);
            if (!symbol) return true;
            CTextStyle* style = GetTextStyle(keys.fontId);
            CPoint anchor = ToOwnerPoint(keys.owner.index, keys.location);
            const CAngle textAngle = ToOwnerAngle(keys.owner.index, angle);
            CValuePosition* position = nullptr;
            CScmText* text = nullptr;
            bool made = false;
            if (keys.name.CompareNoCase("Designator") == 0) {
                position = SymbolPosition(symbol, kDesignatorTextKind, CString(), anchor, style, made);
                // Clearing the pointer keeps an earlier designator's placement from being changed
                // further down. The entry's name and visibility are still updated.
                if (!made) position = nullptr;
                SetDesignator(entry, keys.owner.index, keys.text);
                entry->SetNameVisible(!keys.hidden);
            } else if (keys.name.CompareNoCase("Comment") == 0) {
                position = SymbolPosition(symbol, kCommentTextKind, CString(), anchor, style, made);
                if (!made) position = nullptr;
                // The bare word "Comment" is a placeholder, so it changes neither the part name
                // nor its visibility.
                if (keys.text.CompareNoCase("Comment") != 0) {
                    entry->SetPartName(keys.text);
                    entry->SetCommentVisible(!keys.text.IsEmpty() && !keys.hidden);
                }
            } else if (!keys.text.IsEmpty()) {
                CString attribute;
                int kind = 0;
                if (keys.text[0] == '=' ) {
                    // "=Title" gives a position with kind 14 and no name, "=Revision" one with
                    // kind 0 and that name. When no special word is found, position stays null and
                    // the text is added as plain item text.
                    if (SpecialStringAttribute(keys.text.Mid(1), attribute, kind)) {
                        CValuePosition v;
                        v.kind = kind;
                        v.name = kind ? CString() : attribute;
                        v.position = anchor;
                        v.style = style;
                        position = symbol->ValuePositions().Append(v);
                    }
                }
                if (!position) {
                    if (keys.text.Find("~1") >= 0 && keys.cornerY != -1) anchor.y = keys.cornerY;
                    text = items.AddItemText(symbol, 0, anchor, style, 0);
                    text->text = ConvertProtelText(keys.text);
                }
            }
            if (position) {
                position->alignment = alignment;
                position->verticalAlignment = vertical;
                position->angle = CAngle(CAngle::Normalized(static_cast<long long>(position->angle.Value()) + textAngle.Value()));
                position->mirrored = entry->IsBottom();
            } else if (text) {
                text->alignment = alignment;
                text->verticalAlignment = vertical;
                text->angle = textAngle.Value();
            }
            return true;
        }
        // Second pass: the placed component's positions follow the sheet.
        if (!part) return true;
        // This relies on the first pass having named the entry and on the component existing under
        // that name by now; if it is not found, the label is dropped without failing the import.
        CComponent* component = m_Design->FindComponent(entry->GetName());
        if (!component) return true;
        // Part numbers start at 1 and instances at 0, so part 2 is instance 1; -1 means the first
        // instance.
        CSymbolInstance* instance = NthInstance(component, m_CurrentPartId == -1 ? 0 : m_CurrentPartId - 1);
        if (!instance) return true;
        CValuePosition* position = nullptr;
        if (keys.name.CompareNoCase("Designator") == 0) {
            position = instance->ValuePositions().FindValuePosition(kDesignatorTextKind);
        } else if (keys.name.CompareNoCase("Comment") == 0) {
            position = instance->ValuePositions().FindValuePosition(kCommentTextKind);
        } else {
            CString attribute;
            int kind = 0;
            if (SpecialStringAttribute(keys.name, attribute, kind))
                position = kind ? instance->ValuePositions().FindValuePosition(kind)
                                : instance->ValuePositions().FindValuePosition(attribute);
        }
        // This pass moves positions the instance already has and creates none.
        if (!position) return true;
        position->alignment = alignment;
        position->verticalAlignment = vertical;
        // Location and angle are taken as read, without the conversion to the owner's frame that
        // the first pass needs for symbol drawings.
        position->position = keys.location;
        position->angle = angle;
        position->mirrored = false;
        // Hiding is one-way: a visible label does not switch a hidden position back on.
        if (keys.hidden) position->displayed = false;
        return true;
    }

    // Free text waits for the second pass, as it is placed on m_Page.
    if (m_Phase1 || keys.text.IsEmpty()) return true;
    CTextStyle* style = GetTextStyle(keys.fontId);
    if (keys.text[0] == '=') {
        CString name = keys.text.Mid(1);
        // On the sheet any name after "=" counts, not just the special words, so an unknown one is
        // registered before a position refers to it.
        if (!m_Design->FindAttributeName(name)) m_Design->AddAttributeName(name, 0, AttributeIdOfName(name));
        CValuePosition v;
        v.name = name;
        v.position = keys.location;
        v.style = style;
        v.alignment = alignment;
        v.verticalAlignment = vertical;
        v.angle = angle;
        m_Page->ValuePositions().Append(v);
        return true;
    }
    CPoint anchor = keys.location;
    // Text holding "~1" is anchored at the corner's height instead of the location's; -1 means the
    // record gave no corner.
    if (keys.text.Find("~1") >= 0 && keys.cornerY != -1) anchor.y = keys.cornerY;
    CScmText* text = items.AddText(ConvertProtelText(keys.text), anchor, style, m_Page);
    text->alignment = alignment;
    text->verticalAlignment = vertical;
    text->angle = angle.Value();
    return true;
}

// ---- parameters -------------------------------------------------------------------

bool CImportScmV5::ReadParameter() {
    TextKeys keys;
    bool bad = false, failed = false;
    ReadTextKeys(keys, bad, failed);
    // An owner beyond the table leaves the parameter free (implementations
    // own some); one below -1 is no record index at all.
    if (failed || keys.owner.index < -1) return Fail();
    // Without a unique id the record is taken to be cut short by a line break in its text, so the
    // following lines are examined.
    if (!keys.hasUniqueId && !m_AtEnd) {
        // The text goes on in the next line unless that line is a record of
        // its own. Every line taken is counted, so the record indexes stay
        // the writer's; a line without any "|" is text too.
        while (true) {
            if (!GetReader()->VeryNextLine()) {
                m_AtEnd = true;
                break;
            }
            m_Line = GetReader()->GetLine();
            const int bar = m_Line.Find('|');
            if (bar == 0) {
                // The line belongs to the next record. It is left unread and is not counted in
                // m_LineOffset, since its own reader does that.
                m_LinePos = 0;
                break;
            }
            ++m_LineOffset;
            // Marks the line as used up, so that it is not parsed again as a record.
            m_LinePos = -1;
            if (bar < 0) {
                keys.text += m_Line;
                continue;
            }
            // For "more text|NAME=Note|X=1" the text gains "more text", rest is "NAME=Note|X=1",
            // equals is 4 and end is 9, so the name is the 4 characters from 5, "Note". Just the
            // first field after the bar is examined.
            keys.text += m_Line.Left(bar);
            const CString rest = m_Line.Mid(bar + 1);
            const int equals = rest.Find('=');
            if (equals >= 0 && rest.Left(equals).CompareNoCase("NAME") == 0) {
                const int end = rest.Find('|', equals + 1);
                keys.name = end < 0 ? rest.Mid(equals + 1) : rest.Mid(equals + 1, end - equals - 1);
            }
            break;
        }
    }
    const bool owned = keys.owner.index != -1 && !bad;
    if (!owned) {
        // A free parameter defines a design attribute, which is needed once, so the second pass
        // skips it. An empty value or "*" counts as undefined.
        if (!m_Phase1 || keys.text.IsEmpty() || keys.text == "*") return true;
        CString attribute;
        int kind = 0;
        if (!SpecialStringAttribute(keys.name, attribute, kind)) return true;
        CString existing;
        // The first value found for an attribute stays; later sheets do not replace it.
        if (!m_Design->GetAttributeValue(attribute, existing)) m_Design->SetAttributeValue(attribute, keys.text);
        if (kind == kTitleKind) {
            m_Design->SetSummaryTitle(keys.text);
            if (CDesignDocument* document = m_Design->GetDocument()) document->GetSummaryInfo().SetTitle(keys.text);
        }
        return true;
    }
    // These names are compared with exact case, unlike the record keys. The skip flag holds until
    // the next label clears it.
    if (keys.name == "HiddenNetName" || keys.name == "PinUniqueId" || m_SkipOwnedParameters) return true;
    CComponentInfo* entry = OwnerEntry(keys.owner.index);
    if (!entry) return true;
    CPart* part = OwnerPart(entry);
    const int k = keys.owner.partId;
    int alignment = 0, vertical = 3;
    Justification(keys.justification, alignment, vertical);
    const CAngle angle(CAngle::Normalized(static_cast<long long>(keys.orientation) * CAngle::kQuarterTurn));
    const CString value = AttributeReference(keys.text);
    if (m_Phase1) {
        if (!part || IsPartDone(part)) return true;
        if (k != -1) {
            const CPartBody* body = part->GetBody();
            // Unlike ReadLabel, a gate number out of range drops the parameter instead of falling
            // back to the current part.
            if (k < 1 || k - 1 >= GateCount(part) || !body || !body->GetGate(k - 1) || IsGateDone(part, k - 1))
                return true;
        }
        CString held;
        // The part keeps the first value it receives; a component that differs is dealt with in
        // the second pass.
        if (!keys.name.IsEmpty() && !part->GetAttributeValue(keys.name, held))
            part->SetAttribute(keys.name, AttributeIdOfName(keys.name), value);
        // Tested after the attribute is stored, so a hidden parameter keeps its value and merely
        // gets no text in the symbol.
        if (keys.hidden) return true;
        CSymbol* symbol = OwnerSymbol(part, k, keys.owner.displayMode);
        if (!symbol) return true;
        CTextStyle* style = GetTextStyle(keys.fontId);
        const CPoint anchor = ToOwnerPoint(keys.owner.index, keys.location);
        const CAngle textAngle = ToOwnerAngle(keys.owner.index, angle);
        // Without a name there is no attribute to display, so the text itself is drawn.
        if (keys.name.IsEmpty()) {
            if (keys.text.IsEmpty()) return true;
            CScmText* text = Items().AddItemText(symbol, 0, anchor, style, textAngle.Value());
            text->text = ConvertProtelText(keys.text);
            return true;
        }
        bool made = false;
        CValuePosition* position = SymbolPosition(symbol, 0, keys.name, anchor, style, made);
        position->alignment = alignment;
        position->verticalAlignment = vertical;
        position->angle = CAngle(CAngle::Normalized(static_cast<long long>(position->angle.Value()) + textAngle.Value()));
        return true;
    }
    if (!part || keys.name.IsEmpty()) return true;
    CComponent* component = m_Design->FindComponent(entry->GetName());
    if (!component) return true;
    CString held;
    if (part->GetAttributeValue(keys.name, held)) {
        // The part's value serves as the default, and the component gets its own just when it
        // differs. With "10k" on the part, "10K" adds nothing because case is ignored, while "22k"
        // is stored on the component.
        if (held.CompareNoCase(value) != 0) component->SetAttribute(keys.name, AttributeIdOfName(keys.name), value);
    } else {
        part->SetAttribute(keys.name, AttributeIdOfName(keys.name), value);
    }
    if (keys.hidden) return true;
    CSymbolInstance* instance = NthInstance(component, m_CurrentPartId == -1 ? 0 : m_CurrentPartId - 1);
    if (!instance) return true;
    CValuePosition* position = instance->ValuePositions().FindValuePosition(keys.name);
    // Unlike a label, a visible parameter gets a position on the instance if the symbol supplied
    // none.
    if (!position) {
        CValuePosition v;
        v.name = keys.name;
        position = instance->ValuePositions().Append(v);
    }
    position->position = keys.location;
    position->style = GetTextStyle(keys.fontId);
    position->alignment = alignment;
    position->verticalAlignment = vertical;
    position->angle = angle;
    return true;
}
