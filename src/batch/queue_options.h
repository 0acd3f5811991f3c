// The options of the queues beyond M/M/s that --steady and --solve share: priority classes
// (--lambda and --mu as lists of rates, class 1 first, with --priority), impatient customers
// (--abandonment) and a finite population (--population). Reads them through the form's
// parser, and refuses those that do not go together; each form adds its own rows for them.
#pragma once

#include <string>
#include <vector>

#include "batch/command_line.h"
#include "queueing/priority.h"

namespace waitline {

inline constexpr const char* PRIORITY_WORDS = "nonpreemptive or preemptive";

struct QueueOptions {
    std::vector<double> class_lambdas, class_mus;  // empty: no classes
    Preemption preemption = Preemption::none;
    double abandonment = 0;  // 0: not given
    int population = 0;      // 0: not given
    // With classes: the sum of their arrival rates, and their one service rate (0 where the
    // rates differ).
    double lambda = 0, mu = 0;
};

// Whether an option's text is a list of numbers.
bool is_list(const std::string& text);

// Reads --priority, --abandonment and --population, and --lambda and --mu where either is a
// list. Refuses a list of a count other than 2 to MOST_CLASSES (or, for --mu, the classes'),
// --priority without a list and a list without --priority, --priority with --capacity or
// --abandonment, and --population with --capacity, --abandonment or a list.
bool read_queue_options(FormParser& parser, QueueOptions* options);

// The first of --priority, --abandonment and --population on the command line, or null: for
// the refusals of the options that go with none of them.
const char* queue_option_given(const FormParser& parser);

}  // namespace waitline
