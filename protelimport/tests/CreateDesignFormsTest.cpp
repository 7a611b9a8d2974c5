/*
 * These tests drive the two create-design dialogs without a user: options come from stored
 * settings or defaults, DoModal accepts at once, and values go back to the "Protel" registry only
 * through SaveSettings. Both tests rely on the fixture clearing that key, since the defaults they
 * expect hold only while nothing is stored.
 */
#include "protelimport/entry/CCreateProtelPcbDialog.h"
#include "protelimport/entry/CCreateProtelScmDialog.h"

#include "platform/mfc/MessageBox.h"
#include "platform/wistram/CRegistry.h"

#include <gtest/gtest.h>

namespace {

class CreateDesignForms : public ::testing::Test {
protected:
    // Stored settings outlive the dialog that wrote them, so the key goes before each test and
    // again after it.
    void SetUp() override { CAppRegistry("Protel").DeleteKey(); }
    void TearDown() override { CAppRegistry("Protel").DeleteKey(); }
};

TEST_F(CreateDesignForms, PcbOptionsFromTheSettings) {
    {
        CCreateProtelPcbDialog first("board", 21601, "/x/board.pcb");
        EXPECT_EQ(first.DoModal(), IDOK);
        EXPECT_TRUE(first.Options()->importNoNetAsCopper);
        EXPECT_TRUE(first.Options()->repourTemplates);
        EXPECT_FALSE(CAppRegistry("Protel").HasValue("RepourTemplates")) << "headless runs save nothing";
    }
    // The value must be stored before the next dialog is constructed, because its options are
    // checked without any load call.
    CAppRegistry("Protel").SetValue("RepourTemplates", 0);
    CCreateProtelPcbDialog later("board", 21601, "/x/board.pcb");
    EXPECT_TRUE(later.Options()->importNoNetAsCopper);
    EXPECT_FALSE(later.Options()->repourTemplates);
    later.Options()->importNoNetAsCopper = false;
    later.SaveSettings();
    // Starting at -1, which is neither on nor off, shows that GetValue really wrote the 0.
    int stored = -1;
    ASSERT_TRUE(CAppRegistry("Protel").GetValue("ImportNoNetAsCopper", stored));
    EXPECT_EQ(stored, 0);
}

TEST_F(CreateDesignForms, ScmOffsets) {
    CCreateProtelScmDialog dialog("sheet", 21615);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.GetPinLogicOffset(), 6);
    EXPECT_EQ(dialog.GetPinNumberOffset(), 15);
    struct Case {
        const char* logic;
        const char* number;
        bool accepted;
    };
    // Surrounding blanks and a minus sign are accepted; an empty text, a letter, a fraction and a
    // number beyond 32 bits are refused.
    const Case cases[] = {
        {"7", "16", true}, {" -3 ", "0", true}, {"", "1", false}, {"1", "x", false},
        {"2.5", "1", false}, {"1", "99999999999", false},
    };
    for (const Case& c : cases) {
        // A new dialog per case keeps an accepted 7 from hiding what a later refusal leaves
        // behind.
        CCreateProtelScmDialog d("sheet", 21615);
        EXPECT_EQ(d.Accept(c.logic, c.number), c.accepted) << c.logic << " " << c.number;
        if (!c.accepted) EXPECT_EQ(d.GetPinLogicOffset(), 6) << "a refused entry takes nothing";
    }
    dialog.Accept("8", "21");
    dialog.SaveSettings();
    CCreateProtelScmDialog reloaded("sheet", 21615);
    reloaded.LoadSettings();
    EXPECT_EQ(reloaded.GetPinLogicOffset(), 8);
    EXPECT_EQ(reloaded.GetPinNumberOffset(), 21);
}

} // namespace
