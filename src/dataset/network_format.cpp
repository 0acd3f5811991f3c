// The network file, read by toml++: the tables checked key by key, then the routes as a whole
// (who can enter, reach and leave).
#include "dataset/network_format.h"

#include <cmath>
#include <cstdio>

// Both macros must stand before the toml++ include. With exceptions off, toml::parse returns a
// result that holds either the table or the error, and parse_network tests it with !parsed; with
// exceptions on it would throw instead.
#define TOML_HEADER_ONLY 1
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include "dataset/printable.h"
#include "maths/distribution.h"

namespace waitline {

namespace {

constexpr size_t MOST_SHOWN = 40;  // characters of a name or key that a refusal repeats
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// read_station refuses a key that is not in this list, so a new key has to be added here and in
// STATION_KEYS_TEXT as well as read there.
constexpr const char* STATION_KEYS[] = {KEY_STATION_NAME, KEY_STATION_SERVERS, KEY_STATION_DELAY,
                                        KEY_STATION_MU,   KEY_STATION_SERVICE, KEY_STATION_ARRIVALS,
                                        KEY_STATION_TO};
constexpr const char* STATION_KEYS_TEXT = "name, servers, delay, mu, service, arrivals and to";

// The first fault found, and where: each check returns false once it has set it.
struct Faults {
    DataSetProblem problem;
    // The result is false every time, so a check can refuse with "return faults.at(...)". A later
    // call would overwrite an earlier fault: callers must return at once for the first one to be
    // kept.
    bool at(const toml::source_region& where, std::string what) {
        problem = {static_cast<unsigned>(where.begin.line),
                   static_cast<unsigned>(where.begin.column), std::move(what)};
        return false;
    }
};

const char* type_name(const toml::node& node) {
    switch (node.type()) {
        case toml::node_type::table: return "a table";
        case toml::node_type::array: return "an array";
        case toml::node_type::string: return "a string";
        case toml::node_type::integer: return "a whole number";
        case toml::node_type::floating_point: return "a number";
        case toml::node_type::boolean: return "true or false";
        default: return "a date or a time";
    }
}

// The value as a refusal repeats it: a number as %g, anything else by its type.
std::string shown_value(const toml::node& node) {
    // Whole numbers are printed in full, as %g keeps six significant digits and would show 1234567
    // as 1.23457e+06. A string is shown only as "a string", so no text from the file gets into a
    // message here.
    if (node.is_integer()) return std::to_string(node.as_integer()->get());
    if (node.is_floating_point()) {
        char text[40];
        std::snprintf(text, sizeof text, "%g", node.as_floating_point()->get());
        return text;
    }
    return type_name(node);
}

std::string in_quotes(std::string_view text) { return "\"" + printable(text, MOST_SHOWN) + "\""; }

// The ranges are spelled out so that the locale plays no part. Each accepted character is one
// byte, so size() counts characters, and each may stand in a TOML bare key: a name can be written
// without quotes in another station's to.
bool valid_name(std::string_view name) {
    if (name.empty() || name.size() > static_cast<size_t>(MOST_STATION_NAME)) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return false;
    return true;
}

// A rate of the file: a number from LEAST_NETWORK_RATE to MOST_NETWORK_RATE.
bool rate_of(Faults& faults, const toml::node& node, const char* key, double* rate) {
    // value<double>() also converts a whole number, so mu = 2 reads as 2.0. The bounds are tested
    // as !(a >= b) because TOML allows nan, which fails every comparison and is refused this way;
    // inf fails the upper bound. On refusal *rate keeps its value.
    const std::optional<double> value = node.value<double>();
    if (!node.is_number() || !value || !(*value >= LEAST_NETWORK_RATE) ||
        !(*value <= MOST_NETWORK_RATE))
        return faults.at(node.source(), std::string(key) +
                                            " must be a number from 0.000001 to 1000000, not " +
                                            shown_value(node));
    *rate = *value;
    return true;
}

// Only a TOML integer passes: 3.0 is refused though its value is whole. The bounds are compared in
// 64 bits before the cast, so least and most must themselves fit an int.
bool whole_of(Faults& faults, const toml::node& node, const char* key, int64_t least, int64_t most,
              int* whole) {
    if (!node.is_integer() || node.as_integer()->get() < least || node.as_integer()->get() > most)
        return faults.at(node.source(), std::string(key) + " must be a whole number from " +
                                            std::to_string(least) + " to " + std::to_string(most) +
                                            ", not " + shown_value(node));
    *whole = static_cast<int>(node.as_integer()->get());
    return true;
}

// The distribution of a station's service times: a text of the long runs' forms ("erlang:3").
bool distribution_of(Faults& faults, const toml::node& node, Distribution* distribution) {
    if (!node.is_string())
        return faults.at(node.source(), std::string(KEY_STATION_SERVICE) +
                                            " must be a string in quotes, such as \"erlang:3\", "
                                            "not " +
                                            type_name(node));
    const std::string& text = node.as_string()->get();
    const DistributionReading reading = read_distribution(text, KEY_STATION_SERVICE);
    if (reading.ok) {
        // A text can read as a distribution and still be refused here; an empty refusal means it
        // is accepted. Only then is *distribution written.
        const std::string refusal = drawn_refusal(reading.distribution, text, KEY_STATION_SERVICE);
        if (!refusal.empty()) return faults.at(node.source(), refusal);
        *distribution = reading.distribution;
        return true;
    }
    // The refusal repeats the text: read again as a message may show it (a shown text that
    // reads is one cut short, still no form as given).
    const std::string shown = printable(text, MOST_SHOWN);
    // The first refusal is built from the raw text, so it is used only when printable() left that
    // text unchanged. Otherwise the refusal comes from reading the shown form.
    const DistributionReading again =
        shown == text ? reading : read_distribution(shown, KEY_STATION_SERVICE);
    // When the shortened text happens to read, there is no refusal to pass on, so the message is
    // put together here from the list of forms.
    return faults.at(node.source(), again.ok ? std::string(KEY_STATION_SERVICE) + " must be " +
                                                   DISTRIBUTION_FORMS + ", not " + in_quotes(text)
                                             : again.refusal);
}

// A station as read, with where its parts stand, before its routes are resolved.
struct StationRead {
    NetworkStation station;
    // Faults that belong to no single key are reported here, such as a missing name or a station
    // that cannot be reached.
    toml::source_region where;  // its [[station]] line
    // Points into the table toml++ parsed, which parse_network keeps alive while the stations are
    // read; it must not outlive that. Null means the station has no to, so its probabilities add
    // up to 0.
    const toml::table* to = nullptr;
};

// Fills in everything but the routes: a to may name a station further down the file, so
// read_routes resolves them once all names are known. An optional key left out keeps the default
// of NetworkStation.
bool read_station(Faults& faults, const toml::node& node, bool closed, StationRead* station) {
    const toml::table* table = node.as_table();
    if (!table)
        return faults.at(node.source(),
                         std::string("each station must be a [[station]] table, not ") +
                             type_name(node));
    StationRead& read = *station;
    read.where = table->source();
    NetworkStation& s = read.station;
    // Unknown keys are refused before any value is read, so a slip such as "server" for "servers"
    // is reported instead of quietly leaving the default in place.
    for (auto&& [key, value] : *table) {
        bool known = false;
        for (const char* k : STATION_KEYS) known = known || key.str() == k;
        if (!known)
            return faults.at(key.source(), "unknown key " + in_quotes(key.str()) +
                                               " in a station (its keys are " + STATION_KEYS_TEXT +
                                               ")");
    }
    const toml::node* name = table->get(KEY_STATION_NAME);
    if (!name) return faults.at(read.where, "this station has no name");
    if (!name->is_string())
        return faults.at(name->source(),
                         std::string("name must be a string in quotes, not ") + type_name(*name));
    s.name = name->as_string()->get();
    if (!valid_name(s.name))
        return faults.at(name->source(),
                         "name must be 1 to 32 letters, digits, - or _, not " + in_quotes(s.name));
    if (s.name == WHOLE_NETWORK)
        return faults.at(name->source(), std::string("the name \"") + WHOLE_NETWORK +
                                             "\" is kept for the whole network's rows: give the "
                                             "station another");
    const toml::node* servers = table->get(KEY_STATION_SERVERS);
    if (servers &&
        !whole_of(faults, *servers, KEY_STATION_SERVERS, 1, MOST_NETWORK_SERVERS, &s.servers))
        return false;
    if (const toml::node* delay = table->get(KEY_STATION_DELAY)) {
        if (!delay->is_boolean())
            return faults.at(delay->source(), std::string("delay must be true or false, not ") +
                                                  shown_value(*delay));
        s.delay = delay->as_boolean()->get();
        // Only delay = true clashes with servers; delay = false beside servers = 2 is accepted.
        if (s.delay && servers)
            return faults.at(
                delay->source(),
                "a station has servers or delay = true (as many servers as customers), "
                "not both");
    }
    // A delay station needs its mu too: this check does not look at s.delay.
    const toml::node* mu = table->get(KEY_STATION_MU);
    if (!mu) return faults.at(read.where, "this station has no mu (the service rate of a server)");
    if (!rate_of(faults, *mu, KEY_STATION_MU, &s.mu)) return false;
    if (const toml::node* service = table->get(KEY_STATION_SERVICE))
        if (!distribution_of(faults, *service, &s.service)) return false;
    if (const toml::node* arrivals = table->get(KEY_STATION_ARRIVALS)) {
        if (closed)
            return faults.at(
                arrivals->source(),
                "a closed network (one with a population) takes no arrivals from outside");
        // rate_of has a lowest value above 0, so arrivals = 0 is refused. A station with no
        // customers from outside leaves the key out.
        if (!rate_of(faults, *arrivals, KEY_STATION_ARRIVALS, &s.arrivals)) return false;
    }
    if (const toml::node* to = table->get(KEY_STATION_TO)) {
        read.to = to->as_table();
        if (!read.to)
            return faults.at(
                to->source(),
                std::string("to must be a table of stations and probabilities, such as "
                            "{ doctor = 0.6, nurse = 0.3 }, not ") +
                    type_name(*to));
    }
    return true;
}

// The routes of a station, each to a station of the file, their sum within 1 (exactly 1 in a
// closed network); a sum within ROUTING_TOLERANCE of 1 is made 1.
bool read_routes(Faults& faults, StationRead& read, const std::vector<StationRead>& all,
                 bool closed) {
    // `read` is itself an element of `all`. Routes are added to it while the names are searched,
    // which is sound because the vector does not grow meanwhile.
    double sum = 0;
    if (read.to) {
        for (auto&& [key, value] : *read.to) {
            // The index found is the station's place in the file. read_network has already refused
            // equal names, so at most one matches; a station may also name itself.
            int to = -1;
            for (int i = 0; i < static_cast<int>(all.size()); i++)
                if (all[i].station.name == key.str()) to = i;
            if (to < 0)
                return faults.at(key.source(), "to names no station " + in_quotes(key.str()));
            const std::optional<double> p = value.value<double>();
            // Written with negations so that nan is refused like a number out of range.
            if (!value.is_number() || !p || !(*p >= 0) || !(*p <= 1))
                return faults.at(value.source(),
                                 "the probability of going to " + printable(key.str()) +
                                     " must be a number from 0 to 1, not " + shown_value(value));
            // A probability of 0 is valid but makes no route: { a = 0, b = 1 } leaves one route,
            // to b. So reached() can take each route as one that customers do follow.
            if (*p > 0) read.station.routes.push_back({to, *p});
            sum += *p;
        }
    }
    const toml::source_region& where = read.to ? read.to->source() : read.where;
    char text[40];
    // Ten significant digits hide the rounding of doubles: 0.6 + 0.3 is held as 0.8999999999999999
    // and shown as 0.9.
    std::snprintf(text, sizeof text, "%.10g", sum);
    if (sum > 1 + ROUTING_TOLERANCE)
        return faults.at(where, std::string("the probabilities of to add up to ") + text +
                                    ", more than 1");
    // A station without to has the sum 0 and is refused here too, so even the only station of a
    // closed network needs a route to itself with probability 1.
    if (closed && !(sum >= 1 - ROUTING_TOLERANCE))
        return faults.at(where,
                         std::string("in a closed network every customer goes on to a "
                                     "station: the probabilities of to must add up to 1, not ") +
                             text);
    // Each route is scaled by the same factor: if 0.999999 is within the tolerance, three routes
    // of 0.333333 become a third each. A sum further below 1 stays as given in an open network,
    // and the rest is the chance of leaving.
    if (std::fabs(sum - 1) <= ROUTING_TOLERANCE)
        for (NetworkRoute& r : read.station.routes) r.probability /= sum;
    return true;
}

// The stations reached from `from` (forwards along the routes, or backwards).
std::vector<bool> reached(const Network& network, const std::vector<int>& from, bool backwards) {
    const size_t n = network.stations.size();
    std::vector<bool> seen(n, false);
    std::vector<int> next = from;
    // The starting stations count as reached without any route. With an empty `from` nothing is
    // reached.
    for (int s : from) seen[s] = true;
    // A station is marked when it is pushed, not when it is taken off, so it is pushed at most
    // once and the loop ends even where routes run in circles.
    while (!next.empty()) {
        const int s = next.back();
        next.pop_back();
        for (size_t i = 0; i < n; i++) {
            if (seen[i]) continue;
            // The route looked for runs from a to b. With routes 0 to 1 and 1 to 2, going
            // backwards from 2 finds 1 and then 0, while going forwards from 2 finds nothing more.
            const int a = backwards ? static_cast<int>(i) : s,
                      b = backwards ? s : static_cast<int>(i);
            for (const NetworkRoute& r : network.stations[a].routes)
                if (r.to == b) {
                    seen[i] = true;
                    next.push_back(static_cast<int>(i));
                    break;
                }
        }
    }
    return seen;
}

// Needs the routes already resolved, and `read` in the same order as network.stations, since one
// index serves both.
bool check_routes(Faults& faults, const Network& network, const std::vector<StationRead>& read) {
    const std::vector<NetworkStation>& st = network.stations;
    const int n = static_cast<int>(st.size());
    // With station 0 reaching every station and every station reaching it, each can be reached
    // from any other. If 0 goes to 1 and 1 only to itself, station 1 passes the first test and
    // fails the second.
    if (network_closed(network)) {
        const std::vector<bool> from_first = reached(network, {0}, false);
        const std::vector<bool> to_first = reached(network, {0}, true);
        for (int i = 0; i < n; i++) {
            if (!from_first[i])
                return faults.at(read[i].where, "station " + st[i].name +
                                                    " cannot be reached from " + st[0].name +
                                                    ", where the customers start");
            if (!to_first[i])
                return faults.at(read[i].where, "customers who come to station " + st[i].name +
                                                    " can never get back to " + st[0].name);
        }
        return true;
    }
    std::vector<int> entries, exits;
    for (int i = 0; i < n; i++) {
        if (st[i].arrivals > 0) entries.push_back(i);
        if (leaving_chance(st[i]) > 0) exits.push_back(i);
    }
    if (entries.empty())
        return faults.at(read[0].where, "nobody can enter the network: give a station arrivals (an "
                                        "open network), or the file a population (a closed one)");
    const std::vector<bool> entered = reached(network, entries, false);
    const std::vector<bool> leaves = reached(network, exits, true);
    // Only stations that customers can come to must have a way out; one that nobody enters is
    // accepted, even if its routes never leave.
    for (int i = 0; i < n; i++)
        if (entered[i] && !leaves[i])
            return faults.at(read[i].where,
                             exits.empty() ? std::string("nobody can leave the network: the "
                                                         "probabilities of to add up to 1 at every "
                                                         "station")
                                           : "customers who come to station " + st[i].name +
                                                 " can never leave the network");
    return true;
}

// Works on a local network and moves it to *result at the very end, so a refusal at any step
// leaves the caller's network as it was.
bool read_network(Faults& faults, const toml::table& root, std::string_view text, Network* result) {
    Network network;
    for (auto&& [key, value] : root)
        if (key.str() != KEY_NETWORK_POPULATION && key.str() != KEY_STATION)
            return faults.at(key.source(),
                             "unknown key " + in_quotes(key.str()) +
                                 " (a network file holds [[station]] tables and, for a "
                                 "closed network, population)");
    // The population is read before the stations because it decides whether the network is closed,
    // which read_station and read_routes need to know.
    if (const toml::node* population = root.get(KEY_NETWORK_POPULATION))
        if (!whole_of(faults, *population, KEY_NETWORK_POPULATION, 1, MOST_NETWORK_POPULATION,
                      &network.population))
            return false;
    const toml::node* stations = root.get(KEY_STATION);
    if (!stations) {
        // A file with only comments is not blank, so it gets "no station in the file". There is no
        // node to point to in either case, so the place is set by hand to the first character.
        const bool blank = text.find_first_not_of(" \t\r\n") == std::string_view::npos;
        toml::source_region start;
        start.begin = {1, 1};
        return faults.at(start, std::string(blank ? "no network in the file (it is empty)"
                                                  : "no station in the file") +
                                    ": give each station a [[station]] table");
    }
    const toml::array* array = stations->as_array();
    // A single [station] table is no array and is refused. So is station = [], as toml++ does not
    // count an empty array as one of tables; check_routes can therefore rely on station 0 being
    // there.
    if (!array || !array->is_array_of_tables())
        return faults.at(stations->source(), "station must be [[station]] tables, one per station");
    const bool closed = network_closed(network);
    std::vector<StationRead> read;
    for (const toml::node& node : *array) {
        // Tested before the station is added, so the fault points at the first one too many.
        if (read.size() == static_cast<size_t>(MOST_NETWORK_STATIONS))
            return faults.at(node.source(), "more than 100 stations: a network has 1 to 100");
        read.emplace_back();
        if (!read_station(faults, node, closed, &read.back())) return false;
        // The new station is compared with the earlier ones only, so the fault stands at the later
        // of the two and names the line of the first.
        for (size_t i = 0; i + 1 < read.size(); i++)
            if (read[i].station.name == read.back().station.name)
                return faults.at(read.back().where, "two stations are named " +
                                                        in_quotes(read.back().station.name) +
                                                        ": this one and the one on line " +
                                                        std::to_string(read[i].where.begin.line));
    }
    for (StationRead& r : read)
        if (!read_routes(faults, r, read, closed)) return false;
    // The stations are copied only after read_routes has filled their routes, and in file order,
    // as each route's index counts by that order.
    for (const StationRead& r : read) network.stations.push_back(r.station);
    if (!check_routes(faults, network, read)) return false;
    *result = std::move(network);
    return true;
}

// toml++'s refusal of a text in plain words where one fits.
std::string slip_in_words(std::string_view text, const toml::parse_error& failure) {
    const std::string_view said = failure.description();
    // This matches toml++'s own wording. Should that differ, nothing breaks: the slip falls
    // through to the general message below.
    if (said.find("cannot redefine existing") != std::string_view::npos) {
        // "... existing table 'NAME'" or "... key 'NAME'": the key given twice.
        const size_t open = said.find('\'');
        // Where no opening quote is found, close is npos as well, and the general message is used.
        const size_t close = open == std::string_view::npos ? open : said.find('\'', open + 1);
        if (close != std::string_view::npos)
            return in_quotes(said.substr(open + 1, close - open - 1)) + " is given twice";
    }
    const bool looks_like_toml = text.find('=') != std::string_view::npos;
    return std::string(looks_like_toml ? "this line does not read \"key = value\""
                                       : "this is not a Waitline network file") +
           " (the TOML reader says: " + printable(said) + ")";
}

}  // namespace

bool parse_network(std::string_view text, Network* network, DataSetProblem* problem) {
    // Only the view is moved on, not the caller's text. The mark must go before toml_text_problem,
    // which expects it removed.
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
        text.remove_prefix(BYTE_ORDER_MARK.size());
    DataSetProblem why;
    if (toml_text_problem(text, &why)) {
        // refused before toml++ sees it
    } else if (toml::parse_result parsed = toml::parse(text); !parsed) {
        // Only a text that is not valid TOML comes here; a valid one with wrong contents is
        // refused by read_network below.
        const toml::parse_error& failure = parsed.error();
        why = {static_cast<unsigned>(failure.source().begin.line),
               static_cast<unsigned>(failure.source().begin.column), slip_in_words(text, failure)};
    } else {
        Faults faults;
        // `parsed` lives until this branch ends, which keeps the tables that StationRead points to
        // valid throughout the call.
        if (read_network(faults, parsed.table(), text, network)) return true;
        why = faults.problem;
    }
    // Reached only on refusal, so a successful read leaves *problem untouched.
    if (problem) *problem = why;
    return false;
}

}  // namespace waitline
