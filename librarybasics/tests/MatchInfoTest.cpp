/*
 * Checks that part and symbol match criteria give the expected verdict by each route: on a loaded
 * object, on the current item of a library index, and by library and name. Tables of facts are
 * turned into objects or JSON, written to a library file, opened read-only and indexed, and each
 * row then sets up a fresh match object and asks it. Rows hold a separate expectation for each
 * route because the answers can differ for the same flags. A count of library reads shows where
 * the symbol index or a lone criterion decides without loading anything.
 */
#include "LibraryUseFixture.h"

#include "librarybasics/controls/CPartMatchInfo.h"
#include "librarybasics/controls/CSymMatchInfo.h"
#include "librarybasics/controls/LibraryItemIndex.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace MatchFlags;

// What a part is made of in these tables.
struct PartFacts {
    const char* name;
    int pins;  // -1: no pin record
    char flag;
    const char* kind; // "s", "p" or ""
    const char* value; // of attribute "Value"; null: none
};

// Builds the in-memory twin of PartJson. A negative pin count skips both pin setters, so the part
// keeps no pin record, and the flag is then dropped as well.
std::unique_ptr<CPart> MakePart(const PartFacts& facts) {
    auto part = std::make_unique<CPart>(facts.name);
    if (facts.pins >= 0) {
        part->SetPinCount(facts.pins);
        part->SetPinFlag(facts.flag);
    }
    part->SetScmOnly(std::string(facts.kind) == "s");
    part->SetPcbOnly(std::string(facts.kind) == "p");
    if (facts.value) part->SetAttribute("Value", 0, facts.value);
    return part;
}

// Keys are written only for facts that hold: 0 pins are still written, as for HOLE, while -1, a
// clear flag and a null value leave no key.
nlohmann::ordered_json PartJson(const PartFacts& facts) {
    nlohmann::ordered_json item{{"name", facts.name}, {"version", 1}};
    if (facts.pins >= 0) item["pins"] = facts.pins;
    if (facts.flag) item["flag"] = 1;
    if (std::string(facts.kind) == "s") item["scmOnly"] = true;
    if (std::string(facts.kind) == "p") item["pcbOnly"] = true;
    if (facts.value) item["attributes"] = {{"Value", facts.value}};
    return item;
}

// Against the criteria of 14 pins and 74hc00, DIP14 meets both, CONN meets the count but not the
// value, and DIP16 has the wrong count and no attribute.
const PartFacts kDip14{"DIP14", 14, 0, "", "74HC00"};
const PartFacts kDip16{"DIP16", 16, 0, "", nullptr};
const PartFacts kScmPart{"GND", 1, 0, "s", nullptr};
const PartFacts kPcbPart{"HOLE", 0, 0, "p", nullptr};
const PartFacts kFlagged{"CONN", 14, 1, "", "x"};
const PartFacts kNoRecord{"TP", -1, 0, "", nullptr};

// Without kAll one fulfilled criterion is enough for a loaded part, with it all must hold: CONN
// has 14 pins but the value x, so pins or attribute passes and pins and attribute fails. The index
// route answers false to both, hence the two result columns. Inversion turns the count test round,
// 16 against 14 passing, but a name pattern that refuses still wins.
struct PartCase {
    const char* name;
    int flags;
    const char* pattern;
    PartFacts part;
    bool loaded; // Match(part, 0)
    bool index;  // Match(item)
};

// The pin count asked for is 14 and the attribute Value=74hc00 throughout.
const PartCase kPartCases[] = {
    {"no flags", 0, "", kDip16, true, true},
    {"pins equal", kPinCount | kAll, "", kDip14, true, true},
    {"pins differ", kPinCount | kAll, "", kDip16, false, false},
    {"pins without record", kPinCount, "", kNoRecord, false, false},
    {"pins inverted, other count", kPinCount | kInvert, "", kDip16, true, true},
    {"pins inverted, same count", kPinCount | kInvert, "", kDip14, false, false},
    {"pattern refuses despite inversion", kPinCount | kInvert, "U*", kDip16, false, false},
    {"invalid pattern filters nothing", 0, "", kDip16, true, true},
    {"scm or pcb only: scm-only part", kScmOnly | kPcbOnly, "", kScmPart, true, false},
    {"scm or pcb only: part for both", kScmOnly | kPcbOnly, "", kDip14, false, false},
    {"both", kBoth, "", kDip14, true, true},
    {"both: pcb-only part", kBoth, "", kPcbPart, false, false},
    {"not pcb-only", kNotPcbOnly, "", kScmPart, true, true},
    {"not scm-only", kNotScmOnly, "", kScmPart, false, false},
    {"flag set", kFlagSet, "", kFlagged, true, true},
    {"flag set: clear", kFlagSet, "", kDip14, false, false},
    {"flag clear", kFlagClear, "", kDip14, true, true},
    {"flag clear without record", kFlagClear, "", kNoRecord, true, true},
    {"attribute, value ignoring case", kAttribute, "", kDip14, true, true},
    {"attribute, other value", kAttribute, "", kFlagged, false, false},
    {"attribute missing", kAttribute, "", kDip16, false, false},
    {"one of pins or attribute", kPinCount | kAttribute, "", kFlagged, true, false},
    {"all of pins and attribute", kPinCount | kAttribute | kAll, "", kFlagged, false, false},
    {"pattern matches", kPinCount, "dip*", kDip14, true, true},
};

class MatchInfoTest : public LibraryUseFixture {};

TEST_F(MatchInfoTest, PartJudgementsLoadedAndFromTheIndex) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const PartFacts& facts : {kDip14, kDip16, kScmPart, kPcbPart, kFlagged, kNoRecord}) items.push_back(PartJson(facts));
    const std::string path = Library("libs/a/parts.plb", "parts", items);
    std::unique_ptr<CPartLibrary> library(CPartLibrary::OpenReadOnly(CString(path)));
    ASSERT_TRUE(library);
    CLibraryIndex index;
    FillLibraryItemIndex(*library->GetFile(), index);

    for (const PartCase& c : kPartCases) {
        SCOPED_TRACE(c.name);
        CPartMatchInfo match;
        match.m_flags = c.flags;
        match.m_numPins = 14;
        match.m_attributeName = "Value";
        match.m_attributeValue = "74hc00";
        match.SetNameFilter(c.pattern);
        auto part = MakePart(c.part);
        EXPECT_EQ(match.Match(part.get(), 0), c.loaded);

        // Match judges the item the iterator stands on, so the walk has to stop at the wanted name
        // first. A name not in the index ends the walk with null and fails the assertion.
        CLibraryIterator it(index, library.get());
        CLibraryItem* item = it.FirstItem();
        while (item && item->GetName().Compare(c.part.name) != 0) item = it.NextItem();
        ASSERT_TRUE(item);
        EXPECT_EQ(match.Match(&it), c.index);
    }
}

// Asks by library and name instead of by object. DIP14 has the 14 pins asked for, so the count
// passes and its inversion fails; CONN carries the flag and DIP14 does not. A name the library
// lacks counts as a match, so true here does not prove that the part exists.
TEST_F(MatchInfoTest, PartJudgementFromALibraryAndAName) {
    const std::string path = Library("libs/a/parts.plb", "parts", {PartJson(kDip14), PartJson(kFlagged)});
    std::unique_ptr<CPartLibrary> library(CPartLibrary::OpenReadOnly(CString(path)));
    struct Case {
        const char* name;
        int flags;
        const char* part;
        bool expected;
    };
    const Case cases[] = {
        {"pin count alone", kPinCount, "DIP14", true},
        {"pin count alone, inverted", kPinCount | kInvert, "DIP14", false},
        {"read and judged", kFlagSet, "CONN", true},
        {"read and judged, refused", kFlagSet, "DIP14", false},
        {"missing part counts as matching", kFlagSet, "NOPE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPartMatchInfo match;
        match.m_flags = c.flags;
        match.m_numPins = 14;
        EXPECT_EQ(match.Match(library.get(), c.part), c.expected);
    }
}

// Symbols of a library: name, pads, type, attribute Value.
struct SymbolFacts {
    const char* name;
    int pads;
    int type; // -1: no type in the file
    const char* value;
};

// LOGO, with 0 pads and type -1, gets neither key, which lets the rows test what the matcher
// assumes for a symbol without them.
nlohmann::ordered_json SymbolJson(const SymbolFacts& facts) {
    nlohmann::ordered_json item{{"name", facts.name}, {"version", 1}};
    if (facts.pads > 0) {
        nlohmann::ordered_json pads = nlohmann::ordered_json::array();
        for (int i = 1; i <= facts.pads; ++i) pads.push_back(std::to_string(i));
        item["pads"] = pads;
    }
    if (facts.type >= 0) item["type"] = facts.type;
    if (facts.value) item["attributes"] = {{"Value", facts.value}};
    return item;
}

const SymbolFacts kSo14{"SO14", 14, 3, "x"};
const SymbolFacts kSo16{"SO16", 16, 3, nullptr};
const SymbolFacts kLogo{"LOGO", 0, -1, nullptr};

// The verdict comes from the data alone, 1 accepting; the name and the design are ignored, so a
// row picks the callback's answer through callbackData.
bool AcceptAll(const CString&, CDesign*, int data) { return data == 1; }

TEST_F(MatchInfoTest, SymbolJudgementsLoadedFromTheIndexAndFromALibrary) {
    const std::string path = Library("libs/a/symbols.psl", "pcb-symbols", {SymbolJson(kSo14), SymbolJson(kSo16), SymbolJson(kLogo)});
    std::unique_ptr<CSymbolLibrary> library(CSymbolLibrary::OpenReadOnly(CString(path)));
    ASSERT_TRUE(library);
    CLibraryIndex index;
    FillLibraryItemIndex(*library->GetFile(), index);

    struct Case {
        const char* name;
        int flags;
        int callbackData; // 1 accepts
        SymbolFacts symbol;
        // Expected results of Match on the read design, on the index iterator and by library and
        // name. The last is the laxer one: LOGO passes the type row and SO16 the attribute row by
        // name, though both fail the other two ways.
        bool loaded, index, byName;
    };
    const Case cases[] = {
        {"no flags", 0, 0, kSo16, true, true, true},
        {"pads equal", kPinCount, 0, kSo14, true, true, true},
        {"pads differ", kPinCount, 0, kSo16, false, false, false},
        {"pads differ, inverted", kPinCount | kInvert, 0, kSo16, true, true, true},
        {"has pads", kHasPads, 0, kLogo, false, false, false},
        {"type 3", kSymbolType, 0, kSo16, true, true, true},
        {"type missing is 0", kSymbolType, 0, kLogo, false, false, true},
        {"attribute alone is not judged by name", kAttribute, 0, kSo16, false, false, true},
        {"pads or attribute", kPinCount | kAttribute, 0, kSo14, true, true, true},
        {"pads and callback, all", kPinCount | kCallback | kAll, 1, kSo14, true, true, true},
        {"pads and callback refused, all", kPinCount | kCallback | kAll, 0, kSo14, false, false, false},
        {"pads or attribute, neither holds", kPinCount | kAttribute, 0, kSo16, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSymMatchInfo match;
        match.m_flags = c.flags;
        match.m_numPins = 14;
        match.m_symbolType = 3;
        match.m_attributeName = "Value";
        // Set on every row but without effect unless kCallback is among the flags: rows with data
        // 0 still pass, although the callback would refuse.
        match.m_callback = &AcceptAll;
        match.m_callbackData = c.callbackData;
        std::unique_ptr<CDesign> loaded(library->Read(c.symbol.name));
        ASSERT_TRUE(loaded);
        EXPECT_EQ(match.Match(loaded.get()), c.loaded);

        CLibraryIterator it(index, library.get());
        CLibraryItem* item = it.FirstItem();
        while (item && item->GetName().Compare(c.symbol.name) != 0) item = it.NextItem();
        ASSERT_TRUE(item);
        EXPECT_EQ(match.Match(&it), c.index);
        EXPECT_EQ(match.Match(library.get(), c.symbol.name), c.byName);
    }
}

TEST_F(MatchInfoTest, SymbolIndexDecidesWithoutReadingAndTypeTests) {
    const std::string path = Library("libs/a/symbols.psl", "pcb-symbols", {SymbolJson(kSo14), SymbolJson(kLogo)});
    std::unique_ptr<CSymbolLibrary> library(CSymbolLibrary::OpenReadOnly(CString(path)));
    CLibraryIndex index;
    FillLibraryItemIndex(*library->GetFile(), index);
    CSymMatchInfo match;
    match.m_flags = kPinCount | kSymbolType;
    match.m_numPins = 14;
    match.m_symbolType = 3;
    CLibraryIterator it(index, library.get());
    // The counter is static and may already be above 0 from earlier reads, so it is compared with
    // this starting value.
    const long reads = CSymbolLibrary::GetReadCount();
    it.FirstItem();
    EXPECT_TRUE(match.Match(&it));
    EXPECT_TRUE(match.MatchSymbolType(&it));
    // The iterator moves on to LOGO, whose 0 pads and absent type, taken as 0, meet neither
    // criterion.
    it.NextItem();
    EXPECT_FALSE(match.Match(&it)) << "type 0 is neither 3 nor -2";
    EXPECT_FALSE(match.MatchSymbolType(&it));
    EXPECT_EQ(CSymbolLibrary::GetReadCount(), reads) << "the index decided everything";

    // The iterator still stands on LOGO. Without kSymbolType the type test lets its type 0
    // through, while IsMatchingSymbolType reports that no type is asked for.
    match.m_flags = kPinCount;
    EXPECT_TRUE(match.MatchSymbolType(&it)) << "no type criterion";
    EXPECT_FALSE(match.IsMatchingSymbolType());
    EXPECT_EQ(match.Match(library.get(), "SO14"), true);
    EXPECT_EQ(CSymbolLibrary::GetReadCount(), reads) << "one criterion reads nothing";
}

TEST_F(MatchInfoTest, SymbolsOfADesign) {
    CScmDesign design;
    CSymbol* symbol = design.NewSymbol("SO8", 3);
    for (int i = 0; i < 8; ++i) symbol->AddPad(CString::Formatted("%d", i + 1));
    CSymMatchInfo match;
    match.m_flags = kPinCount;
    match.m_numPins = 8;
    // The cast selects the CBaseDesign overload, here for a symbol made in a design and not read
    // from a library.
    EXPECT_TRUE(match.Match(static_cast<CBaseDesign*>(symbol)));
    match.SetNameFilter("SO1*");
    EXPECT_FALSE(match.Match(static_cast<CBaseDesign*>(symbol)));
    // The filter stays set between calls; left at SO1* it would refuse SO8 whatever its type.
    match.SetNameFilter("");
    match.m_flags = kSymbolType;
    match.m_symbolType = 4;
    // Either type may match: the symbol's 3 is not the first type, 4, but equals the second.
    match.m_symbolType2 = 3;
    EXPECT_TRUE(match.Match(static_cast<CBaseDesign*>(symbol)));
    EXPECT_TRUE(match.MatchSymbolType(static_cast<CBaseDesign*>(symbol)));
}

} // namespace
