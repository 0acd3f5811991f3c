// Random numbers that are the same on every machine and in every build, for two users.
//
// The exercise generator: std::mt19937_64 (whose output the C++ standard fixes), uniform numbers
// from its top 53 bits and exponential ones by the inverse transform. These stay as they are,
// so that a seed makes the same exercise file for ever.
//
// The long runs: LongRunEngine, xoshiro256++ (Blackman and Vigna), each stream seeded from
// (seed, stream) through splitmix64. Its draws, the same bits natively and in the web edition
// (IEEE arithmetic and maths/portable_maths.h only, tables made at compile time):
//   LongRunEngine engine = long_run_engine(seed, r);  // replication r's own stream
//   uniform_draw(engine)            in [0, 1), the top 53 bits of one output
//   exponential_draw(engine, mean)  a 256-layer ziggurat (Marsaglia and Tsang's layout)
//   normal_draw(engine)             standard normal, a 256-layer ziggurat
//   gamma_draw(engine, shape)       scale 1, Marsaglia and Tsang's method (a GammaShape
//                                   in place of the shape: its constants worked out once)
// Each draw takes any engine of 64-bit outputs (the generator's other distributions use them on
// std::mt19937_64). Inline, for the inner loops of long runs; no shared state.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <random>

#include "maths/portable_maths.h"

namespace waitline {

// A seed drawn from the machine's random device, for a run whose seed the user did not give.
inline uint64_t drawn_seed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// ---- the exercise generator's draws ----------------------------------------------------------

// A uniform number in [0, 1) from any engine of 64-bit outputs (the generator's and the long
// runs'): the top 53 bits of one output times 2^-53.
template <class Engine> double uniform_draw(Engine& engine) {
    return static_cast<double>(engine() >> 11) * 0x1p-53;
}

// The generator's exponential number with this mean, by the inverse transform: -mean ln(1 - u).
// (The one draw for std::mt19937_64 of its own; its other draws are the long runs' below.)
inline double exponential_draw(std::mt19937_64& engine, double mean) {
    return -mean * std::log1p(-uniform_draw(engine));
}

// The seed of stream `index` of a family of streams drawn from one seed: output index + 1 of
// the splitmix64 generator started at `seed`, so streams of nearby seeds and indexes differ.
constexpr uint64_t stream_seed(uint64_t seed, uint64_t index) {
    uint64_t z = seed + (index + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// ---- the long runs' generator ----------------------------------------------------------------

// xoshiro256++: 256 bits of state, period 2^256 - 1, every bit of its output good.
class Xoshiro256PlusPlus {
  public:
    using result_type = uint64_t;
    // The state as given; it must not be all zero.
    explicit constexpr Xoshiro256PlusPlus(const std::array<uint64_t, 4>& state) : s_(state) {}
    static constexpr uint64_t min() { return 0; }
    static constexpr uint64_t max() { return UINT64_MAX; }
    constexpr uint64_t operator()() {
        const uint64_t result = rotl(s_[0] + s_[3], 23) + s_[0];
        const uint64_t t = s_[1] << 17;
        s_[2] ^= s_[0];
        s_[3] ^= s_[1];
        s_[1] ^= s_[2];
        s_[0] ^= s_[3];
        s_[2] ^= t;
        s_[3] = rotl(s_[3], 45);
        return result;
    }

  private:
    static constexpr uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::array<uint64_t, 4> s_;
};

// The one generator of every long-run engine.
using LongRunEngine = Xoshiro256PlusPlus;

// Stream `stream` of `seed`: its state is outputs 1 to 4 of splitmix64 started at
// stream_seed(seed, stream) (four distinct outputs of a bijection, so never all zero).
constexpr LongRunEngine long_run_engine(uint64_t seed, uint64_t stream) {
    const uint64_t start = stream_seed(seed, stream);
    return LongRunEngine({stream_seed(start, 0), stream_seed(start, 1), stream_seed(start, 2),
                          stream_seed(start, 3)});
}

// In (0, 1], for logarithms.
template <class Engine> double positive_uniform_draw(Engine& engine) {
    return static_cast<double>((engine() >> 11) + 1) * 0x1p-53;
}

namespace ziggurat_detail {

constexpr int LAYERS = 256;

// A ziggurat of 256 layers of equal area `area` under a decreasing density f on [0, inf):
// x[0] = area / f(r) is the base's width (a rectangle r by f(r) and the tail beyond r),
// x[1] = r, then x[i + 1] = f^-1(f(x[i]) + area / x[i]) up to x[256] = 0; y[i] = f(x[i]).
// `scaled` is x times 2^-53, for a 53-bit whole number.
struct Ziggurat {
    std::array<double, LAYERS + 1> x{}, y{}, scaled{};
};

// r and the area, solved to 40 digits so that x[256] comes out 0: the exponential's r is
// 7.697117470131049714..., the normal's 3.654152885361008771... (the normal's f: e^(-x^2/2)).
constexpr double EXPONENTIAL_R = 7.697117470131049714;
constexpr double EXPONENTIAL_AREA = 0.003949659822581557220;
constexpr double NORMAL_R = 3.654152885361008772;
constexpr double NORMAL_AREA = 0.004928673233974655347;

template <class F, class Inverse>
constexpr Ziggurat make_ziggurat(double r, double area, F f, Inverse inverse) {
    Ziggurat z;
    z.x[0] = area / f(r);
    z.x[1] = r;
    for (int i = 1; i < LAYERS - 1; i++) z.x[i + 1] = inverse(f(z.x[i]) + area / z.x[i]);
    z.x[LAYERS] = 0;
    for (int i = 0; i <= LAYERS; i++) {
        z.y[i] = i == LAYERS ? 1.0 : f(z.x[i]);
        z.scaled[i] = z.x[i] * 0x1p-53;
    }
    return z;
}

constexpr double exponential_density(double x) { return portable_exp(-x); }
constexpr double normal_density(double x) { return portable_exp(-0.5 * x * x); }

inline constexpr Ziggurat EXPONENTIAL =
    make_ziggurat(EXPONENTIAL_R, EXPONENTIAL_AREA, exponential_density,
                  [](double y) { return -portable_log(y); });
inline constexpr Ziggurat NORMAL =
    make_ziggurat(NORMAL_R, NORMAL_AREA, normal_density,
                  [](double y) { return portable_sqrt(-2.0 * portable_log(y)); });

}  // namespace ziggurat_detail

// The normal's tail beyond r, by Marsaglia's method (1964).
template <class Engine> double normal_tail_draw(Engine& engine) {
    using namespace ziggurat_detail;
    double a, b;
    do {
        a = -portable_log(positive_uniform_draw(engine)) / NORMAL_R;
        b = -portable_log(positive_uniform_draw(engine));
    } while (b + b < a * a);
    return NORMAL_R + a;
}

namespace ziggurat_detail {

// Runs `rare(engine)` on a copy of a small engine and takes the copy's state back: the caller's
// engine is then never seen through a pointer, so that a loop keeps its state in registers
// while the rare path, out of line, works on memory. A large engine is passed as it is.
template <class Engine, class Rare> double on_copy(Engine& engine, Rare rare) {
    if constexpr (sizeof(Engine) <= 64) {
        Engine copy = engine;
        const double drawn = rare(copy);
        engine = copy;
        return drawn;
    } else {
        return rare(engine);
    }
}

// The rest of an exponential draw whose first output, `bits`, fell outside the layers'
// rectangles: in the layer's wedge it is tested against the density; beyond r, the tail is r
// plus another draw (the exponential forgets).
template <class Engine>
[[gnu::noinline]] double exponential_edge_draw(Engine& engine, uint64_t bits) {
    const Ziggurat& z = EXPONENTIAL;
    double offset = 0;
    for (;;) {
        const unsigned i = static_cast<unsigned>(bits & 0xFF);
        const double x = static_cast<double>(static_cast<int64_t>(bits >> 11)) * z.scaled[i];
        if (x < z.x[i + 1]) return offset + x;
        if (i == 0)
            offset += EXPONENTIAL_R;
        else if (z.y[i] + (z.y[i + 1] - z.y[i]) * uniform_draw(engine) < exponential_density(x))
            return offset + x;
        bits = engine();
    }
}

}  // namespace ziggurat_detail

// An exponential number of mean 1. One output picks a layer (its low 8 bits) and a point across
// it (its top 53); the point is taken at once when it lies under the layer above (98 % of
// draws), inline; the other draws go on out of line (exponential_edge_draw), on a copy of the
// engine, so that the generator's state stays in registers in the callers' loops, natively and
// in the web edition alike.
template <class Engine>
[[gnu::always_inline]] inline double standard_exponential_draw(Engine& engine) {
    using namespace ziggurat_detail;
    const Ziggurat& z = EXPONENTIAL;
    const uint64_t bits = engine();
    const unsigned i = static_cast<unsigned>(bits & 0xFF);
    const double x = static_cast<double>(static_cast<int64_t>(bits >> 11)) * z.scaled[i];
    if (x < z.x[i + 1]) [[likely]]
        return x;
    return on_copy(engine, [bits](Engine& copy) { return exponential_edge_draw(copy, bits); });
}

template <class Engine>
[[gnu::always_inline]] inline double exponential_draw(Engine& engine, double mean) {
    return mean * standard_exponential_draw(engine);
}

// A standard normal number: the same on e^(-x^2/2), bit 8 of the output its sign.
template <class Engine> double normal_draw(Engine& engine) {
    using namespace ziggurat_detail;
    const Ziggurat& z = NORMAL;
    // bit 8 moved to the sign bit: a sign without a branch (which would miss half the time)
    auto signed_by = [](uint64_t bits, double x) {
        using namespace portable_detail;
        return double_of(bits_of(x) ^ ((bits & 0x100) << 55));
    };
    for (;;) {
        const uint64_t bits = engine();
        const unsigned i = static_cast<unsigned>(bits & 0xFF);
        const double x = static_cast<double>(static_cast<int64_t>(bits >> 11)) * z.scaled[i];
        if (x < z.x[i + 1]) [[likely]]
            return signed_by(bits, x);
        if (i == 0) return signed_by(bits, normal_tail_draw(engine));
        if (z.y[i] + (z.y[i + 1] - z.y[i]) * uniform_draw(engine) < normal_density(x))
            return signed_by(bits, x);
    }
}

// Gamma numbers of one shape (> 0) and scale 1, by Marsaglia and Tsang's method (2000), with its
// constants worked out once; a shape below 1 as gamma(shape + 1) u^(1/shape), u uniform.
struct GammaShape {
    explicit GammaShape(double shape);
    double d, c;       // Marsaglia and Tsang's, of the shape (of shape + 1 below 1)
    double power = 0;  // 1/shape below 1, else 0
};
// Out of line (maths/random_draws.cpp), for LongRunEngine and std::mt19937_64.
template <class Engine> double gamma_draw(Engine& engine, const GammaShape& shape);
template <class Engine> double gamma_draw(Engine& engine, double shape) {
    return gamma_draw(engine, GammaShape(shape));
}

}  // namespace waitline
