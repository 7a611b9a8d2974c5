/*
 * Exercises CWorkspace slots: numbers come from static calls on the class, while the values sit in
 * the workspace of each item. Two local callbacks make the slot's life visible, one logging each
 * value as it is deleted and one doubling it on copy. The test follows two slots through set,
 * copy, replacement, item destruction and freeing, so its expectations depend on the order of the
 * steps.
 */
#include "platform/corlow/CShape.h"
#include "platform/corlow/CWorkspace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<INT_PTR> g_deleted;

void NoteDelete(int slot, CDesignItem* item) {
    // The value must still be readable in the item while its delete function runs.
    g_deleted.push_back(item->Workspace().GetValue(slot));
}

INT_PTR DoubleOnCopy(int, CDesignItem*, INT_PTR value) {
    return value * 2;
}

TEST(Workspace, SlotsHoldValuesUntilFreedOrTheItemDies) {
    g_deleted.clear();
    const int slot = CWorkspace::Allocate();
    const int other = CWorkspace::Allocate();
    EXPECT_NE(slot, other);
    CWorkspace::SetDeleteFunction(slot, &NoteDelete);
    CWorkspace::SetCopyFunction(slot, &DoubleOnCopy);
    {
        CShape a;
        a.Workspace().SetValue(slot, 21, false);
        a.Workspace().SetValue(other, 5, false);
        EXPECT_EQ(a.Workspace().GetValue(slot), 21);
        const CShape b = a; // copy function for slot, nothing for other
        EXPECT_EQ(b.Workspace().GetValue(slot), 42);
        EXPECT_FALSE(b.Workspace().HasValue(other));
        EXPECT_NE(a.GetSerial(), b.GetSerial());
        a.Workspace().SetValue(slot, 7, false); // replaced after its delete
        EXPECT_EQ(g_deleted, (std::vector<INT_PTR>{21}));
    }
    // Locals die in reverse order, so the copy's 42 comes before the 7 of the original. The other
    // slot has no delete function and its 5 is not logged.
    EXPECT_EQ(g_deleted, (std::vector<INT_PTR>{21, 42, 7}));

    CShape kept;
    kept.Workspace().SetValue(slot, 3, false);
    // Freeing a slot also deletes the values that living items still hold in it.
    CWorkspace::Free(slot);
    EXPECT_EQ(g_deleted.back(), 3);
    EXPECT_FALSE(kept.Workspace().HasValue(slot));
    EXPECT_EQ(kept.Workspace().GetValue(slot), 0);
    kept.Workspace().SetValue(slot, 9, false); // not allocated: ignored
    EXPECT_FALSE(kept.Workspace().HasValue(slot));
    EXPECT_EQ(CWorkspace::Allocate(), slot); // the lowest free number again
    CWorkspace::Free(slot);
    CWorkspace::Free(other);
}

} // namespace
