// The gamma draws.
#include "maths/random_draws.h"

namespace waitline {

using namespace ziggurat_detail;

GammaShape::GammaShape(double shape) {
    if (shape < 1) power = 1 / shape;
    // Shape 0.5 is drawn as 1.5, giving d = 7/6; for valid shapes d is at least 2/3, so the root
    // below is real.
    d = (shape < 1 ? shape + 1 : shape) - 1.0 / 3.0;
    c = 1.0 / std::sqrt(9.0 * d);
}

template <class Engine> double gamma_draw(Engine& engine, const GammaShape& shape) {
    const double d = shape.d, c = shape.c;
    for (;;) {
        double x, v;
        do {
            // Redrawn until v is positive, since the test below takes its logarithm.
            x = normal_draw(engine);
            v = 1.0 + c * x;
        } while (v <= 0);
        v = v * v * v;
        const double u = positive_uniform_draw(engine);
        const double xx = x * x;
        // The cheap polynomial bound accepts first and spares both logarithms; the exact test
        // settles the rest.
        if (u < 1.0 - 0.0331 * xx * xx ||
            portable_log(u) < 0.5 * xx + d * (1.0 - v + portable_log(v))) {
            if (shape.power == 0) return d * v;
            // u^(1/shape) as e^(-E/shape), E exponential: -ln u is exponential
            return d * v * portable_exp(-standard_exponential_draw(engine) * shape.power);
        }
    }
}

// The body is visible only here, so another engine type needs its own instantiation to link.
template double gamma_draw(LongRunEngine& engine, const GammaShape& shape);
template double gamma_draw(std::mt19937_64& engine, const GammaShape& shape);

}  // namespace waitline
