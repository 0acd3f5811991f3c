// The help texts of the report and statistics screens, and the loop that shows them.
#include "prompts/help.h"

#include "console/console.h"
#include "prompts/report_keys.h"

namespace waitline {

namespace {

// A help text: its heading on row 1, the tilde rule on row 2, then the body lines.
struct HelpText {
    Help help_code;
    const char* heading;
    const char* body[11];
};

constexpr const char* SPACEBAR_PROMPT =
    "\n\n\n\n\n\n\n\n\n\n\t\t\t Press the spacebar to continue.";

// The opening both help texts share, up to where they say how mu is worked out.
constexpr const char* SIMULATION_AND_FORMULAS =
    "These statistics are provided to illustrate the differences and similarities\n"
    "in the results obtained by simulation - as shown in the Postsimulation\n"
    "Report - vs. the above results from standard queueing formulas.\n"
    "The statistics, shown above, assume that arrivals are sampled from an infinite\n"
    "population. Lambda is calculated, as the mean arrival rate, based on the\n"
    "current random arrival pattern. \"mu\" is calculated, as the mean service\n";

constexpr HelpText HELP_TEXTS[] = {
    {Help::mm1,
     "\t\t\t\tIn Context Help - M/M/1\n",
     {
         SIMULATION_AND_FORMULAS,
         "rate, based on the actual service times used for this simulation run. Queueing\n",
         "formulas, used by this program, can be found in the Waitline User's Guide.\n",
         "Also see texts covering single server, single stage, queues and simulation.\n",
         SPACEBAR_PROMPT,
     }},
    {Help::mm2,
     "\t\t\t\tIn Context Help - M/M/2\n",
     {
         SIMULATION_AND_FORMULAS,
         "rate, averaged per server, based on the actual service times used for this\n",
         "simulation run. Queueing formulas, used by this program, can be found in the\n",
         "Waitline User's Guide. Also see texts covering queues with multiple servers in\n",
         "parallel and simulation.\n",
         SPACEBAR_PROMPT,
     }},
};

// Whether the inner help screen is already on show further up the calls.
bool inner_help_open = false;

// Marks the inner help screen open for the life of one give_help call, however it ends.
struct InnerHelpOpen {
    InnerHelpOpen() { inner_help_open = true; }
    ~InnerHelpOpen() { inner_help_open = false; }
};

bool is_inner_help(Help help_code) { return help_code == Help::on_help; }

void write_help_text(Help help_code) {
    for (const HelpText& text : HELP_TEXTS) {
        if (text.help_code != help_code) continue;
        con_printf("%s", text.heading);
        draw_tilde_rule();
        for (const char* line : text.body)
            if (line != nullptr) con_printf("%s", line);
    }
}

// The body of give_help once the inner screen is known to be free to open.
void show_help_screen(Help help_code) {
    for (;;) {
        con_printf("\033[2J");
        con_flush();
        discard_pending_input();
        if (is_inner_help(help_code)) {
            con_printf("\033[%d;%dfgive_help(keychoice,help_code)", 4, 4);
            ReportKey r = get_report_key(Bar::help, Help::on_help, Mode::hold_esc, 24);
            if (asks_redisplay(r)) continue;
            if (r == ReportKey::esc) return;
            // Space here only passes on to the second key read below: leaving takes it twice.
        }
        write_help_text(help_code);
        ReportKey r = get_report_key(Bar::help, Help::on_help, Mode::hold_esc, 24);
        if (!asks_redisplay(r)) return;
    }
}

}  // namespace

void give_help(NavKey /*keychoice*/, Help help_code) {
    if (is_inner_help(help_code)) {
        // H on the inner help screen asks for that screen again: returning at once makes the
        // caller's get_report_key answer ReportKey::help, which redisplays the screen, so nothing
        // nests.
        if (inner_help_open) return;
        InnerHelpOpen open;
        show_help_screen(help_code);
        return;
    }
    show_help_screen(help_code);
}

void topic_help(NavKey /*keychoice*/, Help help_code) {
    if (help_code != Help::none) return;
    con_printf("\033[%d;%dfTopic help is unavailable.", 2, 25);
    con_flush();
    discard_pending_input();
}

}  // namespace waitline
