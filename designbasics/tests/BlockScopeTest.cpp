/*
 * Exercises the helpers that decide which block an unplaced symbol instance belongs to, what a
 * block can draw from the bin, whether a component sits on a locked page, whether a net enters a
 * block, and which database key an item carries. The schematic tests each build a fresh
 * HierarchicalSchematic, so no state passes between them. Pads are put on nets first,
 * SetSymInstBinScope then derives scope and used flag from those nets, and the scope queries come
 * last. The database test needs only a bare design item.
 */
#include "designbasics/designhelpers/BlockScope.h"

#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CNet.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignAttributeIds.h"

#include <gtest/gtest.h>

namespace {

// A schematic with a block, a block inside it and an unrelated block, each
// owning a net; instances of a two-pin symbol wait in the bin.
class HierarchicalSchematic {
public:
    // The outer block has to exist before the inner one, which takes it as its parent. TOP is made
    // without OwnedNet, so no owner is set on it and it stands for a net outside the blocks.
    HierarchicalSchematic() {
        outer = design.NewBlockInstance();
        inner = design.NewBlockInstance(outer);
        unrelated = design.NewBlockInstance();
        topNet = design.NewNet("TOP");
        outerNet = OwnedNet("OUTER", outer);
        innerNet = OwnedNet("INNER", inner);
        unrelatedNet = OwnedNet("OTHER", unrelated);
        symbol = design.NewSymbol("RES");
        component = design.NewComponent("R1");
    }

    CNet* OwnedNet(const char* name, CBlockInstance* owner) {
        CNet* net = design.NewNet(name);
        net->SetOwner(owner);
        return net;
    }
    // An unplaced instance of the component with its pads on the nets given.
    CSymbolInstance* Unplaced(CNet* pin1, CNet* pin2) {
        CSymbolInstance* instance = component->AddSymbolInstance(symbol);
        instance->SetPlaced(false);
        // A null net still yields a pad, so the instance has two pads in any case and "no net"
        // means unconnected pads, not missing ones.
        for (CNet* net : {pin1, pin2}) {
            CPad* pad = instance->AddPad();
            if (net) net->AddNode(pad);
        }
        return instance;
    }

    CScmDesign design;
    CBlockInstance* outer;
    CBlockInstance* inner;
    CBlockInstance* unrelated;
    CNet* topNet;
    CNet* outerNet;
    CNet* innerNet;
    CNet* unrelatedNet;
    CSymbol* symbol;
    CComponent* component;
};

TEST(BlockScope, TheBinScopeIsTheInnermostBlock) {
    // Pointers to members let the table name nets and blocks before a schematic exists; each row
    // is resolved against its own fresh one in the loop.
    struct ScopeCase {
        const char* label;
        CNet* HierarchicalSchematic::*pin1;
        CNet* HierarchicalSchematic::*pin2;
        CBlockInstance* HierarchicalSchematic::*scope; // null: none
        bool used;
    };
    const ScopeCase kCases[] = {
        {"nested blocks, outer first", &HierarchicalSchematic::outerNet, &HierarchicalSchematic::innerNet,
         &HierarchicalSchematic::inner, true},
        {"nested blocks, inner first", &HierarchicalSchematic::innerNet, &HierarchicalSchematic::outerNet,
         &HierarchicalSchematic::inner, true},
        {"unrelated blocks keep the first", &HierarchicalSchematic::outerNet, &HierarchicalSchematic::unrelatedNet,
         &HierarchicalSchematic::outer, true},
        {"top-level nets only", &HierarchicalSchematic::topNet, nullptr, nullptr, true},
        {"no net", nullptr, nullptr, nullptr, false},
    };
    for (const ScopeCase& c : kCases) {
        SCOPED_TRACE(c.label);
        HierarchicalSchematic s;
        // A null member pointer must not be applied to an object, so it is tested first and
        // becomes a null net.
        CSymbolInstance* instance = s.Unplaced(c.pin1 ? s.*c.pin1 : nullptr, c.pin2 ? s.*c.pin2 : nullptr);
        SetSymInstBinScope(instance);
        // With nested blocks the inner one is expected in either pad order; with unrelated blocks
        // the first pad decides, so OUTER then OTHER gives outer.
        EXPECT_EQ(instance->GetScope(), c.scope ? s.*c.scope : nullptr);
        // A null scope does not mean unused: an instance on TOP has no block yet counts as used,
        // while one without nets is not.
        EXPECT_EQ(instance->IsUsed(), c.used);
    }
}

TEST(BlockScope, InScopeAndCountingTheBin) {
    HierarchicalSchematic s;
    CSymbolInstance* inInner = s.Unplaced(s.innerNet, nullptr);
    CSymbolInstance* inOuter = s.Unplaced(s.outerNet, nullptr);
    CSymbolInstance* elsewhere = s.Unplaced(s.unrelatedNet, nullptr);
    // Left out of the scope loop below, this instance has no net and no scope assigned, and is
    // expected to be available to the inner block all the same.
    CSymbolInstance* unused = s.Unplaced(nullptr, nullptr);
    CSymbolInstance* placed = s.Unplaced(s.unrelatedNet, nullptr);
    // It shares its net with elsewhere, so if placed instances were counted, the first
    // out-of-scope count would be 2 instead of 1.
    placed->SetPlaced(true);
    for (CSymbolInstance* i : {inInner, inOuter, elsewhere, placed}) SetSymInstBinScope(i);

    EXPECT_TRUE(IsSymInstInScope(s.inner, inInner));
    EXPECT_TRUE(IsSymInstInScope(s.inner, inOuter)) << "the inner block lies in the outer";
    // Scope works in one direction: a block may use what waits for a block around it, but not what
    // waits for a block inside it.
    EXPECT_FALSE(IsSymInstInScope(s.outer, inInner));
    EXPECT_FALSE(IsSymInstInScope(s.inner, elsewhere));
    EXPECT_TRUE(IsSymInstInScope(s.inner, unused));

    // Starting at -1 shows that the call writes the count even though nothing was set up for it.
    // The second call starts from the 1 left by the first and must still give 2, so the count is
    // replaced, not added to.
    int outOfScope = -1;
    // inInner, inOuter and the unused one; elsewhere is out; placed never counts.
    EXPECT_EQ(CountUnplacedSymbolInstancesInScope(s.component, s.inner, outOfScope), 3);
    EXPECT_EQ(outOfScope, 1);
    // Here elsewhere and the unused instance are in scope, and inInner and inOuter are out.
    EXPECT_EQ(CountUnplacedSymbolInstancesInScope(s.component, s.unrelated, outOfScope), 2);
    EXPECT_EQ(outOfScope, 2);
}

TEST(BlockScope, ABlockWithUsedInstancesInTheBin) {
    HierarchicalSchematic s;
    EXPECT_FALSE(BlockHasUsedSymInstInBin(s.outer));
    // This instance comes from the design and not from a component, so used flag and scope are set
    // by hand. The one further down belongs to a component, which covers both kinds of holder.
    CSymbolInstance* own = s.design.NewSymbolInstance(s.symbol);
    own->SetPlaced(false);
    own->SetIsUsed(true);
    own->SetScope(s.inner);
    EXPECT_TRUE(BlockHasUsedSymInstInBin(s.outer)) << "waits for a block inside it";
    EXPECT_TRUE(BlockHasUsedSymInstInBin(s.inner));
    EXPECT_FALSE(BlockHasUsedSymInstInBin(s.unrelated));
    // Placing it takes it out of the bin; without this step the last check on the outer block
    // would still find it.
    own->SetPlaced(true);
    CSymbolInstance* component = s.Unplaced(s.unrelatedNet, nullptr);
    SetSymInstBinScope(component);
    EXPECT_TRUE(BlockHasUsedSymInstInBin(s.unrelated));
    EXPECT_FALSE(BlockHasUsedSymInstInBin(s.outer));
}

TEST(BlockScope, LockedPagesOfSchematicsOnly) {
    HierarchicalSchematic s;
    CPage* page = s.design.NewPage();
    CSymbolInstance* instance = s.Unplaced(nullptr, nullptr);
    // The page is assigned while the instance is unplaced, so the first check shows that a locked
    // page alone is not enough.
    instance->SetPage(page);
    page->SetLocked(1, true);
    EXPECT_FALSE(IsCompOnLockedPage(&s.design, s.component)) << "not placed";
    instance->SetPlaced(true);
    EXPECT_TRUE(IsCompOnLockedPage(&s.design, s.component));
    EXPECT_FALSE(IsCompOnLockedPage(&s.design, nullptr));

    // The component still has a placed instance on a locked page; only the design passed in
    // differs, and a board gives false.
    CPcbDesign board;
    EXPECT_FALSE(IsCompOnLockedPage(&board, s.component));
}

TEST(BlockScope, ANetPassesIntoABlockThroughAConnectedPin) {
    HierarchicalSchematic s;
    CNet* data = s.design.NewNet("DATA0");
    CPad* pin = s.outer->AddPad("D0");
    // The pad on the inner side sits on a block instance of its own and is tied to the outer pin
    // just by SetHierConnectedPad.
    CPad* inside = s.design.NewBlockInstance()->AddPad("D0");
    pin->SetHierConnectedPad(inside);
    // A pin on no net, joined by a bus line to a bus carrying the net.
    CBus bus;
    // The bus spells the name in lower case while the net is DATA0, so the match has to ignore
    // case.
    bus.AddNetName("data0");
    CNet* busNet = s.design.NewNet("BUS");
    busNet->AddConnection(ConnectionKind::kBus, pin, &bus);

    EXPECT_FALSE(NetPassedInToBlockInst(s.outer, data)) << "not connected inside";
    CNode far;
    CNet* innerData = s.OwnedNet("DATA0", s.outer);
    // The wire gives the inside pad a connection, the one thing that was lacking when the same
    // query returned false above.
    innerData->AddConnection(ConnectionKind::kWire, inside, &far);
    EXPECT_TRUE(NetPassedInToBlockInst(s.outer, data));
    EXPECT_FALSE(NetPassedInToBlockInst(s.outer, s.topNet)) << "the bus does not carry it";

    // A pin on the net itself.
    CPad* direct = s.inner->AddPad("T");
    s.topNet->AddNode(direct);
    // The inside pad already has its wire from above, so this pin needs only its own net and the
    // link to count.
    direct->SetHierConnectedPad(inside);
    EXPECT_TRUE(NetPassedInToBlockInst(s.inner, s.topNet));
    EXPECT_FALSE(NetPassedInToBlockInst(s.inner, data));
}

TEST(BlockScope, DatabaseKeyValue) {
    struct KeyCase {
        const char* label;
        bool linked;
        const char* keyName; // null: no key-name attribute
        const char* keyValue; // null: no key attribute
        bool result;
        const char* value;
    };
    const KeyCase kCases[] = {
        {"a key with a value", true, "Order Code", "RC0805-10K", true, "RC0805-10K"},
        {"an empty key", true, "Order Code", "", false, ""},
        {"no key attribute", true, "Order Code", nullptr, false, "unchanged"},
        {"no key name", true, nullptr, "RC0805-10K", false, "unchanged"},
        {"not linked", false, "Order Code", "RC0805-10K", false, "unchanged"},
    };
    for (const KeyCase& c : kCases) {
        SCOPED_TRACE(c.label);
        // The key is found in two steps: the key-name attribute holds "Order Code", and the
        // attribute of that name holds the key. It is stored as "order code", so the lookup must
        // ignore case.
        CDesignItem item;
        if (c.linked) item.SetAttribute("Database Table", DesignAttributeId::kDatabaseKeyTable, "Resistors");
        if (c.keyName) item.SetAttribute("Database Key", DesignAttributeId::kDatabaseKeyName, c.keyName);
        if (c.keyValue) item.SetAttribute("order code", 0, c.keyValue);
        // The preset text tells a value left alone from one overwritten with nothing: an empty key
        // returns false but still clears it, while the other failing rows leave "unchanged".
        CString value = "unchanged";
        EXPECT_EQ(GetDesignItemDBKeyValue(&item, value), c.result);
        EXPECT_EQ(value.str(), c.value);
    }
}

} // namespace
