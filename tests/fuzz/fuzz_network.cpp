// The network file's reader under libFuzzer: each input is the text of a network file. It is
// either refused with a problem at a line and column within the text, in a sentence with no
// control character, and the network given left as it was; or read, and then it is a network
// the figures and a long run take: 1 to 100 stations of unique names, routes to stations of
// the network whose chances are each within 0 and 1 and add up to at most 1 (exactly 1 in a
// closed network), rates within their range, and figures that are numbers or NaN (never a
// crash). Anything else (and any sanitizer report) is a finding. Run it as
//   build-fuzz/fuzz_network -dict=tests/fuzz/network.dict NEW_CORPUS tests/fuzz/network_corpus
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dataset/network_format.h"
#include "longrun/network_run.h"
#include "queueing/network.h"

using namespace waitline;

namespace {

[[noreturn]] void finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz_network: %s\n%s\n", what, detail.c_str());
    std::abort();
}

unsigned lines_of(std::string_view text) {
    unsigned lines = 1;
    for (char c : text) lines += c == '\n';
    return lines;
}

void check_network(const Network& n, const std::string& text) {
    const int count = static_cast<int>(n.stations.size());
    if (count < 1 || count > MOST_NETWORK_STATIONS)
        finding("a network of no station, or too many", text);
    if (n.population < 0 || n.population > MOST_NETWORK_POPULATION)
        finding("a population out of range", text);
    for (int i = 0; i < count; i++) {
        const NetworkStation& s = n.stations[i];
        for (int j = 0; j < i; j++)
            if (n.stations[j].name == s.name) finding("two stations of one name", text);
        if (s.name.empty() || s.name.size() > 32 || s.name == WHOLE_NETWORK)
            finding("a station's name out of its bounds", text);
        if (!s.delay && (s.servers < 1 || s.servers > MOST_NETWORK_SERVERS))
            finding("servers out of range", text);
        if (!(s.mu >= LEAST_NETWORK_RATE && s.mu <= MOST_NETWORK_RATE))
            finding("mu out of range", text);
        if (s.arrivals != 0 &&
            !(s.arrivals >= LEAST_NETWORK_RATE && s.arrivals <= MOST_NETWORK_RATE))
            finding("arrivals out of range", text);
        if (n.population > 0 && s.arrivals != 0) finding("arrivals in a closed network", text);
        double sum = 0;
        for (const NetworkRoute& r : s.routes) {
            if (r.to < 0 || r.to >= count) finding("a route to no station", text);
            if (!(r.probability >= 0 && r.probability <= 1))
                finding("a chance out of [0, 1]", text);
            sum += r.probability;
        }
        if (sum > 1 + 1e-9) finding("chances adding up to more than 1", text);
        if (n.population > 0 && std::fabs(sum - 1) > 1e-9)
            finding("a closed network's chances not adding up to 1", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Network network;
    network.population = 77;  // a refusal must leave it so
    DataSetProblem problem;
    if (!parse_network(text, &network, &problem)) {
        if (network.population != 77 || !network.stations.empty())
            finding("a refused file changed the network", problem.what);
        if (problem.line < 1 || problem.line > lines_of(text) || problem.column < 1)
            finding("a problem placed outside the text", problem.what);
        if (problem.what.empty()) finding("a problem without words", text);
        for (unsigned char c : problem.what)
            if (c < 0x20 || c == 0x7F) finding("a control character in a problem", problem.what);
        return 0;
    }
    check_network(network, text);
    const NetworkFigures figures = network_figures(network);
    for (const NetworkRow& row : network_rows(network))
        if (std::isinf(network_figure(figures, row)) && figures.steady)
            finding("an infinite figure of a steady network", text);
    // A short run, of networks that a short run finishes quickly: a steady state of at most
    // 1000 present at a station, and no route so unlikely that its customers hardly move.
    bool quick = figures.steady && network.population <= 200;
    for (size_t i = 0; i < network.stations.size(); i++) {
        quick = quick && figures.stations[i].Ls <= 1000;
        for (const NetworkRoute& r : network.stations[i].routes)
            quick = quick && r.probability >= 0.01;
        const double leaving = leaving_chance(network.stations[i]);
        quick = quick && (leaving == 0 || leaving >= 0.01);
    }
    if (quick) {
        NetworkRunRequest run;
        run.network = network;
        run.customers = 50;
        run.warm_up = 5;
        run.replications = 2;
        NetworkReplication replication(run, 0);
        replication.advance(run.customers + run.warm_up);
        if (!replication.done()) finding("a run that does not finish", text);
        for (double v : replication.result())
            if (std::isinf(v)) finding("an infinite simulated figure", text);
    }
    return 0;
}
