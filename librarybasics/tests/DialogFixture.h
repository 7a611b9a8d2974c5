/*
 * Lets a test drive a library dialog without a user: it writes part libraries, acts on controls by
 * id and reads back what they show. The static helpers look a control up with GetDlgItem, so the
 * dialog must be open before they are called. Web addresses the dialog opens land in m_browser in
 * the order of the clicks. SetUp and TearDown change state held outside the fixture, and both must
 * run the base class's part as well.
 */
#pragma once

#include "LibraryUseFixture.h"

#include "platform/mfc/CButton.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListBox.h"
#include "platform/wistram/CAppCommands.h"
#include "platform/wistram/HostShell.h"

#include <string>
#include <vector>

// Part libraries in libs/a and libs/b, the browser hook recorded, and the
// user's actions on an open dialog.
class DialogFixture : public LibraryUseFixture {
protected:
    void SetUp() override {
        LibraryUseFixture::SetUp();
        // The hook captures this, so TearDown has to put the former one back before the fixture is
        // destroyed.
        m_previousBrowser = SetWebBrowser([this](const CString& address) {
            m_browser.push_back(address.str());
            return true;
        });
    }
    void TearDown() override {
        SetWebBrowser(m_previousBrowser);
        // Command names outlive a test, so a caption set by one test is blanked here before the
        // next one runs.
        CAppCommands::SetName(20566, "");
        CAppCommands::SetName(20567, "");
        LibraryUseFixture::TearDown();
    }

    static Json PartItem(const std::string& name, int pins, const std::string& description, Json attributes = Json()) {
        Json item{{"name", name}, {"version", 1}, {"pins", pins}, {"description", description}};
        // A null argument leaves the key out altogether instead of writing an empty attributes
        // entry.
        if (!attributes.is_null()) item["attributes"] = std::move(attributes);
        return item;
    }
    // The two part libraries most tests use.
    void StandardLibraries() {
        m_ic = Library("libs/a/ic.plb", "parts",
                       {PartItem("U7400", 14, "Quad NAND"), PartItem("U7404", 14, "Hex inverter"),
                        PartItem("U4017", 16, "Decade counter"), PartItem("SCREW", 0, "M3 screw")});
        m_mech = Library("libs/b/mech.plb", "parts", {PartItem("NUT", 0, "M3 nut"), PartItem("WASHER", 0, "M3 washer")});
    }

    static void Type(CDialog& dialog, int id, const char* text) {
        auto* edit = dynamic_cast<CEdit*>(dialog.GetDlgItem(id));
        // A failed ASSERT leaves this helper only; the calling test runs on with its next line.
        ASSERT_NE(edit, nullptr);
        edit->UserEdit(text);
        edit->UserCommit();
    }
    static void Click(CDialog& dialog, int id) {
        auto* button = dynamic_cast<CButton*>(dialog.GetDlgItem(id));
        ASSERT_NE(button, nullptr);
        button->Click();
    }
    // Selects a line of a list as the user does, and lets the dialog see
    // the click.
    static void SelectLine(CDialog& dialog, int id, int line) {
        auto* list = dynamic_cast<CListBox*>(dialog.GetDlgItem(id));
        ASSERT_NE(list, nullptr);
        list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(line));
        // LB_SETCURSEL sends no LBN_SELCHANGE of its own, so the notification is sent by hand.
        list->NotifyParent(LBN_SELCHANGE);
        dialog.PreTranslateMessage(WM_LBUTTONDOWN, 0);
    }
    static std::vector<std::string> ListLines(CDialog& dialog, int id) {
        std::vector<std::string> lines;
        auto* list = dynamic_cast<CListBox*>(dialog.GetDlgItem(id));
        CString text;
        // A missing control, or one of another class, gives an empty vector and no failure here,
        // so compare the result with the expected lines.
        for (int i = 0; list && i < list->GetCount(); ++i) {
            list->GetText(i, text);
            lines.push_back(text.str());
        }
        return lines;
    }
    // This and the next helper use the control without a null check, so the id must exist in the
    // dialog.
    static bool Visible(CDialog& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowVisible(); }
    static bool Enabled(CDialog& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowEnabled(); }
    static std::string Text(CDialog& dialog, int id) { return dialog.GetDlgItemText(id).str(); }

    std::string m_ic;
    std::string m_mech;
    std::vector<std::string> m_browser;
    FileViewer m_previousBrowser;
};
