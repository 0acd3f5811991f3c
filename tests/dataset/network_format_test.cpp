// The network file: the two examples of docs/ read as the networks they describe, and every
// refusal as a row of one table (the text, and the problem's line, column and words).
#include "dataset/network_format.h"

#include <gtest/gtest.h>

#include <string>

#include "support/files.h"

using namespace waitline;

namespace {

// Parses a text that must be valid and returns the network. It uses EXPECT because googletest's
// ASSERT macros return without a value and so do not compile in a function that returns one. After
// a failure the caller still gets a Network, which is why the tests on the example files assert
// the number of stations before they index them.
Network read_ok(const std::string& text) {
    Network network;
    DataSetProblem problem;
    EXPECT_TRUE(parse_network(text, &network, &problem)) << problem.what;
    return network;
}

TEST(NetworkFormat, ReadsTheExamples) {
    // The macro is a string literal that the compiler joins to the path, so the example is found
    // from any working directory.
    const Network clinic = read_ok(read_whole_file(WAITLINE_SOURCE_DIR "/docs/clinic.toml"));
    ASSERT_EQ(clinic.stations.size(), 3u);
    // A population of 0 stands for an open network: the file gives none, and customers come in
    // through arrivals.
    EXPECT_EQ(clinic.population, 0);
    const NetworkStation& triage = clinic.stations[0];
    EXPECT_EQ(triage.name, "triage");
    EXPECT_EQ(triage.servers, 1);
    EXPECT_EQ(triage.mu, 4);
    EXPECT_EQ(triage.arrivals, 2);
    ASSERT_EQ(triage.routes.size(), 2u);
    // A route holds the index of its station, not the name. Triage is the first station and
    // already leads to numbers 1 and 2, so names can be turned into indexes only once the later
    // tables are known.
    EXPECT_EQ(triage.routes[0].to, 1);
    EXPECT_EQ(triage.routes[0].probability, 0.6);
    EXPECT_EQ(triage.routes[1].to, 2);
    EXPECT_EQ(clinic.stations[1].servers, 2);
    // A route may lead back to an earlier station: a loop is allowed as long as customers can
    // still get out.
    EXPECT_EQ(clinic.stations[1].routes[0].to, 0);
    // A station without routes is where customers leave an open network.
    EXPECT_TRUE(clinic.stations[2].routes.empty());

    const Network terminals = read_ok(read_whole_file(WAITLINE_SOURCE_DIR "/docs/terminals.toml"));
    EXPECT_EQ(terminals.population, 20);
    ASSERT_EQ(terminals.stations.size(), 4u);
    EXPECT_TRUE(terminals.stations[0].delay);
    EXPECT_EQ(terminals.stations[1].routes.size(), 3u);
}

// The word before the colon picks the family and the number after it means something different for
// each: a count of phases for erlang, a coefficient of variation for lognormal. Station c gives no
// service and is exponential. Stations b and c need no arrivals of their own, since a sends
// customers to both.
TEST(NetworkFormat, ReadsTheDistributionOfServices) {
    const Network n = read_ok("[[station]]\nname = \"a\"\nmu = 1\narrivals = 0.5\n"
                              "service = \"erlang:3\"\nto = { b = 0.5, c = 0.5 }\n"
                              "[[station]]\nname = \"b\"\ndelay = true\nmu = 2\n"
                              "service = \"lognormal:2\"\n"
                              "[[station]]\nname = \"c\"\nmu = 2\n");
    EXPECT_EQ(n.stations[0].service.family, Family::erlang);
    EXPECT_EQ(n.stations[0].service.phases, 3);
    EXPECT_EQ(n.stations[1].service.family, Family::lognormal);
    EXPECT_EQ(n.stations[1].service.cv, 2);
    EXPECT_TRUE(is_exponential(n.stations[2].service));
}

TEST(NetworkFormat, RoutesAddingUpToOneWithinRoundingAreMadeExact) {
    // The network is closed, so whatever the probabilities of a station leave short of 1 would be
    // a chance of leaving it. The check below is exact for that reason: a tiny remainder is not
    // accepted as zero.
    const Network n = read_ok("population = 1\n"
                              "[[station]]\nname = \"a\"\nmu = 1\n"
                              "to = { a = 0.1, b = 0.2, c = 0.7 }\n"
                              "[[station]]\nname = \"b\"\nmu = 1\nto = { a = 1 }\n"
                              "[[station]]\nname = \"c\"\nmu = 1\nto = { a = 1 }\n");
    EXPECT_EQ(leaving_chance(n.stations[0]), 0);  // 0.1 + 0.2 + 0.7 is a hair above 1
}

// A station of the open network that passes an error through.
constexpr const char* TRIAGE = "[[station]]\nname = \"triage\"\nmu = 4\narrivals = 2\n";

// One file that must be refused and the problem expected. The text is a std::string because many
// rows are put together from pieces.
struct Refusal {
    std::string text;
    unsigned line, column;
    const char* what;
};

TEST(NetworkFormat, RefusesBadFiles) {
    const std::string station_101 = [] {
        std::string text;
        for (int i = 0; i <= 100; i++)
            text += "[[station]]\nname = \"s" + std::to_string(i) + "\"\nmu = 1\narrivals = 1\n";
        return text;
    }();
    const Refusal refusals[] = {
        {"", 1, 1, "no network in the file (it is empty): give each station a [[station]] table"},
        {"population = 3\n", 1, 1, "no station in the file: give each station a [[station]] table"},
        {"[station]\nname = \"a\"\n", 1, 1, "station must be [[station]] tables, one per station"},
        {"colour = 1\n", 1, 1,
         "unknown key \"colour\" (a network file holds [[station]] tables and, for a closed "
         "network, population)"},
        {std::string(TRIAGE) + "speed = 3\n", 5, 1,
         "unknown key \"speed\" in a station (its keys are name, servers, delay, mu, service, "
         "arrivals and to)"},
        {std::string(TRIAGE) + "service = \"normal\"\n", 5, 11,
         "service must be exponential, deterministic, erlang:K, gamma:CV, lognormal:CV, "
         "hyperexponential:CV or uniform:CV, not \"normal\""},
        {std::string(TRIAGE) + "service = \"erlang:2.5\"\n", 5, 11,
         "service erlang:K must have K a whole number from 1 to 1000, not \"2.5\""},
        {std::string(TRIAGE) + "service = \"uniform:0.9\"\n", 5, 11,
         "service uniform:CV must have CV a number above 0 and at most 1/sqrt(3) = 0.5773502692, "
         "not \"0.9\""},
        {std::string(TRIAGE) + "service = \"gamma:\\u001b[2J\"\n", 5, 11,
         "service gamma:CV must have CV a number above 0, not \"\\x1B[2J\""},
        {std::string(TRIAGE) + "service = \"lognormal:1e9\"\n", 5, 11,
         "service lognormal:CV must have CV at most 100 where times are drawn, not \"1e9\""},
        {std::string(TRIAGE) + "service = 3\n", 5, 11,
         "service must be a string in quotes, such as \"erlang:3\", not a whole number"},
        {std::string(TRIAGE) + "to = { doctor = 0.5 }\n", 5, 8, "to names no station \"doctor\""},
        {std::string(TRIAGE) + TRIAGE, 5, 1,
         "two stations are named \"triage\": this one and the one on line 1"},
        {std::string(TRIAGE) +
             "to = { triage = 0.7, x = 0.6 }\n[[station]]\nname = \"x\"\nmu = 1\n",
         5, 6, "the probabilities of to add up to 1.3, more than 1"},
        {std::string(TRIAGE) + "to = { triage = -0.2 }\n", 5, 17,
         "the probability of going to triage must be a number from 0 to 1, not -0.2"},
        {"[[station]]\nname = \"a\"\nmu = 1\narrivals = 1\nto = { a = 1 }\n", 1, 1,
         "nobody can leave the network: the probabilities of to add up to 1 at every station"},
        {std::string(TRIAGE) + "to = { loop = 1 }\n[[station]]\nname = \"loop\"\nmu = 1\n"
                               "to = { loop = 1 }\n[[station]]\nname = \"out\"\nmu = 1\n",
         1, 1, "customers who come to station triage can never leave the network"},
        {"[[station]]\nname = \"a\"\nmu = 1\n", 1, 1,
         "nobody can enter the network: give a station arrivals (an open network), or the file "
         "a population (a closed one)"},
        {"population = 2\n" + std::string(TRIAGE), 5, 12,
         "a closed network (one with a population) takes no arrivals from outside"},
        {"population = 2\n[[station]]\nname = \"a\"\nmu = 1\nto = { a = 0.5 }\n", 5, 6,
         "in a closed network every customer goes on to a station: the probabilities of to must "
         "add up to 1, not 0.5"},
        {"population = 2\n[[station]]\nname = \"a\"\nmu = 1\nto = { a = 1 }\n"
         "[[station]]\nname = \"b\"\nmu = 1\nto = { a = 1 }\n",
         6, 1, "station b cannot be reached from a, where the customers start"},
        {"population = 2\n[[station]]\nname = \"a\"\nmu = 1\nto = { b = 1 }\n"
         "[[station]]\nname = \"b\"\nmu = 1\nto = { b = 1 }\n",
         6, 1, "customers who come to station b can never get back to a"},
        {"population = 10001\n", 1, 14,
         "population must be a whole number from 1 to 10000, not 10001"},
        {"[[station]]\nname = \"a\"\nmu = 0\narrivals = 1\n", 3, 6,
         "mu must be a number from 0.000001 to 1000000, not 0"},
        {"[[station]]\nname = \"a\"\nmu = 1\narrivals = 2e6\n", 4, 12,
         "arrivals must be a number from 0.000001 to 1000000, not 2e+06"},
        {"[[station]]\nname = \"a\"\nmu = \"fast\"\n", 3, 6,
         "mu must be a number from 0.000001 to 1000000, not a string"},
        {"[[station]]\nname = \"a\"\nservers = 1001\nmu = 1\n", 3, 11,
         "servers must be a whole number from 1 to 1000, not 1001"},
        {"[[station]]\nname = \"a\"\nservers = 2\ndelay = true\nmu = 1\n", 4, 9,
         "a station has servers or delay = true (as many servers as customers), not both"},
        {"[[station]]\nmu = 1\n", 1, 1, "this station has no name"},
        {"[[station]]\nname = \"a\"\n", 1, 1,
         "this station has no mu (the service rate of a server)"},
        {"[[station]]\nname = \"a b\"\nmu = 1\n", 2, 8,
         "name must be 1 to 32 letters, digits, - or _, not \"a b\""},
        {"[[station]]\nname = \"network\"\nmu = 1\n", 2, 8,
         "the name \"network\" is kept for the whole network's rows: give the station another"},
        {station_101, 401, 1, "more than 100 stations: a network has 1 to 100"},
        {std::string(TRIAGE) + "mu = 5\n", 5, 6, "\"mu\" is given twice"},
        {"[[station]]\nname = \"caf\xC3\xA9\"\n", 2, 12,
         "only a comment may hold characters that are not ASCII"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.text);
        Network network;
        // A marker that no row uses as a population. Some rows give a valid population before
        // their mistake, so 99 surviving shows that the caller's network is filled only after
        // every check has passed.
        network.population = 99;
        DataSetProblem problem;
        EXPECT_FALSE(parse_network(r.text, &network, &problem));
        // The words are compared whole, not as a prefix, and hold neither file name nor place: the
        // parser returns line and column as separate fields. Changing the wording of a refusal
        // therefore means changing its row.
        EXPECT_EQ(problem.what, r.what);
        EXPECT_EQ(problem.line, r.line);
        EXPECT_EQ(problem.column, r.column);
        EXPECT_EQ(network.population, 99);  // untouched
    }
}

}  // namespace
