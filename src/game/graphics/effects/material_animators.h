#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/curve.h"
#include "engine/render/property_block.h"
#include "engine/render/renderer.h"

namespace karvex::graphics {

/// Fades a colour of its renderers' materials along curves: in, round a loop, and out.
class AlphaAnimator : public Component {
public:
    struct State {
        bool enable = false;
        Curve curve = Curve::Linear(0, 0, 1, 1);
        float speed = 1;
        /// The factors of the alpha at the curve's values 0 and 1.
        float alpha1 = 0;
        float alpha2 = 1;

        void Describe(Fields& fields);
        float AlphaAt(float time) const;
    };

    void Describe(Fields& fields) override;

    /// These deactivate or destroy the object, after fading out if there is such a phase.
    void Disable() { Leave(false); }
    void Destroy() { Leave(true); }

private:
    enum class Phase { Enter = 0, Loop = 1, Leave = 2, None = -1 };

    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void Leave(bool destroy);
    void Vanish();
    void SetAlpha(float factor);

    State _onEnable;
    State _onLoop;
    State _onDisable;
    std::string _shaderColorParamName = "_Color";
    Phase _currentState = Phase::Enter;
    float _time = 0;
    /// Each gathered renderer's alpha as first read, beside `_renderers`; absent before the start.
    std::optional<std::vector<float>> _alphaBkps;
    std::vector<Ref<Renderer>> _renderers;
    bool _toDestroy = false;
};

/// Scrolls a texture at a steady pace. No material of our scenes or menus is drawn to scroll, so nothing places one
/// yet.
class UVAnimator : public Component {
public:
    void Describe(Fields& fields) override;

    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }
    Vector2 Direction() const { return _direction; }
    void SetDirection(Vector2 direction) { _direction = direction; }

private:
    void OnStart() override;
    void OnUpdate() override;
    void Gather(const Ref<Renderer>& renderer);
    PropertyId TextureId() const;

    float _speed = 0;
    Vector2 _direction;
    Vector2 _uvStart;
    bool _userStartFromMaterial = false;
    float _randomStartX = 0;
    float _randomStartY = 0;
    /// The main texture when empty.
    std::string _shaderParamName;
    /// The object's own renderer then counts twice, and scrolls twice as fast.
    bool _affectChilds = false;
    std::vector<Ref<Renderer>> _renderers;
};

/// Hides its mesh, and after a delay has the "Dissolve" shader build it up from the bottom.
class VerticalDissolveTrigger : public Component {
public:
    void Describe(Fields& fields) override;

    void PlayEffect() { StartRoutine(DelayEffect()); }

private:
    void OnCreate() override;
    void OnEnable() override;
    Routine DelayEffect();

    bool _playOnEnable = true;
    float _delay = 0;
    /// Our renderers hold their meshes themselves, with no filter beside them, so the renderer stands for both.
    Ref<Renderer> _meshRenderer;
    PropertyBlock _block;
};

}  // namespace karvex::graphics
