#pragma once

#include "platform/mfc/CTime.h"
#include "platform/mfc/MessageBox.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/TestTypeFonts.h"
#include "platform/wistram/CRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

// What every library test process needs: its own settings file in a scratch
// folder, local time in UTC, a clock fixed at 2024-03-05 14:07:09 and a fixed
// list of type fonts, so that reports and names come out the same on every
// machine.
class TestSandbox : public ::testing::Environment {
public:
    static constexpr std::time_t kFixedTime = 1709647629;

    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        Folder() = std::make_unique<ScratchFolder>();
        CRegistry::SetStorePath(CString(*Folder() / "settings.ini"));
        CTime::SetClock([] { return kFixedTime; });
        SetTypeFontSource(TestTypeFonts());
    }
    void TearDown() override {
        SetTypeFontSource(nullptr);
        CTime::SetClock(nullptr);
        Folder().reset();
    }

    static std::unique_ptr<ScratchFolder>& Folder() {
        static std::unique_ptr<ScratchFolder> folder;
        return folder;
    }
};

// Collects every message box text while it lives.
class MessageCapture {
public:
    MessageCapture() {
        m_previous = SetMessageBoxHandler([this](const CString& text, UINT) {
            m_texts.push_back(text.str());
            return IDOK;
        });
    }
    ~MessageCapture() { SetMessageBoxHandler(std::move(m_previous)); }
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    std::vector<std::string> m_texts;
    MessageBoxHandler m_previous;
};
