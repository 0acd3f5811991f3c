// The options of priority classes, impatient customers and a finite population.
#include "batch/queue_options.h"

namespace waitline {

namespace {

// Reads the rates of priority classes, checks which queue options go together, then reads the
// remaining numbers and derives the totals. The lists come first because the later checks need to
// know whether there are classes and how many. A refusal ends the reading at once and can leave
// the options partly filled, so they are usable only after a true result.
constexpr const char* QUEUE_OPTIONS[] = {"--priority", "--abandonment", "--population"};

// The rates of a list, each checked as a value of the option.
bool read_list(FormParser& parser, const char* name, std::vector<double>* rates) {
    const std::string& text = parser.text(name);
    // Looked for before the text is split, so that a range gets this refusal and not one about a
    // malformed number.
    if (text.find(':') != std::string::npos)
        return parser.refuse(std::string(name) + " " + text +
                             ": a list of rates takes no range FROM:TO:STEP");
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        double rate = 0;
        // At the last part `comma` is npos, and substr cuts the huge count at the end of the text.
        // "0.5,1.2" gives "0.5", then "1.2" from position 4; an empty part, as in "1,,2", also
        // goes to the parser's check.
        if (!parser.real_part(name, text.substr(start, comma - start), &rate)) return false;
        rates->push_back(rate);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

}  // namespace

// One comma is enough, so a list that was read in full holds at least two rates and only the upper
// limit on classes needs a check.
bool is_list(const std::string& text) { return text.find(',') != std::string::npos; }

bool read_queue_options(FormParser& parser, QueueOptions* o) {
    const bool lambda_list = parser.given("--lambda") && is_list(parser.text("--lambda"));
    const bool mu_list = parser.given("--mu") && is_list(parser.text("--mu"));
    if (lambda_list && !read_list(parser, "--lambda", &o->class_lambdas)) return false;
    if (mu_list && !read_list(parser, "--mu", &o->class_mus)) return false;
    const size_t classes = o->class_lambdas.size();
    if (lambda_list && classes > MOST_CLASSES)
        return parser.refuse("--lambda " + parser.text("--lambda") + ": more than " +
                             std::to_string(MOST_CLASSES) + " classes (" + std::to_string(classes) +
                             " rates)");
    if (mu_list && !lambda_list)
        return parser.refuse("--mu " + parser.text("--mu") +
                             ": a list of service rates goes with a list of --lambda, one "
                             "rate per class");
    if (mu_list && o->class_mus.size() != classes)
        return parser.refuse("--mu " + parser.text("--mu") + ": " +
                             std::to_string(o->class_mus.size()) + " rates for " +
                             std::to_string(classes) +
                             " classes: give one rate for every class, or one per class");

    // Classes need both the list and --priority: either one without the other is refused, so past
    // this block `lambda_list` alone tells whether there are classes.
    if (parser.given("--priority")) {
        const std::string& kind = parser.text("--priority");
        if (kind == "nonpreemptive")
            o->preemption = Preemption::none;
        else if (kind == "preemptive")
            o->preemption = Preemption::resume;
        else
            return parser.refuse(std::string("--priority must be ") + PRIORITY_WORDS + ", not \"" +
                                 kind + "\"");
        if (!lambda_list)
            return parser.refuse("--priority goes with a list of arrival rates, one per class: "
                                 "--lambda A1,A2,... (class 1 first)");
    } else if (lambda_list) {
        return parser.refuse("--lambda " + parser.text("--lambda") +
                             ": a list of rates is of priority classes, and needs --priority " +
                             PRIORITY_WORDS);
    }

    if (parser.given("--population")) {
        if (lambda_list)
            return parser.refuse("--population does not go with priority classes (a list of "
                                 "--lambda)");
        for (const char* other : {"--capacity", "--abandonment"})
            if (parser.given(other))
                return parser.refuse(std::string("--population does not go with ") + other);
    }
    if (lambda_list)
        for (const char* other : {"--capacity", "--abandonment"})
            if (parser.given(other))
                return parser.refuse(std::string("--priority does not go with ") + other);

    int64_t population = 0;
    if (!parser.real("--abandonment", &o->abandonment) ||
        !parser.whole("--population", &population))
        return false;
    // The narrowing relies on the option's row keeping the population within int.
    o->population = static_cast<int>(population);
    if (lambda_list) {
        // A single --mu is repeated for each class, so `class_mus` ends with one rate per class.
        // Without classes, --lambda and --mu are not read as numbers here.
        if (!mu_list) {
            double mu = 0;
            if (!parser.real("--mu", &mu)) return false;
            o->class_mus.assign(classes, mu);
        }
        for (double rate : o->class_lambdas) o->lambda += rate;
        o->mu = o->class_mus.front();
        // Once a rate differs, `mu` becomes 0 and stays 0 whatever follows: 2,2,2 leaves 2, while
        // 2,3,2 leaves 0.
        for (double rate : o->class_mus)
            if (rate != o->mu) o->mu = 0;
    }
    return true;
}

// The order of QUEUE_OPTIONS, not that of the command line, decides which name is returned when
// several are given.
const char* queue_option_given(const FormParser& parser) {
    for (const char* name : QUEUE_OPTIONS)
        if (parser.given(name)) return name;
    return nullptr;
}

}  // namespace waitline
