// Random numbers that are the same on every machine: uniform numbers from the top 53 bits of
// std::mt19937_64 (whose output the C++ standard fixes) and exponential ones by the inverse
// transform, not the standard library's distributions (whose output differs between libraries).
// Inline, for the inner loops of long runs; no shared state.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace waitline {

// A seed drawn from the machine's random device, for a run whose seed the user did not give.
inline uint64_t drawn_seed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// A uniform number in [0, 1): the top 53 bits of one draw times 2^-53.
inline double uniform_draw(std::mt19937_64& engine) {
    return static_cast<double>(engine() >> 11) * 0x1p-53;
}

// An exponential number with this mean, by the inverse transform: -mean ln(1 - u).
inline double exponential_draw(std::mt19937_64& engine, double mean) {
    return -mean * std::log1p(-uniform_draw(engine));
}

// The seed of stream `index` of a family of streams drawn from one seed: output index + 1 of
// the splitmix64 generator started at `seed`, so streams of nearby seeds and indexes differ.
inline uint64_t stream_seed(uint64_t seed, uint64_t index) {
    uint64_t z = seed + (index + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace waitline
