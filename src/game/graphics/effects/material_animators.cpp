#include "game/graphics/effects/material_animators.h"

#include "engine/math/random.h"
#include "engine/math/scalar.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"

namespace karvex::graphics {

KARVEX_COMPONENT(AlphaAnimator);
KARVEX_COMPONENT(UVAnimator);
KARVEX_COMPONENT(VerticalDissolveTrigger);

namespace {

// The dissolve's shader inputs, looked up once.
const PropertyId DissolveStartTimeId("_DissolveStartTime");
const PropertyId MeshBoundsExtentPosYId("_MeshBoundsExtentPosY");
const PropertyId MeshBoundsExtentCenterYId("_MeshBoundsExtentCenterY");
const PropertyId TimeId("_Time");

}  // namespace

void AlphaAnimator::State::Describe(Fields& fields) {
    fields("enable", enable);
    fields("curve", curve);
    fields("speed", speed);
    fields("alpha1", alpha1);
    fields("alpha2", alpha2);
}

float AlphaAnimator::State::AlphaAt(float time) const {
    return Lerp(alpha1, alpha2, curve.Evaluate(Clamp01(time)));
}

void AlphaAnimator::Describe(Fields& fields) {
    fields("_onEnable", _onEnable);
    fields("_onLoop", _onLoop);
    fields("_onDisable", _onDisable);
    fields("shaderColorParamName", _shaderColorParamName);
    fields.Method("Disable", &AlphaAnimator::Disable);
    fields.Method("Destroy", &AlphaAnimator::Destroy);
}

void AlphaAnimator::OnStart() {
    // The object's own renderer comes first and then again among its children: it is given the same alpha twice.
    _alphaBkps.emplace();
    _renderers.clear();
    const auto gather = [&](const Ref<Renderer>& renderer) {
        const Material& material = renderer->MaterialAt(0);
        if (!material.HasProperty(_shaderColorParamName)) return;
        _renderers.push_back(renderer);
        _alphaBkps->push_back(material.GetColor(_shaderColorParamName).a);
    };
    if (const Ref<Renderer> own = GetComponent<Renderer>()) gather(own);
    for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>()) gather(renderer);
    // A leave asked for before the first frame, by a scene event of the frame that enabled it, stands.
    if (!_onEnable.enable && _currentState != Phase::Leave) _currentState = Phase::Loop;
}

void AlphaAnimator::OnEnable() {
    _currentState = _onEnable.enable ? Phase::Enter : _onLoop.enable ? Phase::Loop : Phase::None;
    _time = 0;
    OnUpdate();
}

// The alpha is taken from the time before it advances, and is applied after the phase's step: a fade-out that ends by
// deactivating the object leaves its last alpha in place, over the full alpha that deactivating restores.
void AlphaAnimator::OnUpdate() {
    if (!_alphaBkps) return;
    if (_currentState == Phase::None) return SetAlpha(1);
    const State& state = _currentState == Phase::Enter  ? _onEnable
                         : _currentState == Phase::Loop ? _onLoop
                                                        : _onDisable;
    const float alpha = state.AlphaAt(_time);
    if (_currentState == Phase::Enter && _time > 1 && _onLoop.enable) {
        _currentState = Phase::Loop;
        _time = 0;
    } else {
        _time += state.speed * Time::DeltaTime();
        if (_currentState == Phase::Loop) _time = _time > 1 ? 0 : _time < 0 ? 1 : _time;
        if (_currentState == Phase::Leave && _time > 1) Vanish();
    }
    SetAlpha(alpha);
}

void AlphaAnimator::OnDisable() {
    _currentState = Phase::Enter;
    _time = 0;
    if (_alphaBkps) SetAlpha(1);
}

void AlphaAnimator::Leave(bool destroy) {
    _toDestroy = destroy;
    if (!_onDisable.enable) return Vanish();
    _currentState = Phase::Leave;
    _time = 0;
}

void AlphaAnimator::Vanish() {
    if (_toDestroy) {
        karvex::Destroy(GetSceneObject());
    } else {
        GetSceneObject().SetActive(false);
    }
}

void AlphaAnimator::SetAlpha(float factor) {
    const PropertyId colorId(_shaderColorParamName);
    for (std::size_t i = 0; i < _renderers.size(); ++i) {
        const Ref<Renderer>& renderer = _renderers[i];
        const float fullAlpha = (*_alphaBkps)[i];
        if (!renderer) continue;
        Material& material = renderer->OwnMaterial();
        material.SetColor(colorId, material.GetColor(colorId).WithAlpha(fullAlpha * factor));
    }
}

void UVAnimator::Describe(Fields& fields) {
    fields("_speed", _speed);
    fields("_direction", _direction);
    fields("_uvStart", _uvStart);
    fields("_userStartFromMaterial", _userStartFromMaterial);
    fields("randomStartX", _randomStartX);
    fields("randomStartY", _randomStartY);
    fields("_shaderParamName", _shaderParamName);
    fields("_affectChilds", _affectChilds);
}

void UVAnimator::OnStart() {
    Gather(GetComponent<Renderer>());
    // The start is read from its own renderer, which is first in the list when it qualified. Without it the list may
    // be empty, and reading its first entry would throw: the start then stays as set.
    if (_userStartFromMaterial && !_renderers.empty()) _uvStart = _renderers.front()->MaterialAt(0).MainTextureOffset();
    if (_affectChilds) {
        for (const Ref<Renderer>& renderer : GetComponentsInChildren<Renderer>()) Gather(renderer);
    }
    const Vector2 start = _uvStart + Vector2{Random::Range(0.0F, _randomStartX), Random::Range(0.0F, _randomStartY)};
    for (const Ref<Renderer>& renderer : _renderers) renderer->OwnMaterial().SetTextureOffset(TextureId(), start);
}

void UVAnimator::OnUpdate() {
    const PropertyId textureId = TextureId();
    for (const Ref<Renderer>& renderer : _renderers) {
        // A child that scrolled with it may be destroyed before it.
        if (!renderer) continue;
        Material& material = renderer->OwnMaterial();
        material.SetTextureOffset(textureId,
                                  material.GetTextureOffset(textureId) + _direction * (_speed * Time::DeltaTime()));
    }
}

void UVAnimator::Gather(const Ref<Renderer>& renderer) {
    if (renderer && (_shaderParamName.empty() || renderer->MaterialAt(0).HasProperty(_shaderParamName)))
        _renderers.push_back(renderer);
}

PropertyId UVAnimator::TextureId() const {
    return _shaderParamName.empty() ? PropertyId("_MainTex") : PropertyId(_shaderParamName);
}

void VerticalDissolveTrigger::Describe(Fields& fields) {
    fields("playOnEnable", _playOnEnable);
    fields("delay", _delay);
    fields.Method("PlayEffect", &VerticalDissolveTrigger::PlayEffect);
}

// Our meshes fit their bounds to their vertices whenever they are built, so the mesh's bounds need no recomputing here.
void VerticalDissolveTrigger::OnCreate() {
    _block = PropertyBlock();
    _meshRenderer = GetComponent<Renderer>();
    _meshRenderer->SetEnabled(false);
}

void VerticalDissolveTrigger::OnEnable() {
    if (_playOnEnable) PlayEffect();
}

Routine VerticalDissolveTrigger::DelayEffect() {
    _meshRenderer->SetEnabled(false);
    co_await Seconds(_delay);
    _meshRenderer->SetEnabled(true);
    const Bounds bounds = _meshRenderer->WorldBounds();
    _block.SetFloat(DissolveStartTimeId, Shader::Globals().GetVector(TimeId).y);
    _block.SetFloat(MeshBoundsExtentPosYId, bounds.extents.y);
    _block.SetFloat(MeshBoundsExtentCenterYId, bounds.center.y);
    _meshRenderer->SetPropertyBlock(_block);
}

}  // namespace karvex::graphics
