// The distributions of times between arrivals and of durations, as the command line and the page
// name them (DIST): the name read from its text with its refusal, its coefficient of variation,
// and draws from the long runs' generator with a given mean. Pure; no shared state.
//   exponential          the default                          CV 1
//   deterministic        every value the mean                 CV 0
//   erlang:K             K exponential phases, K 1 to 1000    CV 1/sqrt(K)
//   gamma:CV             gamma with that CV                   CV > 0
//   lognormal:CV         lognormal with that CV               CV > 0
//   hyperexponential:CV  two exponential phases, balanced     CV >= 1
//                        means (each phase's chance over its
//                        rate the same)
//   uniform:CV           uniform about the mean               0 < CV <= 1/sqrt(3)
#pragma once

#include <string>

#include "maths/random_draws.h"

namespace waitline {

enum class Family {
    exponential,
    deterministic,
    erlang,
    gamma,
    lognormal,
    hyperexponential,
    uniform
};

struct Distribution {
    Family family = Family::exponential;
    double cv = 1;   // the coefficient of variation: as given, or the family's own
    int phases = 1;  // erlang's K
};

constexpr int MOST_ERLANG_PHASES = 1000;
// "exponential, deterministic, erlang:K, gamma:CV, lognormal:CV, hyperexponential:CV or
// uniform:CV": the forms, for refusals and help.
extern const char* const DISTRIBUTION_FORMS;

// Reads DIST. A refusal names `option` ("--service") first: an unknown name lists all seven
// forms; a K or CV out of its range, no number, nan or inf names the family and its range.
struct DistributionReading {
    bool ok = false;
    Distribution distribution;
    std::string refusal;  // when not ok
};
DistributionReading read_distribution(const std::string& text, const std::string& option);

// The largest CV that a form drawing times takes. Beyond it the mean rests on draws too rare
// for any run to meet: at CV 10^4 a gamma time is below 10^-24 in all but one draw in two
// million, and a hyperexponential's slow phase comes once in 2 * 10^8 draws, so a run shows a
// figure far from the truth with a narrow interval about it. The formulas take any CV.
constexpr double MOST_DRAWN_CV = 100;
// "" when `d`, read from `text`, can be drawn; else the refusal, naming `option` first as
// read_distribution does.
std::string drawn_refusal(const Distribution& d, const std::string& text,
                          const std::string& option);

// The text that reads back as it ("erlang:3", "gamma:0.5", "exponential").
std::string distribution_text(const Distribution& d);
// Its letter in a queue's name: M, D, E3, or G.
std::string kendall_letter(const Distribution& d);

inline bool is_exponential(const Distribution& d) { return d.family == Family::exponential; }
inline double squared_cv(const Distribution& d) { return d.cv * d.cv; }

// Erlang times of up to this many phases are the sum of their phases; more, one gamma draw of
// shape K (the same distribution, in less time).
constexpr int MOST_SUMMED_PHASES = 2;

// A distribution with its mean, ready to draw from. The same draws on every machine.
// draw<F>() is the draw of family F alone, for loops made for one family.
class TimeDraw {
  public:
    TimeDraw(const Distribution& d, double mean);
    Family family() const { return family_; }
    template <class Engine> double operator()(Engine& engine) const;
    template <Family F, class Engine> double draw(Engine& engine) const;

  private:
    Family family_;
    int phases_;
    double mean_;
    double a_ = 0, b_ = 0, c_ = 0;  // as the constructor says for each family
    GammaShape gamma_;              // gamma's, and erlang's of many phases
};

template <Family F, class Engine> double TimeDraw::draw(Engine& engine) const {
    if constexpr (F == Family::exponential) return exponential_draw(engine, mean_);
    if constexpr (F == Family::deterministic) return mean_;
    if constexpr (F == Family::erlang) {
        if (phases_ > MOST_SUMMED_PHASES) return a_ * gamma_draw(engine, gamma_);
        double sum = 0;
        for (int k = 0; k < phases_; k++) sum += standard_exponential_draw(engine);
        return a_ * sum;
    }
    if constexpr (F == Family::gamma) return a_ * gamma_draw(engine, gamma_);
    if constexpr (F == Family::lognormal) return portable_exp(a_ + b_ * normal_draw(engine));
    if constexpr (F == Family::hyperexponential)
        return exponential_draw(engine, uniform_draw(engine) < a_ ? b_ : c_);
    if constexpr (F == Family::uniform) return mean_ + a_ * (2 * uniform_draw(engine) - 1);
}

template <class Engine> double TimeDraw::operator()(Engine& engine) const {
    switch (family_) {
        case Family::exponential: return draw<Family::exponential>(engine);
        case Family::deterministic: return draw<Family::deterministic>(engine);
        case Family::erlang: return draw<Family::erlang>(engine);
        case Family::gamma: return draw<Family::gamma>(engine);
        case Family::lognormal: return draw<Family::lognormal>(engine);
        case Family::hyperexponential: return draw<Family::hyperexponential>(engine);
        case Family::uniform: return draw<Family::uniform>(engine);
    }
    return mean_;
}

}  // namespace waitline
