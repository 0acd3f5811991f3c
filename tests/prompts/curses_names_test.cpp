// The result codes of get_report_key keep clear of the curses macros: this file includes
// <curses.h> before the prompt headers, as a curses back end beside them would.
#include <curses.h>

#include <gtest/gtest.h>

#include <iterator>

#include "prompts/help.h"
#include "prompts/report_keys.h"

using namespace waitline;

namespace {

TEST(ReportKeyNames, CompileAfterCursesWithTheirOwnValues) {
    constexpr int16_t codes[] = {REPORT_KEY_SPACE,       REPORT_KEY_ENTER, REPORT_KEY_F1,
                                 REPORT_KEY_HELP,        REPORT_KEY_ESC,   REPORT_KEY_PGUP,
                                 REPORT_KEY_SKIP,        REPORT_KEY_YES,   REPORT_KEY_NO,
                                 REPORT_KEY_ACKNOWLEDGED};
    constexpr int16_t values[] = {16, 17, 11, 44, 99, 68, 86, 10, 9, 5086};
    for (size_t i = 0; i < std::size(codes); i++) EXPECT_EQ(values[i], codes[i]) << i;
    // The curses names stay the curses key codes.
    EXPECT_NE(REPORT_KEY_ENTER, KEY_ENTER);
    EXPECT_NE(REPORT_KEY_HELP, KEY_HELP);
}

}  // namespace
