#pragma once

#include <functional>
#include <optional>

#include "engine/render/particle_system.h"
#include "engine/scene/transform.h"
#include "framework/core/audio/audio_clip_info.h"

namespace karvex::graphics {

/// Plays a burst whose particles fly into a point: coins into their counter. See "effects/CurrencyBurst".
class SinkingParticlesAnimator : public Component {
public:
    /// The unlit shader with alpha blending.
    static constexpr const char* shaderName = "UnlitAlpha";

    void Describe(Fields& fields) override;

    float Duration() const { return _particles->duration; }
    /// `finished` may be empty. It is not called when there is no sink point, or when the object is deactivated first.
    void Play(Ref<Transform> inSinkPoint, std::function<void()> finished);
    void Play(std::function<void()> finished, bool shouldPlaySfx);
    void PlaySpawnSfx();
    void SetUpForGenericCurrency(Ref<Transform> sinkPoint, Ref<Texture> texture);

private:
    Routine PlaySinkingParticles(std::function<void()> finished);
    void Steer();

    Ref<ParticleSystem> _particles;
    Curve _speedOverLifetime = Curve::Constant(1);
    /// These two are in the space that the particles move in.
    float _maxSpeed = 1;
    float _dieDistance = 0.01F;
    std::optional<core::AudioClipInfo> _spawnSfx;
    Ref<Transform> _sinkPoint;
};

}  // namespace karvex::graphics
