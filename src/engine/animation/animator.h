#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/animation/animation_player.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/human_bone.h"

namespace karvex {

/// Runs a controller's states on its object and those below, seen or not. Unknown names are ignored.
/// It starts afresh, parameters included, each time its object is activated again.
class Animator : public AnimationPlayer {
public:
    void Describe(Fields& fields) override;

    const Ref<AnimatorController>& Controller() const { return _controller; }
    /// Parameters that both controllers have keep the values they were given.
    void SetController(const Ref<AnimatorController>& controller);
    float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetBool(std::string_view name, bool value) { SetFloat(name, value ? 1 : 0); }
    /// Stays set until a transition uses it.
    void SetTrigger(std::string_view name) { SetBool(name, true); }
    void ResetTrigger(std::string_view name) { SetBool(name, false); }
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    bool GetBool(std::string_view name) const { return GetFloat(name) != 0; }
    /// Gives every parameter its default, and clears the triggers.
    void ResetParameters() { _values.clear(); }

    /// Jumps to a state. Without a time, the state that is already playing goes on undisturbed.
    void Play(std::string_view state, std::optional<float> normalizedTime = {});
    void CrossFade(std::string_view state, float seconds);
    bool HasState(std::string_view state) const { return _controller && _controller->FindState(state) >= 0; }
    /// During a transition, the state being entered.
    AnimatorStateInfo CurrentState() const;
    bool IsInTransition() const { return _playing.size() > 1; }

    bool IsHuman() const { return GetBoneTransform(HumanBone::Hips) != nullptr; }
    /// Looks only within the skeleton, which hangs from the "Hips" nearest to the animator that has a "Spine" child.
    Ref<Transform> GetBoneTransform(HumanBone bone) const;

private:
    using State = AnimatorController::State;
    using Transition = AnimatorController::Transition;

    struct Playing {
        int state = 0;
        float time = 0;
        float weight = 1;
        bool hasMoved = false;
    };

    struct WeightedMotion {
        const AnimatorController::Motion* motion = nullptr;
        float weight = 0;
    };

    void OnDisable() override;
    void OnDestroy() override;
    void MoveOn(float seconds) override;
    void MixClips() override;
    void PrefetchOwnFields() const override;
    void PrefetchOwnLists() const override;

    void PlayByName(std::string_view state) { Play(state); }
    void Restart();
    void Enter(int state, float fadeSeconds, float normalizedTime);
    void Progress(Playing& playing, float seconds, bool sendsEvents);
    void Fade(float seconds);
    bool TryTransitions(const std::vector<Transition>& transitions, bool fromAnyState);
    StateBehaviour* BehaviourOf(int state);

    float Value(int parameter) const;
    void SetValue(int parameter, float value);
    std::array<WeightedMotion, 2> MotionsOf(const State& state) const;
    float LapsPerSecond(const State& state) const;
    float ClipTime(const State& state, const AnimationClip& clip, float normalizedTime) const;

    Ref<AnimatorController> _controller;
    float _speed = 1;

    /// For each parameter that has been set.
    std::vector<std::optional<float>> _values;
    /// The last is the current state; those before it are fading out.
    std::vector<Playing> _playing;
    float _fadeSeconds = 0;
    std::vector<Ref<StateBehaviour>> _behaviours;
};

}  // namespace karvex
