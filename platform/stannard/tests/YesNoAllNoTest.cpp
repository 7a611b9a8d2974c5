/*
 * Checks which answers DoModal lets through, that the answerer receives the text and the caption,
 * and what comes back without an answerer. Each test restores the former answerer because there is
 * one for the whole process.
 */
#include "platform/stannard/CYesNoAllNo.h"

#include <gtest/gtest.h>

namespace {

TEST(YesNoAllNo, AnswersPassThroughAndAnythingElseCancels) {
    struct Case {
        int given;
        int answer;
    };
    // IDOK and -1 are not among the five answers, so both become IDCANCEL.
    for (const Case& c : {Case{IDYES, IDYES}, Case{IDNO, IDNO}, Case{IDCANCEL, IDCANCEL},
                          Case{CYesNoAllNo::IDYESTOALL, CYesNoAllNo::IDYESTOALL},
                          Case{CYesNoAllNo::IDNOTOALL, CYesNoAllNo::IDNOTOALL}, Case{IDOK, IDCANCEL}, Case{-1, IDCANCEL}}) {
        SCOPED_TRACE(c.given);
        std::string seen;
        // The answerer refers to seen and c, so it has to be replaced before this round of the
        // loop ends.
        auto previous = CYesNoAllNo::SetAnswerer([&](const CString& text, const CString& caption) {
            seen = text.str() + "|" + caption.str();
            return c.given;
        });
        EXPECT_EQ(CYesNoAllNo("Overwrite?", "Confirm").DoModal(), c.answer);
        EXPECT_EQ(seen, "Overwrite?|Confirm");
        CYesNoAllNo::SetAnswerer(previous);
    }
}

TEST(YesNoAllNo, WithoutAnAnswererNothingIsReplaced) {
    auto previous = CYesNoAllNo::SetAnswerer({});
    EXPECT_EQ(CYesNoAllNo("Overwrite?", "Confirm").DoModal(), IDNO);
    CYesNoAllNo::SetAnswerer(previous);
}

} // namespace
