// The constants of the gamma draws.
#include "maths/random_draws.h"

namespace waitline {

using namespace ziggurat_detail;

GammaShape::GammaShape(double shape) {
    if (shape < 1) power = 1 / shape;
    d = (shape < 1 ? shape + 1 : shape) - 1.0 / 3.0;
    c = 1.0 / std::sqrt(9.0 * d);
}

}  // namespace waitline
