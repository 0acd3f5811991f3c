// The measured figures of a run: sums over its visits, divided by the customers or by T.
#include "figures/run_figures.h"
#include "maths/number_text.h"

#include <algorithm>
#include <cstdio>

namespace waitline {

namespace {

// The sums of a set of visits (a station, a server, the line or the whole system).
struct Totals {
    long long customers = 0;
    long long waits = 0;     // sum of (begin - arrival)
    long long sojourns = 0;  // sum of (release - arrival)
    long long waited = 0;    // customers whose service began after their arrival
    long long service = 0;   // sum of (end - begin)
};

void add_visit(Totals& totals, const Visit& v) {
    totals.customers++;
    totals.waits += v.begin - v.arrival;
    totals.sojourns += v.end - v.arrival;
    if (v.begin > v.arrival) totals.waited++;
    totals.service += v.end - v.begin;
}

// The visits at `place` (0: all of them).
Totals totals_at(const Timetable& timetable, int place) {
    Totals totals;
    for (const Visit& v : timetable.visits)
        if (place == 0 || v.place == place) add_visit(totals, v);
    return totals;
}

// The whole series system: a customer's waits at both stations, and its time from its arrival
// at station 1 to its release from station 2.
Totals series_system_totals(const Timetable& timetable) {
    Totals totals;
    for (const Visit& v : timetable.visits) {
        totals.waits += v.begin - v.arrival;
        if (v.place == 1) {
            totals.customers++;
            totals.sojourns -= v.arrival;
        } else {
            totals.sojourns += v.end;
        }
    }
    return totals;
}

// Where the figures of one set of visits are measured: the suffix of their names and the
// heading of their group.
struct Scope {
    std::string suffix;  // "", "1", "2"
    std::string heading;
};

RunMeasure per_customer(const std::string& name, long long sum, long long customers,
                        const char* unit, const std::string& meaning, const Scope& s) {
    const bool defined = customers > 0;
    return {name + s.suffix, defined,  defined ? double(sum) / double(customers) : 0.0, unit,
            meaning,         s.heading};
}
RunMeasure per_time(const std::string& name, long long sum, int length, const char* unit,
                    const std::string& meaning, const Scope& s) {
    const bool defined = length > 0;
    return {name + s.suffix, defined,  defined ? double(sum) / double(length) : 0.0, unit,
            meaning,         s.heading};
}

// Wq, Ws, Lq and Ls of a set of visits.
void add_means(std::vector<RunMeasure>& out, const Totals& t, int length, const Scope& s) {
    out.push_back(per_customer("Wq", t.waits, t.customers, "time units", "mean wait", s));
    out.push_back(per_customer("Ws", t.sojourns, t.customers, "time units", "mean stay", s));
    out.push_back(
        per_time("Lq", t.waits, length, "customers", "mean number waiting: sum of waits / T", s));
    out.push_back(per_time("Ls", t.sojourns, length, "customers",
                           "mean number present: sum of stays / T", s));
}

void add_waited(std::vector<RunMeasure>& out, const Totals& t, const Scope& s) {
    out.push_back(
        per_customer("waited", t.waited, t.customers, "share", "share of customers who waited", s));
}

void add_busy(std::vector<RunMeasure>& out, const Totals& t, int length, const std::string& who,
              const Scope& s) {
    out.push_back(per_time("busy", t.service, length, "share",
                           "share of T " + who + " was busy: service / T", s));
}

// The value to six decimals for the table, or (`csv`) to the 17 significant digits that give
// the double back.
std::string value_text(const RunMeasure& m, bool csv = false) {
    if (!m.defined) return "";
    return printed(csv ? "%.17g" : "%.6f", m.value);
}

}  // namespace

int run_length(const Timetable& timetable) {
    int last = 0;
    bool any = false;
    for (const Visit& v : timetable.visits) {
        last = any ? std::max(last, v.end) : v.end;
        any = true;
    }
    return last;
}

bool first_visit(const Timetable& timetable, const Visit& v) {
    return v.place == 1 || model_computation(timetable.model).stations == 1;
}

std::vector<RunMeasure> run_figures(const Timetable& timetable) {
    const int length = run_length(timetable);
    std::vector<RunMeasure> out;
    switch (timetable.model) {
        case Model::single: {
            const Totals station = totals_at(timetable, 1);
            const Scope scope{"", "The station"};
            add_means(out, station, length, scope);
            add_waited(out, station, scope);
            add_busy(out, station, length, "the server", scope);
            break;
        }
        case Model::series:
            for (int s = 1; s <= 2; s++) {
                const Totals station = totals_at(timetable, s);
                const Scope scope{std::to_string(s), "Station " + std::to_string(s)};
                add_means(out, station, length, scope);
                add_waited(out, station, scope);
                add_busy(out, station, length, "the station", scope);
            }
            add_means(out, series_system_totals(timetable), length,
                      {"", "The whole system (waits at both stations)"});
            break;
        case Model::parallel: {
            const Totals line = totals_at(timetable, 0);
            add_means(out, line, length, {"", "The line"});
            add_waited(out, line, {"", "The line"});
            for (int s = 1; s <= 2; s++)
                add_busy(out, totals_at(timetable, s), length, "server " + std::to_string(s),
                         {std::to_string(s), "The servers"});
            break;
        }
    }
    return out;
}

std::string figures_table(const Timetable& timetable, bool csv) {
    const std::vector<RunMeasure> measures = run_figures(timetable);
    std::string text;
    if (csv) {
        text = "measure,value\n";
        for (const RunMeasure& m : measures) text += m.name + "," + value_text(m, true) + "\n";
        return text;
    }
    int customers = 0;
    for (const Visit& v : timetable.visits)
        if (first_visit(timetable, v)) customers++;
    const int length = run_length(timetable);
    text = "Measured figures of the run: model " + std::to_string(model_number(timetable.model)) +
           ", " + model_computation(timetable.model).name + ", " + std::to_string(customers) +
           " customers.\n";
    text += "T, the run's length, is its last release: " + std::to_string(length) + " time units" +
            (length > 0 ? "" : " (the figures over T have no value)") + ".\n";
    text += "A wait lasts from arrival to service, a stay from arrival to release.\n";
    std::string scope;
    for (const RunMeasure& m : measures) {
        if (m.scope != scope) {
            scope = m.scope;
            text += "\n" + scope + "\n";
        }
        char row[256];
        std::snprintf(row, sizeof row, "  %-7s %10s  %-10s  %s\n", m.name.c_str(),
                      m.defined ? value_text(m).c_str() : "-", m.unit.c_str(), m.meaning.c_str());
        text += row;
    }
    return text;
}

}  // namespace waitline
