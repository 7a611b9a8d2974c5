#pragma once

#include "LibraryFixture.h"

#include "librarybasics/controls/CLibItemCombo.h"
#include "librarybasics/controls/CLibItemListBox.h"
#include "platform/bexhale/CMacroStore.h"
#include "platform/mfc/CWnd.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// A dialog that records the notifications of its controls.
class RecordingParent : public CWnd {
public:
    void OnCommand(WPARAM wParam, LPARAM) override { notifications.emplace_back(LOWORD(wParam), HIWORD(wParam)); }
    int Count(UINT code) const {
        int n = 0;
        for (const auto& [id, c] : notifications) n += c == code ? 1 : 0;
        return n;
    }
    std::vector<std::pair<int, UINT>> notifications; // control id, code
};

// Libraries given by the test: a library's name lists the items it holds.
// The item's pin count (list boxes) is taken from a second table when
// present.
struct FakeLibraries {
    std::map<std::string, std::vector<std::string>> items;
    std::map<std::string, std::string> pins; // item name to pin count text
    std::vector<std::string> listed;         // libraries in the order listed
};

// A library item combo (of either form) over the test's libraries.
template <class Combo>
class FakeLibraryCombo : public Combo {
public:
    explicit FakeLibraryCombo(FakeLibraries& libraries) : m_libraries(libraries) {}
    using Combo::AddNameToList;
    using Combo::FormatString;

protected:
    void ListItemsInLibrary(const CString& library) override {
        m_libraries.listed.push_back(library.str());
        for (const std::string& name : m_libraries.items[library.str()]) this->AddName(CString(name), library);
    }

private:
    FakeLibraries& m_libraries;
};
using FakeCombo = FakeLibraryCombo<CLibItemCombo>;

// The texts a combo shows, in order.
inline std::vector<std::string> ComboEntryTexts(const CComboBox& combo) {
    std::vector<std::string> texts;
    CString text;
    for (int i = 0; i < combo.GetCount(); ++i) {
        combo.CComboBox::GetLBText(i, text);
        texts.push_back(text.str());
    }
    return texts;
}

class FakeListBox : public CLibItemListBox {
public:
    explicit FakeListBox(FakeLibraries& libraries) : m_libraries(libraries) {}
    using CLibItemListBox::GotoItem;

protected:
    void ListItemsInLibrary(const CString& library) override {
        m_libraries.listed.push_back(library.str());
        for (const std::string& name : m_libraries.items[library.str()]) {
            auto pins = m_libraries.pins.find(name);
            AddName(CString(name), library, CString(pins == m_libraries.pins.end() ? "" : pins->second));
        }
    }

private:
    FakeLibraries& m_libraries;
};

// Controls with the default chunk size, no macro replay and no Shift key,
// and the manual timers emptied between tests.
class ControlFixture : public LibraryFixture {
protected:
    void SetUp() override {
        LibraryFixture::SetUp();
        CLibItemCombo::m_TimedChunkSize = 200;
        CLibItemListBox::m_TimedChunkSize = 200;
        CMacroStore::m_theReplayMacro = nullptr;
        SetKeyDown(VK_SHIFT, false);
    }
    void TearDown() override {
        SetKeyDown(VK_SHIFT, false);
        LibraryFixture::TearDown();
    }

    static std::vector<std::string> Names(int count, const char* stem = "Item") {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) names.push_back(CString::Formatted("%s%05d", stem, i).str());
        return names;
    }
    template <class Control>
    void Attach(Control& control, int id = 1001) {
        control.SetDlgCtrlID(id);
        control.SetParentWnd(&m_parent);
    }
    static int Tick() { return CManualTimerService::Default().FireAll(); }

    RecordingParent m_parent;
    FakeLibraries m_libraries;
};
