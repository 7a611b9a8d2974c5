/*
 * Gives library tests two scratch folders entered in the folder list, a writer for library files
 * and a recorder for message boxes. SetUp resets the shared error, warning and speedup state
 * before each test, then installs a handler that logs each text and returns the canned answer;
 * TearDown puts the old handler back. Tests write files with the JSON helpers and read the outcome
 * from the message list and LastError.
 */
#pragma once

#include "LibraryFixture.h"

#include "platform/corlow/CLibraryContent.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/mfc/MessageBox.h"
#include "platform/wistram/CAppError.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// Library files in the JSON host form in two folders, libs/a before libs/b
// in the folder list, and every message box shown, answered with m_answer.
class LibraryUseFixture : public LibraryFixture {
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override {
        LibraryFixture::SetUp();
        m_a = Folder("libs/a");
        m_b = Folder("libs/b");
        StoreFolders("Libraries\\Directories", {m_a, m_b});
        CAppError::ClearLastError();
        CAppError::ClearWarnings(false);
        CLibraryList::m_IsSpeedupEnabled = -1;
        // The handler captures this, so TearDown must restore the previous one before the fixture
        // object is destroyed.
        m_previousHandler = SetMessageBoxHandler([this](const CString& text, UINT) {
            m_messages.push_back(text.str());
            return m_answer;
        });
    }
    void TearDown() override {
        SetMessageBoxHandler(m_previousHandler);
        CAppError::ClearWarnings(false);
        LibraryFixture::TearDown();
    }

    // A library of the kind with the items; its path.
    std::string Library(const std::string& relative, const char* kind, Json items) {
        std::string path = Path(relative);
        ScratchFolder::WriteFile(path, Json{{"kind", kind}, {"items", std::move(items)}}.dump(2));
        return path;
    }

    static Json Part(const std::string& name, int version = 1) { return Json{{"name", name}, {"version", version}}; }
    // Pads are named "1" up to the count; with 0 pads the key is left out altogether instead of
    // written as an empty list.
    static Json Symbol(const std::string& name, int version = 1, int pads = 0) {
        Json item{{"name", name}, {"version", version}};
        if (pads > 0) {
            Json list = Json::array();
            for (int i = 1; i <= pads; ++i) list.push_back(std::to_string(i));
            item["pads"] = list;
        }
        return item;
    }

    static std::string LastError() { return CAppError::GetLastErrorText().str(); }

    std::string m_a;
    std::string m_b;
    std::vector<std::string> m_messages;
    int m_answer = IDYES;
    MessageBoxHandler m_previousHandler;
};
