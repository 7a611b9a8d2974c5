// The running totals of associated parts: the worked example, the edge
// cases and random sequences of adding and taking away against a plain
// model.

#include "LibraryUseFixture.h"

#include "librarybasics/libraries/AssocParts.h"
#include "librarybasics/libraries/LibraryLookups.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"

#include <algorithm>
#include <map>
#include <random>

namespace {

using Totals = std::map<std::string, std::pair<int, int>>; // name: quantity, minimum

// Collects the design's entries in a map, so that comparisons don't depend on the order in which
// the design lists them.
Totals TotalsOf(const CDesign& design) {
    Totals totals;
    POSITION pos;
    for (CAssocPart* entry = design.FirstAssocPart(pos); entry; entry = design.NextAssocPart(pos))
        totals[entry->GetPartName().str()] = {entry->GetQuantity(), entry->GetMinQuantity()};
    return totals;
}

// The callback is a plain function without a context argument, so what it hears is kept in a
// global that SetUp empties for each test.
std::vector<CDesignItem*> g_added;
void RecordAdded(CDesignItem* item) {
    g_added.push_back(item);
}

// Gives the tests a callback that records every new entry, and a short way to write library parts
// with their needs.
class AssocParts : public LibraryUseFixture {
protected:
    void SetUp() override {
        LibraryUseFixture::SetUp();
        g_added.clear();
        SetAssocPartAddedCallback(&RecordAdded);
    }
    void TearDown() override {
        // The callback is removed before the base class clears up, so nothing done there reaches
        // the recorder.
        SetAssocPartAddedCallback(nullptr);
        LibraryUseFixture::TearDown();
    }

    // Builds the library item of a part whose needs are given as name, quantity and minimum.
    static Json Needs(const std::string& name, std::initializer_list<std::tuple<const char*, int, int>> parts) {
        Json item = Part(name);
        Json list = Json::array();
        for (const auto& [assoc, quantity, minimum] : parts)
            list.push_back({{"name", assoc}, {"quantity", quantity}, {"minQuantity", minimum}});
        item["assocParts"] = list;
        return item;
    }
};

TEST_F(AssocParts, TheWorkedExample) {
    // P needs 2 of A; A needs 3 of B; A's minimum is 0.
    Library("libs/a/parts.plb", "parts", {Needs("P", {{"A", 2, 0}}), Needs("A", {{"B", 3, 0}}), Part("B")});
    CScmDesign design;
    CPart* p = GetPart(&design, "P", nullptr);
    // P's 2 of A exceed A's minimum of 0 by 2, so A's own needs are flattened into P's body as 3 x
    // 2 = 6 of B, with 6 as the minimum too. The totals then take 2 of A and 6 of B, and their
    // minimums stay 0 because the minimum is not counted in this call.
    AddAssocParts(&design, p, nullptr, false, 1);
    CAssocPart* flattened = p->GetBody()->FindAssocPart("B");
    ASSERT_NE(flattened, nullptr) << "B was flattened into P";
    EXPECT_EQ(flattened->GetQuantity(), 6);
    EXPECT_EQ(flattened->GetMinQuantity(), 6);
    EXPECT_EQ(TotalsOf(design), (Totals{{"A", {2, 0}}, {"B", {6, 0}}}));
    EXPECT_EQ(g_added.size(), 2u);
    // A second use adds the same again, without flattening anew.
    AddAssocParts(&design, p, nullptr, false, 1);
    EXPECT_EQ(flattened->GetQuantity(), 6);
    EXPECT_EQ(TotalsOf(design), (Totals{{"A", {4, 0}}, {"B", {12, 0}}}));
    EXPECT_EQ(g_added.size(), 2u) << "the callback hears of new entries only";
}

TEST_F(AssocParts, FlatteningPassesOverWhatHasNoExtraAndItsOwnOwner) {
    Library("libs/a/parts.plb", "parts",
            {Needs("P", {{"FIXED", 2, 2}, {"SELFISH", 1, 0}}), Needs("FIXED", {{"X", 5, 0}}),
             Needs("SELFISH", {{"P", 4, 0}, {"Y", 1, 0}}), Part("X"), Part("Y")});
    CScmDesign design;
    CPart* p = GetPart(&design, "P", nullptr);
    // FIXED has 2 with a minimum of 2, an extra of 0, so its 5 of X never reach P. SELFISH has an
    // extra of 1 and passes on its 1 of Y.
    AddAssocParts(&design, p, nullptr, false, 1);
    EXPECT_EQ(p->GetBody()->FindAssocPart("X"), nullptr) << "quantity equal to its minimum: not flattened";
    EXPECT_EQ(p->GetBody()->FindAssocPart("P"), nullptr) << "a part naming its owner is skipped";
    ASSERT_NE(p->GetBody()->FindAssocPart("Y"), nullptr);
    // SELFISH needs 4 of P, and P's 2 FIXED each come along through it:
    // 2 + 1 x 4 x 2.
    EXPECT_EQ(TotalsOf(design), (Totals{{"FIXED", {10, 0}}, {"SELFISH", {1, 0}}, {"Y", {1, 0}}}));
}

TEST_F(AssocParts, ASymbolCountsItsOwnAssociatedParts) {
    Library("libs/a/parts.plb", "parts", {Needs("R", {{"GLUE", 1, 0}}), Needs("SOCKET", {{"PIN", 8, 0}}), Part("PIN")});
    CPcbDesign design;
    CPart* r = GetPart(&design, "R", nullptr);
    CSymbol* footprint = design.NewSymbol("DIP8");
    // The symbol's needs are handled like a part's: SOCKET is found in the library although the
    // design never loaded it, and its PIN is flattened into the symbol.
    footprint->AddAssocPart("SOCKET", 1);
    AddAssocParts(&design, r, footprint, true, 2);
    // Two uses give 1 x 2 of GLUE, 1 x 2 of SOCKET and 8 x 2 of PIN. The minimum is counted here,
    // so each minimum equals its quantity.
    EXPECT_EQ(TotalsOf(design), (Totals{{"GLUE", {2, 2}}, {"SOCKET", {2, 2}}, {"PIN", {16, 16}}}));
    ASSERT_NE(footprint->FindAssocPart("PIN"), nullptr) << "flattened into the symbol";
}

TEST_F(AssocParts, TheSuppressFlagStopsAddingOnly) {
    Library("libs/a/parts.plb", "parts", {Needs("R", {{"GLUE", 1, 0}})});
    CScmDesign design;
    CPart* r = GetPart(&design, "R", nullptr);
    AddAssocParts(&design, r, nullptr, true, 3);
    // With the flag set the next addition leaves 3 as it is, while the deletion after it still
    // takes one away and gives 2.
    design.m_bSuppressAssocParts = true;
    AddAssocParts(&design, r, nullptr, true, 1);
    EXPECT_EQ(TotalsOf(design), (Totals{{"GLUE", {3, 3}}}));
    DeleteAssocParts(&design, r, nullptr, true, 1);
    EXPECT_EQ(TotalsOf(design), (Totals{{"GLUE", {2, 2}}}));
}

TEST_F(AssocParts, TakingAwayMoreThanWasAddedRemovesTheEntryAndAnUnusedPart) {
    Library("libs/a/parts.plb", "parts", {Needs("R", {{"GLUE", 1, 0}}), Part("GLUE")});
    CScmDesign design;
    CPart* r = GetPart(&design, "R", nullptr);
    // GLUE is loaded into the design as a part as well, so that its removal together with the
    // entry can be seen.
    GetPart(&design, "GLUE", nullptr);
    AddAssocParts(&design, r, nullptr, true, 2);
    // 2 - 5 is held at 0, and an entry at 0 is dropped; no component uses GLUE, so the part goes
    // with it.
    DeleteAssocParts(&design, r, nullptr, true, 5);
    EXPECT_TRUE(TotalsOf(design).empty());
    EXPECT_EQ(design.FindPart("GLUE"), nullptr);
}

TEST_F(AssocParts, WithoutCountMinimumTakingAwayStopsAtTheMinimum) {
    Library("libs/a/parts.plb", "parts", {Needs("R", {{"GLUE", 1, 0}})});
    CScmDesign design;
    CPart* r = GetPart(&design, "R", nullptr);
    AddAssocParts(&design, r, nullptr, true, 2); // quantity 2, minimum 2
    AddAssocParts(&design, r, nullptr, false, 3); // quantity 5, minimum 2
    // 5 - 10 is held at 0 and then raised to the minimum of 2, so the entry is not dropped.
    DeleteAssocParts(&design, r, nullptr, false, 10);
    EXPECT_EQ(TotalsOf(design), (Totals{{"GLUE", {2, 2}}})) << "an entry with a minimum above 0 stays";
}

TEST_F(AssocParts, APartThatComponentsStillUseIsNotDeleted) {
    // An associated part that is also placed as a component in its own right.
    Library("libs/a/parts.plb", "parts", {Needs("R", {{"GLUE", 1, 0}}), Part("GLUE")});
    CScmDesign design;
    CPart* r = GetPart(&design, "R", nullptr);
    CPart* glue = GetPart(&design, "GLUE", nullptr);
    CComponent* placed = design.NewComponent("G1");
    // This use by a component is what keeps GLUE in the design when its entry reaches 0.
    placed->SetPart(glue);
    AddAssocParts(&design, r, nullptr, true, 1);
    DeleteAssocParts(&design, r, nullptr, true, 1);
    EXPECT_TRUE(TotalsOf(design).empty());
    EXPECT_EQ(design.FindPart("GLUE"), glue) << "G1 still uses it";
    EXPECT_EQ(placed->GetPart()->GetName().str(), "GLUE");
}

TEST_F(AssocParts, APartThatNamesItselfSurvivesItsOwnDeletion) {
    Library("libs/a/parts.plb", "parts", {Needs("LOOP", {{"LOOP", 1, 0}})});
    CScmDesign design;
    CPart* loop = GetPart(&design, "LOOP", nullptr);
    AddAssocParts(&design, loop, nullptr, true, 1);
    // The entry reaches 0 and deletes the unused part while its body is walked.
    DeleteAssocParts(&design, loop, nullptr, true, 1);
    // The pointer loop refers to a deleted part from here on, so the design is asked by name.
    EXPECT_EQ(design.FindPart("LOOP"), nullptr);
    EXPECT_TRUE(TotalsOf(design).empty());
}

TEST_F(AssocParts, AMissingAssociatedPartStopsOnlyItsOwnFlattening) {
    Library("libs/a/parts.plb", "parts", {Needs("P", {{"GONE", 2, 0}, {"A", 2, 0}}), Needs("A", {{"B", 1, 0}})});
    CScmDesign design;
    CPart* p = GetPart(&design, "P", nullptr);
    // GONE is in no library, so there is nothing to flatten for it, yet its own entry is counted.
    // The walk goes on to A, whose need gives 1 x 2 = 2 of B.
    AddAssocParts(&design, p, nullptr, true, 1);
    EXPECT_EQ(TotalsOf(design), (Totals{{"GONE", {2, 2}}, {"A", {2, 2}}, {"B", {2, 2}}}));
}

// Random sequences of adding and taking away parts with associated parts
// (no nesting) against a plain model of the totals.
TEST_F(AssocParts, RandomSequencesFollowAPlainModel) {
    const unsigned seed = 20261214u; // fixed, so that every run checks the same sequences
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::printf("AssocParts property seed: %u\n", seed);
    // The standard fixes the numbers this generator yields, and they are reduced with % because
    // the results of the library's distributions may differ between implementations.
    std::mt19937 random(seed);
    struct Need {
        std::string name;
        int quantity;
    };
    std::vector<std::vector<Need>> needs(4);
    Json items = Json::array();
    for (std::size_t p = 0; p < needs.size(); ++p) {
        Json list = Json::array();
        // The limit is drawn anew on each pass: the first pass is certain, a second needs a
        // remainder of 1 or 2, a third needs 2, and a fourth can't happen.
        for (int k = 0; k < 1 + static_cast<int>(random() % 3); ++k) {
            // Braces evaluate their parts from left to right, so the name is drawn before the
            // quantity with any compiler and the sequence stays the same.
            Need need{"X" + std::to_string(random() % 5), static_cast<int>(random() % 4)};
            // A name drawn twice is dropped, which keeps one need per name in both the model and
            // the library item.
            if (std::any_of(needs[p].begin(), needs[p].end(), [&](const Need& n) { return n.name == need.name; }))
                continue;
            needs[p].push_back(need);
            // The minimum equals the quantity, so there is no extra to flatten and the model can
            // do without nesting.
            list.push_back({{"name", need.name}, {"quantity", need.quantity}, {"minQuantity", need.quantity}});
        }
        Json item = Part("P" + std::to_string(p));
        item["assocParts"] = list;
        items.push_back(item);
    }
    for (int x = 0; x < 5; ++x) items.push_back(Part("X" + std::to_string(x)));
    Library("libs/a/parts.plb", "parts", items);

    CScmDesign design;
    std::vector<CPart*> parts;
    for (std::size_t p = 0; p < needs.size(); ++p) parts.push_back(GetPart(&design, CString("P" + std::to_string(p)), nullptr));
    // X3 is placed as a component: it must survive whatever happens.
    CPart* placed = GetPart(&design, "X3", nullptr);
    design.NewComponent("K1")->SetPart(placed);

    std::map<std::string, std::pair<int, int>> model;
    std::size_t expectedCallbacks = 0;
    for (int step = 0; step < 300; ++step) {
        // Each draw has its own statement, which fixes the order in which the random numbers are
        // used.
        const std::size_t p = random() % parts.size();
        const int count = 1 + static_cast<int>(random() % 3);
        const bool add = random() % 2 == 0;
        const bool countMinimum = random() % 2 == 0;
        for (const Need& need : needs[p]) {
            auto it = model.find(need.name);
            // An entry starts at 0 and 0 even when parts are being taken away or the need is 0.
            // The callback is expected for it although the same step may erase it again.
            if (it == model.end()) {
                it = model.emplace(need.name, std::pair<int, int>{0, 0}).first;
                ++expectedCallbacks;
            }
            const int signedCount = add ? count : -count;
            // Without counting the minimum, a total of 4 with a minimum of 2 that loses 6 goes to
            // 0 and is then raised to 2.
            int q = std::max(0, signedCount * need.quantity + it->second.first);
            if (!countMinimum) q = std::max(q, it->second.second);
            if (q != 0) {
                it->second.first = q;
                // The minimum moves by the same amount as the quantity and is held at 0 too, so it
                // can't pass the quantity.
                if (countMinimum) it->second.second = std::max(0, signedCount * need.quantity + it->second.second);
            } else {
                // An erased entry counts as new when its name comes up again, and so gives another
                // callback.
                model.erase(it);
            }
        }
        // No need names a P part, so these calls delete none of the parts that the pointers refer
        // to.
        if (add) AddAssocParts(&design, parts[p], nullptr, countMinimum, count);
        else DeleteAssocParts(&design, parts[p], nullptr, countMinimum, count);
        // The totals carry over from step to step, so the test stops at the first difference,
        // where the step number still points to the cause.
        ASSERT_EQ(TotalsOf(design), model) << "step " << step;
        for (const auto& [name, totals] : TotalsOf(design)) {
            ASSERT_GT(totals.first, 0) << name;
            ASSERT_GE(totals.second, 0) << name;
        }
        ASSERT_EQ(g_added.size(), expectedCallbacks);
        ASSERT_EQ(design.FindPart("X3"), placed) << "a part in use is never deleted";
    }
}

} // namespace
