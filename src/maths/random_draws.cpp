// The rare paths of the long runs' draws, and the gamma draw.
#include "maths/random_draws.h"

namespace waitline {

using namespace ziggurat_detail;

double exponential_draw_rest(LongRunEngine& engine, unsigned layer, double x) {
    const Ziggurat& z = EXPONENTIAL;
    // the exponential forgets: its tail beyond r is r plus another draw
    if (layer == 0) return EXPONENTIAL_R + standard_exponential_draw(engine);
    const double y = z.y[layer] + (z.y[layer + 1] - z.y[layer]) * uniform_draw(engine);
    if (y < exponential_density(x)) return x;
    return standard_exponential_draw(engine);
}

// The magnitude of a normal number; beyond r by Marsaglia's tail method (1964).
double normal_draw_rest(LongRunEngine& engine, unsigned layer, double x) {
    const Ziggurat& z = NORMAL;
    for (;;) {
        if (layer == 0) {
            double a, b;
            do {
                a = -portable_log(positive_uniform_draw(engine)) / NORMAL_R;
                b = -portable_log(positive_uniform_draw(engine));
            } while (b + b < a * a);
            return NORMAL_R + a;
        }
        const double y = z.y[layer] + (z.y[layer + 1] - z.y[layer]) * uniform_draw(engine);
        if (y < normal_density(x)) return x;
        const uint64_t bits = engine();
        layer = static_cast<unsigned>(bits & 0xFF);
        x = static_cast<double>(static_cast<int64_t>(bits >> 11)) * z.scaled[layer];
        if (x < z.x[layer + 1]) return x;
    }
}

double gamma_draw(LongRunEngine& engine, double shape) {
    if (shape < 1) {
        const double g = gamma_draw(engine, shape + 1);
        return g * portable_exp(portable_log(positive_uniform_draw(engine)) / shape);
    }
    const double d = shape - 1.0 / 3.0;
    const double c = 1.0 / std::sqrt(9.0 * d);
    for (;;) {
        double x, v;
        do {
            x = normal_draw(engine);
            v = 1.0 + c * x;
        } while (v <= 0);
        v = v * v * v;
        const double u = positive_uniform_draw(engine);
        const double xx = x * x;
        if (u < 1.0 - 0.0331 * xx * xx) return d * v;
        if (portable_log(u) < 0.5 * xx + d * (1.0 - v + portable_log(v))) return d * v;
    }
}

}  // namespace waitline
