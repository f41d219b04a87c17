#include "game/graphics/rendering/sh_utility.h"

#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "engine/scene/transform.h"

namespace karvex::graphics {

KARVEX_COMPONENT(ShootingRangeChallengeSHUtility);

const PropertyId SHUtility::firstOrder[3] = {PropertyId("_AmbientLinearRed"), PropertyId("_AmbientLinearGreen"),
                                             PropertyId("_AmbientLinearBlue")};
const PropertyId SHUtility::secondOrder[3] = {PropertyId("_AmbientQuadraticRed"), PropertyId("_AmbientQuadraticGreen"),
                                              PropertyId("_AmbientQuadraticBlue")};
const PropertyId SHUtility::finalQuadratic("_AmbientFinal");

// This engine lights a scene's surroundings with the one ambient probe of its render settings and places no probes
// about it, so every position has that probe's harmonics.
void SHUtility::SetGlobalSHCoeffs(Vector3) {
    const SphericalHarmonics probe = RenderSettings::Current().AmbientProbe();
    PropertyBlock& globals = Shader::Globals();
    for (int channel = 0; channel < 3; ++channel) {
        const float* terms = probe.coefficients[channel];
        globals.SetVector(firstOrder[channel], {terms[3], terms[1], terms[2], terms[0] - terms[6]});
        globals.SetVector(secondOrder[channel], {terms[4], terms[6], 3 * terms[5], terms[7]});
    }
    // Red, blue, green is the order that shaders expect here.
    globals.SetVector(finalQuadratic,
                      {probe.coefficients[0][8], probe.coefficients[2][8], probe.coefficients[1][8], 1});
}

void ShootingRangeChallengeSHUtility::OnStart() {
    SHUtility::SetGlobalSHCoeffs(GetTransform().Position());
}

}  // namespace karvex::graphics
