// The names of the prompt protocol keep clear of the curses macros: this file includes
// <curses.h> before the prompt headers, as a curses back end beside them would.
#include <curses.h>

#include <gtest/gtest.h>

#include "prompts/help.h"
#include "prompts/report_keys.h"

namespace {

using waitline::ReportKey;

TEST(ReportKeyNames, CompileAfterCursesBesideTheCursesKeyCodes) {
    // The curses names stay the curses key codes.
    EXPECT_NE(static_cast<int>(ReportKey::enter), KEY_ENTER);
    EXPECT_NE(static_cast<int>(ReportKey::help), KEY_HELP);
}

}  // namespace
