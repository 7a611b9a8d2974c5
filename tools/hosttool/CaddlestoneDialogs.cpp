// hosttool caddlestone dialog: one of the library dialogs of
// libcaddlestone.so opened headless over the configured libraries, the
// user's actions played on its controls, and its state at the end.

#include "tools/hosttool/CaddlestoneDialogs.h"

#include "librarybasics/controls/CAddAssocPartDlg.h"
#include "librarybasics/controls/CChooseLibDlg.h"
#include "librarybasics/controls/CEditAssocPartDlg.h"
#include "platform/corlow/Libraries.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/RegisteredMessages.h"
#include "platform/mfc/TextCodec.h"
#include "platform/wistram/HostShell.h"
#include "tools/hosttool/CaddlestoneToolOptions.h"
#include "tools/hosttool/HostLibrary.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <ostream>

namespace marrowick::hosttool {

namespace {

using Json = nlohmann::ordered_json;

// The dialogs' constructors, by their linker names.
struct DialogExports {
    // The first parameter is the object itself: a constructor called through a plain pointer gets
    // its this as an ordinary first argument, pointing at raw storage.
    void (*chooseLibrary)(CChooseLibDlg*, CRuntimeClass*, CWnd*) = nullptr;
    void (*selectPart)(CAddAssocPartDlg*, const CString&, int, int, CWnd*) = nullptr;
    void (*editAssocPart)(CEditAssocPartDlg*, CDesign*, const CString&, int, int, bool, CWnd*) = nullptr;

    // Succeeds only when all three constructors are found, so one lost export stops the command
    // whichever dialog was asked for.
    bool Resolve(const HostLibrary& l) {
        // The linker name spells out the parameter types and the cast to the field's type is not
        // checked against it, so a changed signature means changing the field and the name
        // together.
        chooseLibrary = l.Export<decltype(chooseLibrary)>("_ZN13CChooseLibDlgC1EP13CRuntimeClassP4CWnd");
        selectPart = l.Export<decltype(selectPart)>("_ZN16CAddAssocPartDlgC1ERK7CStringiiP4CWnd");
        editAssocPart = l.Export<decltype(editAssocPart)>("_ZN17CEditAssocPartDlgC1EP7CDesignRK7CStringiibP4CWnd");
        return chooseLibrary && selectPart && editAssocPart;
    }
};

// One set of options for the three dialogs. An option the chosen dialog has no use for, such as
// --pins with edit-assoc-part, is accepted and has no effect.
struct DialogOptions {
    std::string name;
    std::string libraryClass = "parts";
    std::string part;
    int quantity = 1;
    int minimum = 0;
    int pins = 0;
    bool allowBuddy = false;
    bool fixedQuantity = false;
    std::string actions;
};

// The JSON library throws when it dumps a string that is not UTF-8, so text from the dialogs is
// decoded here before it goes into the result.
std::string Text(const CString& text) { return DecodeWindowsText(text.str()); }

// Returns kDone or, with a message written, kBadInput. The caller has made sure that args[1]
// exists; whether it names a dialog is checked later.
int ParseOptions(const std::vector<std::string>& args, HostStreams& streams, DialogOptions& options) {
    options.name = args[1];
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& option = args[i];
        // An option that needs a value but stands last matches none of the value branches and is
        // refused by the final else.
        const bool hasValue = i + 1 < args.size();
        if (option == "--allow-buddy") options.allowBuddy = true;
        else if (option == "--fixed-quantity") options.fixedQuantity = true;
        else if (option == "--class" && hasValue) options.libraryClass = args[++i];
        else if (option == "--part" && hasValue) options.part = args[++i];
        else if (option == "--actions" && hasValue) options.actions = args[++i];
        else if ((option == "--quantity" || option == "--minimum" || option == "--pins") && hasValue) {
            // The three numeric options share one parse through a reference to their field:
            // --minimum 3 binds value to options.minimum and stores 3 there.
            int& value = option == "--quantity" ? options.quantity : option == "--minimum" ? options.minimum : options.pins;
            if (!ParseToolNumber(args[i + 1], value)) {
                streams.err << "hosttool caddlestone: " << option << " takes a number, not " << args[i + 1] << '\n';
                return kBadInput;
            }
            ++i;
        } else {
            streams.err << "hosttool caddlestone: dialog does not take " << option << '\n';
            return kBadInput;
        }
    }
    // A run without user actions still needs a file, one holding an empty array; the dialog is
    // then opened and its first state printed.
    if (options.actions.empty()) {
        streams.err << "hosttool caddlestone: dialog needs --actions ACTIONS.json\n";
        return kBadInput;
    }
    return kDone;
}

// Null for an unknown name, which the caller turns into bad input.
CRuntimeClass* LibraryClass(const std::string& name) {
    if (name == "parts") return RUNTIME_CLASS(CPartLibrary);
    if (name == "pcb-symbols") return RUNTIME_CLASS(CPcbSymbolLibrary);
    if (name == "scm-symbols") return RUNTIME_CLASS(CScmSymbolLibrary);
    return nullptr;
}

// One action; false with a message when it names no control of the kind.
bool Play(CDialog& dialog, const Json& action, std::string& error) {
    // Sets error only when the id finds no control. If error is still empty after a failed cast,
    // the control exists but is of another kind, and each branch below picks its message by that.
    auto control = [&](const char* key) -> CWnd* {
        CWnd* window = dialog.GetDlgItem(action.at(key).get<int>());
        if (!window) error = "no control " + std::to_string(action.at(key).get<int>());
        return window;
    };
    const std::string text = action.value("text", std::string());
    if (action.contains("choose")) {
        auto* combo = dynamic_cast<CComboBox*>(control("choose"));
        // Keeps the message from the lookup if there is one. The comma expression sets the other
        // message and yields false, so the result is false either way.
        if (!combo) return error.empty() ? (error = "not a combo", false) : false;
        // By the text shown, else by the full name the macro recorder uses.
        const int shown = combo->CComboBox::FindStringExact(-1, CString(text));
        if (shown >= 0) {
            combo->SetCurSel(shown);
            // Setting the selection from code sends no notification, so the parent is told by
            // hand, as it would be after a user's choice.
            combo->NotifyParent(CBN_SELENDOK);
        } else {
            // The message carries a pointer to this local; SendMessage returns only after the
            // message is handled, so the string lives long enough.
            CString value(text);
            combo->SendMessage(RegisterWindowMessage("QorMacroItemSetValue"), reinterpret_cast<WPARAM>(&value));
        }
    } else if (action.contains("type")) {
        auto* edit = dynamic_cast<CEdit*>(control("type"));
        if (!edit) return error.empty() ? (error = "not an edit", false) : false;
        edit->UserEdit(CString(text));
        edit->UserCommit();
    } else if (action.contains("toggle") || action.contains("press")) {
        // toggle and press both play a click and differ only in the key that holds the id; with
        // both present, toggle is used.
        auto* button = dynamic_cast<CButton*>(control(action.contains("toggle") ? "toggle" : "press"));
        if (!button) return error.empty() ? (error = "not a button", false) : false;
        if (!button->Click()) error = "the button is hidden or greyed";
        // Button actions end here, so the mouse message at the end of Play follows only choose,
        // type and select.
        return error.empty();
    } else if (action.contains("select")) {
        auto* list = dynamic_cast<CListBox*>(control("select"));
        if (!list) return error.empty() ? (error = "not a list", false) : false;
        int line = action.value("line", -1);
        // A text takes precedence over a line number. A text that is not in the list gives -1, and
        // selecting -1 clears the selection, as does an action with neither key.
        if (action.contains("text"))
            line = static_cast<int>(list->SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                      reinterpret_cast<LPARAM>(CString(text).GetString())));
        list->SendMessage(LB_SETCURSEL, static_cast<WPARAM>(line));
        // LB_SETCURSEL does not notify the parent, so the change is reported separately.
        list->NotifyParent(LBN_SELCHANGE);
    } else {
        error = "an action is one of choose, type, toggle, select, press";
        return false;
    }
    dialog.PreTranslateMessage(WM_LBUTTONDOWN, 0);
    return true;
}

// Works for list boxes and combo boxes. A null window or another kind of control fails both casts
// and gives an empty array.
Json ListLines(CWnd* window) {
    Json lines = Json::array();
    CString text;
    if (auto* list = dynamic_cast<CListBox*>(window))
        for (int i = 0; i < list->GetCount(); ++i) {
            list->GetText(i, text);
            lines.push_back(Text(text));
        }
    else if (auto* combo = dynamic_cast<CComboBox*>(window))
        for (int i = 0; i < combo->GetCount(); ++i) {
            combo->CComboBox::GetLBText(i, text);
            lines.push_back(Text(text));
        }
    return lines;
}

// JSON null when nothing is selected, the control is absent or it is neither a list nor a combo. A
// list box without a selection also falls through to the combo test, fails it and ends in null.
Json Selection(CWnd* window) {
    CString text;
    if (auto* list = dynamic_cast<CListBox*>(window); list && list->GetCurSel() >= 0) list->GetText(list->GetCurSel(), text);
    else if (auto* combo = dynamic_cast<CComboBox*>(window); combo && combo->GetCurSel() >= 0)
        combo->CComboBox::GetLBText(combo->GetCurSel(), text);
    else return nullptr;
    return Text(text);
}

} // namespace

// Checks the options and the actions file before loading the library, then opens the dialog, plays
// the actions, reads the state and prints one JSON line, but only if every step went through.
int RunCaddlestoneDialog(const std::vector<std::string>& args, HostStreams& streams, const CommandGroup* group) {
    if (args.size() < 2) return Usage(group, streams);
    DialogOptions options;
    if (int code = ParseOptions(args, streams, options); code != kDone) return code;
    if (options.name != "choose-library" && options.name != "select-part" && options.name != "edit-assoc-part") {
        streams.err << "hosttool caddlestone: no dialog named " << options.name
                    << " (choose-library, select-part, edit-assoc-part)\n";
        return kBadInput;
    }
    // Checked for all three dialogs, though only choose-library passes the class on.
    CRuntimeClass* libraryClass = LibraryClass(options.libraryClass);
    if (!libraryClass) {
        streams.err << "hosttool caddlestone: --class is parts, pcb-symbols or scm-symbols, not " << options.libraryClass
                    << '\n';
        return kBadInput;
    }
    Json actions;
    {
        std::ifstream in(options.actions);
        // The false turns exceptions off: an unreadable file or malformed JSON comes back as a
        // discarded value, which the next line tests.
        actions = Json::parse(in, nullptr, false);
        if (!in || actions.is_discarded() || !actions.is_array()) {
            streams.err << options.actions << ": not a JSON array of actions\n";
            return kBadInput;
        }
    }
    // Declared ahead of the dialog and so destroyed after it, since the dialog was constructed by
    // code from this library.
    HostLibrary library("caddlestone", streams.err);
    if (!library.IsLoaded()) return kFailed;
    DialogExports exports;
    if (!exports.Resolve(library)) return kFailed;

    Json messages = Json::array(), browser = Json::array();
    // Records each message box and answers OK, so nothing waits for a user. The handler refers to
    // a local array and has to be taken out again before this function returns.
    MessageBoxHandler previousBox = SetMessageBoxHandler([&messages](const CString& text, UINT) {
        messages.push_back(Text(text));
        return IDOK;
    });
    FileViewer previousBrowser = SetWebBrowser([&browser](const CString& address) {
        browser.push_back(Text(address));
        return true;
    });

    // The dialogs are made by the library's constructors and freed through
    // their virtual destructors.
    std::unique_ptr<CDialog> dialog;
    // Zero means that the dialog has no such control; its field in the result then keeps the empty
    // default.
    int listId = 0, descriptionId = 0, attributesId = 0;
    if (options.name == "choose-library") {
        // Storage only, with no constructor run yet. The library's constructor fills it, so the
        // class size seen here must agree with the one the library was built with.
        auto* choose = static_cast<CChooseLibDlg*>(::operator new(sizeof(CChooseLibDlg)));
        exports.chooseLibrary(choose, libraryClass, nullptr);
        dialog.reset(choose);
        listId = 1112;
    } else if (options.name == "select-part") {
        auto* select = static_cast<CAddAssocPartDlg*>(::operator new(sizeof(CAddAssocPartDlg)));
        exports.selectPart(select, CString(options.part), options.quantity, options.pins, nullptr);
        select->SetAllowBuddy(options.allowBuddy);
        dialog.reset(select);
        listId = 1114;
        descriptionId = 1119;
    } else {
        auto* edit = static_cast<CEditAssocPartDlg*>(::operator new(sizeof(CEditAssocPartDlg)));
        // The constructor takes the opposite sense of the option: --fixed-quantity passes false,
        // and leaving it out passes true.
        exports.editAssocPart(edit, nullptr, CString(options.part), options.quantity, options.minimum,
                              !options.fixedQuantity, nullptr);
        dialog.reset(edit);
        listId = 1121;
        descriptionId = 1122;
        attributesId = 1121;
    }

    int code = kDone;
    Json result{{"list", Json::array()}, {"selection", nullptr}, {"description", ""}, {"attributes", Json::array()}};
    if (!dialog->Open()) {
        streams.err << "hosttool caddlestone: the dialog's template is missing\n";
        code = kFailed;
    } else {
        // Actions left over once the dialog has ended are dropped without an error: if the second
        // of five presses OK, the last three are not played.
        for (std::size_t i = 0; i < actions.size() && !dialog->IsEnded(); ++i) {
            std::string error;
            if (!actions[i].is_object() || !Play(*dialog, actions[i], error)) {
                streams.err << options.actions << ": action " << i + 1 << ": "
                            << (error.empty() ? "not an object" : error) << '\n';
                code = kBadInput;
                // Only the playing stops; the dialog is still ended, closed and freed below, but
                // the state read from it is not printed.
                break;
            }
        }
        // The controls are read while the dialog is still open, before Close.
        result["list"] = ListLines(dialog->GetDlgItem(listId));
        result["selection"] = Selection(dialog->GetDlgItem(listId));
        if (descriptionId) result["description"] = Text(dialog->GetDlgItemText(descriptionId));
        if (attributesId) result["attributes"] = ListLines(dialog->GetDlgItem(attributesId));
        // Taken before the EndDialog below, so a dialog that the actions left open is reported as
        // open and not as Cancel.
        const bool ended = dialog->IsEnded();
        result["result"] = !ended ? "open" : dialog->GetResult() == IDOK ? "OK" : "Cancel";
        if (!ended) dialog->EndDialog(IDCANCEL);
        dialog->Close();
    }
    // The downcasts repeat the name tests that chose the class to construct, so the two chains
    // must stay in step. The object is still alive here, as Close does not free it.
    if (options.name == "choose-library") {
        result["library"] = Text(static_cast<CChooseLibDlg*>(dialog.get())->m_Library);
    } else if (options.name == "select-part") {
        auto* select = static_cast<CAddAssocPartDlg*>(dialog.get());
        result["partName"] = Text(select->GetPartName());
        result["quantity"] = select->GetQuantity();
        result["buddy"] = select->IsBuddy();
        result["library"] = Text(select->GetChosenLibrary());
    } else {
        auto* edit = static_cast<CEditAssocPartDlg*>(dialog.get());
        result["partName"] = Text(edit->GetPartName());
        result["quantity"] = edit->GetQuantity();
    }
    // Destroyed while both handlers are still in place and before messages is copied, so a box
    // shown during destruction would be recorded too.
    dialog.reset();
    SetWebBrowser(previousBrowser);
    SetMessageBoxHandler(previousBox);
    result["messages"] = messages;
    result["browser"] = browser;
    // On failure the output stream gets nothing; the error stream already holds the reason.
    if (code == kDone) streams.out << result.dump() << '\n';
    return code;
}

} // namespace marrowick::hosttool
