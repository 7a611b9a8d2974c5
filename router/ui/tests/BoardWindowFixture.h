#pragma once

#include "router/ui/BoardOpener.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/tests/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace marrowick::ui::testing {

// Opens boards into windows that are never shown (unless a test shows one),
// so that the view has its fixed initial size on any screen.
class BoardWindowFixture : public ::testing::Test {
protected:
    void SetUp() override { application(); }

    static BoardOpener::Opened open(const std::string& path, bool hidden = true) {
        BoardOpener::Request request;
        request.hidden = hidden;
        request.ask = [](const std::string&) { return true; };
        return BoardOpener::openBoard(DesignFileChooser(path), request);
    }

    static std::unique_ptr<BoardWindow> openOrFail(const std::string& path) {
        BoardOpener::Opened opened = open(path);
        EXPECT_TRUE(opened.window) << opened.errorLine;
        return std::move(opened.window);
    }
};

} // namespace marrowick::ui::testing
