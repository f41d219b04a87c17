/*
 * Binds the fields of the material and settings assets to their names. Both halves of a layer pair
 * are marked required; the other fields are not, and start from the header's values.
 */
#include "engine/physics/physics_assets.h"

namespace karvex {

KARVEX_ASSET(PhysicsMaterial);
KARVEX_ASSET(PhysicsSettings);

void PhysicsMaterial::Describe(Fields& fields) {
    fields("friction", friction);
    fields("bounciness", bounciness);
    fields("frictionCombine", frictionCombine);
    fields("bounceCombine", bounceCombine);
}

void PhysicsSettings::LayerPair::Describe(Fields& fields) {
    fields.Required("layers", layers);
    fields.Required("ignore", ignore);
}

void PhysicsSettings::Describe(Fields& fields) {
    fields("gravity", gravity);
    fields("queryOnlyLayers", queryOnlyLayers);
    fields("ignoredPairs", ignoredPairs);
}

}  // namespace karvex
