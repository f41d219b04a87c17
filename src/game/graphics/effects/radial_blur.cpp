#include "game/graphics/effects/radial_blur.h"

#include "engine/render/graphics.h"
#include "game/graphics/quality/karvex_quality_settings.h"

namespace karvex::graphics {
namespace {

const PropertyId StrengthId("_BlurStrength"), RadiusId("_BlurRadius"), CenterId("_BlurCenter"),
    UniformId("_UniformBlur");

}  // namespace

KARVEX_COMPONENT(RadialBlur);

void RadialBlur::Describe(Fields& fields) {
    fields("rbShader", _rbShader);
    fields("blurRadius", blurRadius);
    fields("blurStrength", blurStrength);
    fields("blurCenter", blurCenter);
    fields("uniformBlur", uniformBlur);
}

// The engine draws a camera that carries post effects into a texture of its own, reduced by the largest of their
// downscales, and hands that picture over here: the reduced picture is the source, and the blit takes it to the
// screen. So the effect keeps neither its camera nor a texture of its own, and has no steps before and after its
// camera draws.
void RadialBlur::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    _rbMaterial.SetFloat(StrengthId, blurStrength);
    _rbMaterial.SetFloat(RadiusId, blurRadius);
    _rbMaterial.SetVector(CenterId, {blurCenter.x / 2, blurCenter.y / 2});
    _rbMaterial.SetFloat(UniformId, uniformBlur);
    Graphics::Blit(source, destination, &_rbMaterial);
}

int RadialBlur::Downscale() const {
    return KarvexQualitySettings::InForce().CurrentQualityDescriptor().RadialBurDownscale();
}

void RadialBlur::OnEnable() {
    _rbMaterial.SetShader(_rbShader ? _rbShader.Get() : &Shader::Find("RadialBlur"));
}

}  // namespace karvex::graphics
