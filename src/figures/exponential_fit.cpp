// The chi-square test of exponentiality and the series of a run it is applied to.
#include "figures/exponential_fit.h"
#include "maths/number_text.h"

#include <algorithm>
#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>
#include <cstdio>

namespace waitline {

namespace {

// The column order here must match the order in which fit_table joins its CSV row. The verdict
// texts contain no comma, so that last field needs no quoting.
constexpr const char* FIT_CSV_HEADER =
    "series,n,classes,rate,chi_square,df,critical_5,p_value,verdict\n";

const char* verdict(const ExponentialFit& fit) {
    // The missing rate is looked at before the count: three zeros give ALL_ZERO_VERDICT, while an
    // empty series gives "too few values".
    if (!fit.tested) return fit.n > 0 && !fit.rate_known ? ALL_ZERO_VERDICT : "too few values";
    return fit.reject ? "reject" : "do not reject";
}

// The class of a value: the first whose upper boundary it does not pass.
int class_of(double value, int classes, double rate) {
    // The boundaries rise with j, so the first one not passed settles the class. With 3 classes at
    // rate 0.1 they are about 4.05 and 10.99: a value of 5 passes the first but not the second and
    // gets index 1. The loop stops before j = classes, where the logarithm of 0 would be taken.
    for (int j = 1; j < classes; j++)
        if (value <= -std::log(1.0 - double(j) / classes) / rate) return j - 1;
    return classes - 1;
}

// The durations served at one station or server.
std::vector<double> durations_at(const Timetable& timetable, int place) {
    std::vector<double> values;
    for (const Visit& v : timetable.visits)
        if (v.place == place) values.push_back(v.end - v.begin);
    return values;
}

}  // namespace

ExponentialFit exponential_fit(const std::vector<double>& values) {
    ExponentialFit fit;
    fit.n = static_cast<int>(values.size());
    double sum = 0;
    for (double v : values) sum += v;
    fit.rate_known = sum > 0;
    if (fit.rate_known) fit.rate = fit.n / sum;
    // A series that stops here keeps its rate if it has one, so a table can still show it; the
    // statistic's fields stay at their defaults.
    if (fit.n < FIT_LEAST_VALUES || !fit.rate_known) return fit;

    fit.tested = true;
    // Whole-number division leaves the remainder to raise the expected count: 17 values make 3
    // classes of about 5.67 each, never below 5.
    fit.classes = fit.n / FIT_VALUES_PER_CLASS;
    fit.observed.assign(fit.classes, 0);
    for (double v : values) fit.observed[class_of(v, fit.classes, fit.rate)]++;
    const double expected = double(fit.n) / fit.classes;
    for (int o : fit.observed) fit.chi_square += (o - expected) * (o - expected) / expected;
    // One degree goes to the fixed total and one to the rate estimated from the same values. At
    // least 15 values mean at least 3 classes, so df is 1 or more, as the distribution requires.
    fit.df = fit.classes - 2;
    const boost::math::chi_squared_distribution<double> chi_squared(fit.df);
    fit.critical_5 = boost::math::quantile(chi_squared, 1.0 - FIT_LEVEL);
    // The complement computes the upper tail directly; 1 - cdf would lose the digits of a very
    // small p-value.
    fit.p_value = boost::math::cdf(boost::math::complement(chi_squared, fit.chi_square));
    fit.reject = fit.chi_square > fit.critical_5;
    return fit;
}

std::string whole_tick_caveat(const ExponentialFit& fit) {
    // The test of `tested` must come first: an untested fit may have a rate of 0.
    if (!fit.tested || !(1 / fit.rate < WHOLE_TICK_LEAST_MEAN)) return {};
    return "the values are whole ticks with a mean of " + printed("%.3g", 1 / fit.rate) +
           ": a continuous test rejects rounded data more often than 5 %; read the verdict with "
           "care";
}

std::vector<NamedValues> fit_series_of_run(const Timetable& timetable) {
    std::vector<int> arrivals;
    for (const Visit& v : timetable.visits)
        if (first_visit(timetable, v)) arrivals.push_back(v.arrival);
    // Sorting keeps the gaps from being negative whatever the order of the visits: arrivals 7, 0,
    // 3 give gaps 3 and 4.
    std::sort(arrivals.begin(), arrivals.end());
    NamedValues gaps{"gaps", {}};
    for (size_t i = 1; i < arrivals.size(); i++)
        gaps.values.push_back(arrivals[i] - arrivals[i - 1]);

    std::vector<NamedValues> series{gaps};
    const ModelComputation& model = model_computation(timetable.model);
    // Places count from 1, as Visit::place does.
    for (int s = 1; s <= places_of(model); s++)
        series.push_back({model.place_name + std::to_string(s), durations_at(timetable, s)});
    return series;
}

std::string fit_table(const Timetable& timetable, bool csv) {
    std::string text;
    if (csv) {
        text = FIT_CSV_HEADER;
    } else {
        text = "Chi-square tests of an exponential distribution: k = n / 5 classes of equal\n"
               "probability at the rate n / (sum of the values), df = k - 2, at the 5 % level.\n\n";
        char head[160];
        std::snprintf(head, sizeof head, "%-9s %4s %7s %10s %11s %3s %11s %11s  %s\n", "series",
                      "n", "classes", "rate", "chi-square", "df", "critical 5%", "p-value",
                      "verdict");
        text += head;
    }
    for (const NamedValues& series : fit_series_of_run(timetable)) {
        const ExponentialFit fit = exponential_fit(series.values);
        // the table to six places; the CSV to the 17 significant digits that give the double back
        const char* fixed = csv ? "%.17g" : "%.6f";
        const std::string rate = fit.rate_known ? printed(fixed, fit.rate) : "";
        std::string classes, chi, df, critical, p;
        // The texts stay empty for an untested series, so the default zeros don't pass for
        // results.
        if (fit.tested) {
            classes = std::to_string(fit.classes);
            chi = printed(fixed, fit.chi_square);
            df = std::to_string(fit.df);
            critical = printed(fixed, fit.critical_5);
            // Significant digits keep a small p-value readable in the table, where six decimals
            // would show 1e-9 as 0.000000.
            p = printed(csv ? "%.17g" : "%.6g", fit.p_value);
        }
        if (csv) {
            text += series.name + "," + std::to_string(fit.n) + "," + classes + "," + rate + "," +
                    chi + "," + df + "," + critical + "," + p + "," + verdict(fit) + "\n";
            continue;
        }
        char row[256];
        std::snprintf(row, sizeof row, "%-9s %4d %7s %10s %11s %3s %11s %11s  %s\n",
                      series.name.c_str(), fit.n, classes.c_str(), rate.c_str(), chi.c_str(),
                      df.c_str(), critical.c_str(), p.c_str(), verdict(fit));
        text += row;
        if (const std::string caveat = whole_tick_caveat(fit); !caveat.empty())
            text += "  " + caveat + "\n";
    }
    if (!csv)
        text += "\nrate per time unit; a series needs 15 values or more, with a sum above 0.\n";
    return text;
}

}  // namespace waitline
