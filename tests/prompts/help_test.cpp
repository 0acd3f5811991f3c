// The help screens (H) and the topic help (F1), reached through get_report_key.
#include "prompts/help.h"

#include "console/console.h"
#include "console/memory_console.h"
#include "prompts/report_keys.h"
#include "support/screen_rows.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using namespace waitline;

namespace {

// Pads every line of a block to 80 cells (counting UTF-8 glyphs) and makes it 25 rows.
std::string whole_screen(const std::string& block) {
    std::istringstream in(block);
    std::string line, out;
    int rows = 0;
    while (rows < 25 && std::getline(in, line)) out += padded_row(line) + (++rows < 25 ? "\n" : "");
    while (rows < 25) out += std::string(80, ' ') + (++rows < 25 ? "\n" : "");
    return out;
}

const std::string TILDES(80, '~');

// The screens at the moment they wait for a key (the bar comes up only after a key is read).
const std::string MM1_SCREEN =
    whole_screen(R"(                                In Context Help - M/M/1
)" + TILDES + R"(
These statistics are provided to illustrate the differences and similarities
in the results obtained by simulation - as shown in the Postsimulation
Report - vs. the above results from standard queueing formulas.
The statistics, shown above, assume that arrivals are sampled from an infinite
population. Lambda is calculated, as the mean arrival rate, based on the
current random arrival pattern. "mu" is calculated, as the mean service
rate, based on the actual service times used for this simulation run. Queueing
formulas, used by this program, can be found in the Waitline User's Guide.
Also see texts covering single server, single stage, queues and simulation.










                         Press the spacebar to continue.)");

const std::string MM2_SCREEN =
    whole_screen(R"(                                In Context Help - M/M/2
)" + TILDES + R"(
These statistics are provided to illustrate the differences and similarities
in the results obtained by simulation - as shown in the Postsimulation
Report - vs. the above results from standard queueing formulas.
The statistics, shown above, assume that arrivals are sampled from an infinite
population. Lambda is calculated, as the mean arrival rate, based on the
current random arrival pattern. "mu" is calculated, as the mean service
rate, averaged per server, based on the actual service times used for this
simulation run. Queueing formulas, used by this program, can be found in the
Waitline User's Guide. Also see texts covering queues with multiple servers in
parallel and simulation.










                         Press the spacebar to continue.)");

const std::string INNER_SCREEN = whole_screen(R"(


   give_help(keychoice,help_code))");

const std::string EMPTY_SCREEN = whole_screen("");

const std::string NORMAL_SCREEN_ATTRS = [] {
    std::string attrs;
    for (int r = 1; r <= 25; r++) attrs += std::string(80, '.') + (r < 25 ? "\n" : "");
    return attrs;
}();

std::string all_attrs() { return screen_attrs(1, 25); }

RunEnd run_give_help(Help help_code, const std::string& script) {
    memory_console_begin(script);
    return run_on_memory_console([=] { give_help(NavKey::h, help_code); }).end;
}

struct HelpFlow {
    Help help_code;
    std::string script;
    RunEnd end;
    const std::string* screen;  // the screen once the script has run
};

const HelpFlow HELP_FLOWS[] = {
    {Help::mm1, "", RunEnd::script_ended, &MM1_SCREEN},
    {Help::mm1, "{Space}", RunEnd::returned, &MM1_SCREEN},
    {Help::mm1, "{Esc}", RunEnd::returned, &MM1_SCREEN},
    // Enter (topic help does nothing here), F1 and PgUp show the help again.
    {Help::mm1, "{Enter}", RunEnd::script_ended, &MM1_SCREEN},
    {Help::mm1, "{F1}{PgUp}{Enter}{Space}", RunEnd::returned, &MM1_SCREEN},
    // A key not offered brings up the bar; any key acknowledges it, Space then leaves.
    {Help::mm1, "xx{Space}", RunEnd::returned, &MM1_SCREEN},
    {Help::mm2, "", RunEnd::script_ended, &MM2_SCREEN},
    {Help::mm2, "{Space}", RunEnd::returned, &MM2_SCREEN},
    // H opens the inner help screen; leaving it redisplays the help it was opened from.
    {Help::mm2, "H", RunEnd::script_ended, &INNER_SCREEN},
    {Help::mm2, "H{Esc}", RunEnd::script_ended, &MM2_SCREEN},
    {Help::mm2, "H{Esc}{Space}", RunEnd::returned, &MM2_SCREEN},
    {Help::mm1, "h{Space}{Space}{Space}", RunEnd::returned, &MM1_SCREEN},
    // The inner screen: its first Space only passes on to a second key read.
    {Help::on_help, "", RunEnd::script_ended, &INNER_SCREEN},
    {Help::on_help, "{Space}", RunEnd::script_ended, &INNER_SCREEN},
    {Help::on_help, "{Space}{Space}", RunEnd::returned, &INNER_SCREEN},
    {Help::on_help, "{Esc}", RunEnd::returned, &INNER_SCREEN},
    {Help::on_help, "{PgUp}{F1}{Enter}", RunEnd::script_ended, &INNER_SCREEN},
    // H on a screen without help: an empty screen, which Space leaves.
    {Help::none, "", RunEnd::script_ended, &EMPTY_SCREEN},
    {Help::none, "{Space}", RunEnd::returned, &EMPTY_SCREEN},
};

TEST(GiveHelp, ShowsTheHelpOfItsCodeUntilTheUserLeaves) {
    for (const HelpFlow& f : HELP_FLOWS) {
        SCOPED_TRACE(testing::Message()
                     << "help code " << static_cast<int>(f.help_code) << ", keys " << f.script);
        ASSERT_EQ(run_give_help(f.help_code, f.script), f.end);
        // On leaving, the bar is cleared and the help text stays for the caller to redraw over.
        EXPECT_EQ(screen_rows(1, 25), *f.screen);
        EXPECT_EQ(all_attrs(), NORMAL_SCREEN_ATTRS);
    }
}

TEST(GiveHelp, RepeatedHOnTheInnerHelpScreenDoesNotNest) {
    // Each H redisplays the inner screen: one Esc leaves it, one Space leaves the M/M/1 help.
    const std::string script = std::string(1000, 'h') + "{Esc}{Space}";
    ASSERT_EQ(run_give_help(Help::mm1, script), RunEnd::returned);

    ASSERT_EQ(run_give_help(Help::on_help, "hhh"), RunEnd::script_ended);
    EXPECT_EQ(screen_rows(1, 25), INNER_SCREEN);
    ASSERT_EQ(run_give_help(Help::on_help, "hhh{Esc}"), RunEnd::returned);
}

TEST(GiveHelp, HOnAStatisticsScreenReturnsFortyFourAfterTheHelp) {
    memory_console_begin("h{Space}");
    run_on_memory_console([] {
        EXPECT_EQ(report_key_code(get_report_key(Bar::help, Help::mm1, Mode::screen, 24)), 44);
    });
    EXPECT_EQ(screen_rows(1, 25), MM1_SCREEN);
}

TEST(TopicHelp, OnlyScreensWithoutHelpGetTheMessage) {
    const std::string message_row =
        std::string(24, ' ') + "Topic help is unavailable." + std::string(30, ' ');
    const struct {
        Help help_code;
        std::string row_two;
    } cases[] = {{Help::none, message_row},
                 {Help::mm1, std::string(80, ' ')},
                 {Help::mm2, std::string(80, ' ')},
                 {Help::on_help, std::string(80, ' ')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "help code " << static_cast<int>(c.help_code));
        memory_console_begin("");
        ASSERT_EQ(run_on_memory_console([&] { topic_help(NavKey::f1, c.help_code); }).end,
                  RunEnd::returned);
        EXPECT_EQ(screen_rows(1, 25), whole_screen("\n" + c.row_two));
    }
}

}  // namespace
