/*
 * Maps a progress to an eased one. Only the In shape of a family has a formula; Eased derives Out
 * by turning In about the centre, and InOut by joining half-size copies of both.
 */
#include "engine/tween/ease.h"

#include <cmath>

#include "engine/math/scalar.h"

namespace karvex {
namespace {

// The order must match the families in `Ease`, since Eased casts an index to this type.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce, Flash };

/// A ball dropped from 0 onto 1: four parabolas of the same curvature.
float BounceOut(float t) {
    constexpr float Span = 2.75F;
    // The arcs meet at 1: at t = 1 / Span the first gives 1 and the second 0.25 + 0.75.
    const auto arc = [t](float apex, float height) { return (t * Span - apex) * (t * Span - apex) + height; };
    if (t < 1 / Span) return arc(0, 0);
    if (t < 2 / Span) return arc(1.5F, 0.75F);
    if (t < 2.5F / Span) return arc(2.25F, 0.9375F);
    return arc(2.625F, 0.984375F);
}

/// Four flashes under a rising line: each returns to 0, and the last peaks at 1 as the progress ends.
float FlashIn(float t) {
    constexpr float HalfWaves = 7;
    return t * std::abs(std::sin(t * HalfWaves * Pi / 2));
}

float EaseIn(Family family, float t) {
    constexpr float Overshoot = 1.70158F;  // a tenth of the way
    switch (family) {
        case Family::Sine: return 1 - std::cos(t * Pi / 2);
        case Family::Quad: return t * t;
        case Family::Cubic: return t * t * t;
        case Family::Quart: return t * t * t * t;
        case Family::Quint: return t * t * t * t * t;
        case Family::Expo: return std::exp2(10 * (t - 1));
        case Family::Circ: return 1 - std::sqrt(1 - t * t);
        case Family::Elastic: return std::exp2(10 * (t - 1)) * std::cos((t - 1) * 2 * Pi / 0.3F);
        case Family::Back: return t * t * ((Overshoot + 1) * t - Overshoot);
        case Family::Bounce: return 1 - BounceOut(1 - t);
        case Family::Flash: return FlashIn(t);
    }
    return t;
}

}  // namespace

float Eased(Ease ease, float progress) {
    // The formulas may miss the ends: InExpo would give 2^-10, not 0, at a progress of 0.
    if (progress <= 0 || progress >= 1 || ease == Ease::Linear) return Clamp01(progress);
    // InOutCubic has index 8: 8 / 3 picks Cubic, and the remainder 2 picks InOut.
    const int index = static_cast<int>(ease) - static_cast<int>(Ease::InSine);
    const auto family = static_cast<Family>(index / 3);
    switch (index % 3) {
        case 0: return EaseIn(family, progress);
        case 1: return 1 - EaseIn(family, 1 - progress);
        // InOutQuad at 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875.
        default: return progress < 0.5F ? EaseIn(family, 2 * progress) / 2 : 1 - EaseIn(family, 2 - 2 * progress) / 2;
    }
}

}  // namespace karvex
