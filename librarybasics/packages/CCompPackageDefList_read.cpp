// Reading a package library file into the definition list.

#include "librarybasics/CaddlestoneStrings.h"
#include "librarybasics/packages/CCompPackageDefList.h"
#include "librarybasics/packages/PackageKeywords.h"
#include "librarybasics/packages/PackageNumbers.h"
#include "librarybasics/packages/PackageShapeTrace.h"
#include "platform/corlow/CShape.h"
#include "platform/wistram/CFilePath.h"

#include <charconv>
#include <fstream>
#include <string>

using namespace package_keywords;

namespace {

enum class Split { kOk, kTooFew, kTooMany };

// A number token: "#" and hexadecimal digits, or a decimal.
double NumberOf(std::string_view token) {
    if (!token.empty() && token[0] == '#') {
        unsigned long long value = 0;
        // Parsing stops at the first character that is no hexadecimal digit: "#1G" gives 1, and a
        // lone "#" leaves value at 0.
        auto result = std::from_chars(token.data() + 1, token.data() + token.size(), value, 16);
        if (result.ec == std::errc::result_out_of_range) return 1.8e19; // beyond every use
        return static_cast<double>(value);
    }
    return package_numbers::ReadDecimal(token);
}

// Splits the values of a line for its row (see the file format): numbers
// and texts in their order, at most kMaxValues of each.
Split SplitValues(std::string_view text, const Row& row, LineValues& values) {
    std::fill(values.numbers.begin(), values.numbers.end(), 0.0);
    values.texts.clear();
    values.numberCount = 0;
    // A negative row.values marks an open row: its magnitude is the least number of tokens, and
    // only kMaxValues of each kind limits the rest.
    const bool open = row.values < 0;
    const int required = open ? -row.values : row.values;
    // A closed text row sends all its tokens to texts. Any other row starts with numbers and turns
    // to texts once it has the required count; an open row takes one text there and then goes back
    // to numbers. With row.values -2, "#FF,1,AB,3,4" gives the numbers 255, 1, 3, 4 and the text
    // "AB".
    bool toTexts = row.texts && !open;
    bool switchedBack = false;
    int tokens = 0;
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        std::string_view token = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // Empty tokens are not counted, so "1,,2" reads as "1,2" and a closing comma has no
        // effect.
        if (token.empty()) continue;
        ++tokens;
        if (toTexts) {
            if (values.TextCount() >= kMaxValues) return Split::kTooMany;
            values.texts.emplace_back(token);
            if (open && values.TextCount() == 1) {
                toTexts = false;
                switchedBack = true;
            }
        } else {
            if (values.numberCount >= kMaxValues) return Split::kTooMany;
            values.numbers[static_cast<std::size_t>(values.numberCount++)] = NumberOf(token);
            if (!switchedBack && values.numberCount == required) toTexts = true;
        }
    }
    if (tokens < required) return Split::kTooFew;
    if (!open && tokens > required + row.extra) return Split::kTooMany;
    return Split::kOk;
}

CString Message(UINT id, const CString& fileName, int line) {
    CString pattern;
    pattern.LoadString(id);
    return CString::Formatted(pattern.GetString(), fileName, line);
}

} // namespace

bool CCompPackageDefList::Read(const CString& path) {
    // The bytes come untranslated; a carriage return before the line feed stays in raw until the
    // line is trimmed.
    std::ifstream in(path.str(), std::ios::binary);
    if (!in) {
        Sort();
        return false;
    }
    const CString fileName = CFilePath(path).GetFileNameAndExtension();
    // Without a VER line the file counts as version 3, so its primitives are kept. A VER line acts
    // only on the primitive lines after it.
    int version = 3;
    // Null until the first NAME line. Up to then, keyword lines other than VER are checked for
    // form but change nothing.
    CCompPackageDef* current = nullptr;
    LineValues values;
    std::string raw;
    bool ok = true;
    // The trace holds the last outline read: written once, at the end.
    CShape lastOutline;
    bool anyOutline = false;
    for (int lineNumber = 1; ok && std::getline(in, raw); ++lineNumber) {
        CString line(std::move(raw));
        line.Trim();
        if (line.IsEmpty() || line[0] == ';' || line[0] == '#' || line.Left(2) == "//") continue;
        auto fail = [&](UINT id) {
            m_errors.AddTail(Message(id, fileName, lineNumber));
            ok = false;
        };
        int equals = line.Find('=');
        if (equals <= 0) {
            fail(IDS_PACKAGE_NO_EQUALS);
            break;
        }
        CString keyword = line.Left(equals);
        keyword.MakeUpper();
        const Row* row = FindRow(keyword);
        if (!row) {
            fail(IDS_PACKAGE_UNRECOGNISED);
            break;
        }
        Split split = SplitValues(std::string_view(line.str()).substr(static_cast<std::size_t>(equals) + 1), *row, values);
        // How many values a shape line needs depends on the numbers in it, so the row's minimum
        // cannot settle it; a negative answer counts as too few.
        if (split == Split::kOk && row->number == kShape && ShapeValuesNeeded(values.numbers.data(), kMaxValues) < 0)
            split = Split::kTooFew;
        if (split != Split::kOk) {
            fail(split == Split::kTooFew ? IDS_PACKAGE_TOO_FEW_VALUES : IDS_PACKAGE_TOO_MANY_VALUES);
            break;
        }
        while (values.TextCount() < 3) values.texts.emplace_back();
        try {
            if (row->number == kVer) {
                version = package_numbers::ToInt(values.Number(0));
            } else if (row->number == kName) {
                CString name = values.Text(0);
                // Done after the split, since a real comma in the name would have cut it into two
                // tokens.
                name.Replace(kCommaStandIn, ',');
                current = new CCompPackageDef(fileName, name);
                current->SetRule();
                // The default also becomes current, so the lines that follow fill it. A second "*"
                // frees the first one, which current no longer points to.
                if (name == "*") SetDefault(current);
                else m_defs.AddTail(current);
            } else if (current && row->primitive) {
                const CString* name = values.Text(0).IsEmpty() ? nullptr : &values.texts[0];
                CCompDefPrim* added = current->AddPrimitive(row->number, values.numbers.data(), name, version);
                if (added && added->GetType() == CCompDefPrim::eShape) {
                    // A copy, because a later "*" definition may free the primitive this outline
                    // belongs to.
                    lastOutline = added->GetShape();
                    anyOutline = true;
                }
            } else if (current) {
                // SplitValues drops empty tokens, so an empty text here is padding and marks the
                // end of the real ones.
                int textCount = 0;
                while (textCount < values.TextCount() && !values.texts[static_cast<std::size_t>(textCount)].IsEmpty())
                    ++textCount;
                current->ReadKeyword(row->number, values.numbers.data(), values.texts.data(), textCount);
            }
        } catch (const package_numbers::OutOfRange&) {
            // Reading ends here, but the definition in progress stays, with what its earlier lines
            // set.
            fail(IDS_PACKAGE_OUT_OF_RANGE);
        }
    }
    if (anyOutline) WritePackageShapeTrace("inbound", lastOutline);
    Sort();
    return ok;
}
