#pragma once

#include <vector>

#include "base/enum.h"
#include "engine/content/asset.h"
#include "engine/math/vector.h"
#include "engine/scene/layers.h"

namespace karvex {

/// How a collider's surface grips and bounces.
class PhysicsMaterial : public Asset {
public:
    /// Where two surfaces differ, the later of the two rules is used.
    KARVEX_ENUM(Combine, Average, Minimum, Multiply, Maximum);

    void Describe(Fields& fields) override;

    float friction = 0.6F;
    float bounciness = 0;
    Combine frictionCombine = Combine::Average;
    Combine bounceCombine = Combine::Average;
};

/// The rules that the simulation starts with; the resource "PhysicsSettings".
class PhysicsSettings : public Asset {
public:
    struct LayerPair {
        LayerMask layers;
        LayerMask ignore;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    Vector3 gravity{0, -9.81F, 0};
    /// Colliders on these layers answer rays and overlaps but touch nothing, and cost nothing until they are asked.
    LayerMask queryOnlyLayers;
    std::vector<LayerPair> ignoredPairs;
};

}  // namespace karvex
