// Distributions of times: reading DIST, its text, and the constants of its draw.
#include "maths/distribution.h"

#include <cmath>
#include <string_view>

#include "maths/number_text.h"

namespace waitline {

const char* const DISTRIBUTION_FORMS =
    "exponential, deterministic, erlang:K, gamma:CV, lognormal:CV, hyperexponential:CV or "
    "uniform:CV";

namespace {

// 1/sqrt(3): the largest CV of a uniform time that never goes below 0.
constexpr double UNIFORM_MOST_CV = 1 / portable_sqrt(3.0);

// A family, its name, and the words of the range of its K or CV.
struct FamilyRow {
    Family family;
    const char* name;
    const char* parameter;  // "K", "CV", or "" for none
    const char* range;      // after "a whole number " or "a number "
};
constexpr FamilyRow FAMILIES[] = {
    {Family::exponential, "exponential", "", ""},
    {Family::deterministic, "deterministic", "", ""},
    {Family::erlang, "erlang", "K", "from 1 to 1000"},
    {Family::gamma, "gamma", "CV", "above 0"},
    {Family::lognormal, "lognormal", "CV", "above 0"},
    {Family::hyperexponential, "hyperexponential", "CV", "of 1 or more"},
    {Family::uniform, "uniform", "CV", "above 0 and at most 1/sqrt(3) = 0.5773502692"},
};

const FamilyRow& family_row(Family f) {
    for (const FamilyRow& row : FAMILIES)
        if (row.family == f) return row;
    return FAMILIES[0];
}

bool cv_within(Family f, double cv) {
    switch (f) {
        case Family::gamma:
        case Family::lognormal: return cv > 0;
        case Family::hyperexponential: return cv >= 1;
        case Family::uniform: return cv > 0 && cv <= UNIFORM_MOST_CV;
        default: return false;
    }
}

}  // namespace

DistributionReading read_distribution(const std::string& text, const std::string& option) {
    DistributionReading reading;
    const size_t colon = text.find(':');
    const std::string_view name = std::string_view(text).substr(0, colon);
    const FamilyRow* row = nullptr;
    for (const FamilyRow& r : FAMILIES)
        if (name == r.name) row = &r;
    // a name with no parameter given one, or one with a parameter given none, is no form
    if (!row || (colon == std::string::npos) != !*row->parameter) {
        reading.refusal = option + " must be " + DISTRIBUTION_FORMS + ", not \"" + text + "\"";
        return reading;
    }
    Distribution& d = reading.distribution;
    d.family = row->family;
    if (d.family == Family::exponential || d.family == Family::deterministic) {
        d.cv = d.family == Family::exponential ? 1 : 0;
        reading.ok = true;
        return reading;
    }
    const std::string parameter = text.substr(colon + 1);
    const char* first = parameter.data();
    const char* last = first + parameter.size();
    double value = NAN;
    const auto [end, error] = number_from_chars(first, last, value);
    const bool number = error == std::errc() && end == last && std::isfinite(value);
    bool within;
    if (d.family == Family::erlang) {
        within = number && parameter.find_first_not_of("0123456789") == std::string::npos &&
                 value >= 1 && value <= MOST_ERLANG_PHASES;
        if (within) {
            d.phases = static_cast<int>(value);
            d.cv = 1 / std::sqrt(value);
        }
    } else {
        within = number && cv_within(d.family, value);
        d.cv = value;
    }
    if (!within) {
        reading.refusal = option + " " + row->name + ":" + row->parameter + " must have " +
                          row->parameter + " a " +
                          (d.family == Family::erlang ? "whole number " : "number ") + row->range +
                          ", not \"" + parameter + "\"";
        return reading;
    }
    reading.ok = true;
    return reading;
}

std::string drawn_refusal(const Distribution& d, const std::string& text,
                          const std::string& option) {
    if (d.family == Family::erlang || d.cv <= MOST_DRAWN_CV) return {};
    const FamilyRow& row = family_row(d.family);
    return option + " " + row.name + ":CV must have CV at most " + number_text(MOST_DRAWN_CV) +
           " where times are drawn, not \"" + text.substr(text.find(':') + 1) + "\"";
}

std::string distribution_text(const Distribution& d) {
    const FamilyRow& row = family_row(d.family);
    switch (d.family) {
        case Family::exponential:
        case Family::deterministic: return row.name;
        case Family::erlang: return std::string(row.name) + ":" + std::to_string(d.phases);
        default: return std::string(row.name) + ":" + number_text(d.cv);
    }
}

std::string kendall_letter(const Distribution& d) {
    switch (d.family) {
        case Family::exponential: return "M";
        case Family::deterministic: return "D";
        case Family::erlang: return "E" + std::to_string(d.phases);
        default: return "G";
    }
}

// The constants of each family's draw:
//   erlang            a: the mean of a phase
//   gamma             a: the scale (mean CV^2); the shape 1/CV^2 in gamma_
//   lognormal         a: the mean of the log, b: its standard deviation
//   hyperexponential  a: the first phase's chance p, b and c: the phases' means, mean/(2p) and
//                     mean/(2(1 - p)), with p = (1 + sqrt((CV^2 - 1)/(CV^2 + 1)))/2
//   uniform           a: the half width, mean CV sqrt(3)
TimeDraw::TimeDraw(const Distribution& d, double mean)
    : family_(d.family), phases_(d.phases), mean_(mean),
      gamma_(d.family == Family::erlang ? d.phases : 1 / (d.cv * d.cv)) {
    const double cv2 = d.cv * d.cv;
    switch (d.family) {
        case Family::exponential:
        case Family::deterministic: break;
        case Family::erlang: a_ = mean / d.phases; break;
        case Family::gamma: a_ = mean * cv2; break;
        case Family::lognormal: {
            const double variance = portable_log(1 + cv2);
            b_ = std::sqrt(variance);
            a_ = portable_log(mean) - variance / 2;
            break;
        }
        case Family::hyperexponential: {
            const double p = (1 + std::sqrt((cv2 - 1) / (cv2 + 1))) / 2;
            a_ = p;
            b_ = mean / (2 * p);
            c_ = mean / (2 * (1 - p));
            break;
        }
        case Family::uniform: a_ = mean * d.cv * std::sqrt(3.0); break;
    }
}

}  // namespace waitline
