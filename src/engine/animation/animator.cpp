#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/prefetch.h"
#include "engine/math/scalar.h"
#include "engine/scene/scene_object.h"

namespace karvex {
namespace {

ClipWrap WrapOf(const AnimatorController::State& state, const AnimationClip& clip) {
    if (!state.loop) return clip.wrap;
    return *state.loop ? ClipWrap::Loop : ClipWrap::Hold;
}

Transform* FindSkeleton(Transform& below) {
    if (below.Name() == "Hips" && below.Find("Spine")) return &below;
    for (Transform* child : below.ChildPointers()) {
        if (Transform* hips = FindSkeleton(*child)) return hips;
    }
    return nullptr;
}

}  // namespace

KARVEX_COMPONENT(Animator);

void Animator::Describe(Fields& fields) {
    AnimationPlayer::Describe(fields);
    fields("controller", _controller);
    fields("speed", _speed);
    fields.Method("Play", &Animator::PlayByName);
    fields.Method("SetTrigger", &Animator::SetTrigger);
    fields.Method("SetSpeed", &Animator::SetSpeed);
}

void Animator::SetController(const Ref<AnimatorController>& controller) {
    const Ref<AnimatorController> former = std::exchange(_controller, controller);
    const std::vector<std::optional<float>> given = std::exchange(_values, {});
    for (std::size_t index = 0; former && index < given.size(); ++index) {
        if (given[index]) SetFloat(former->Parameters()[index].name, *given[index]);
    }
    Restart();
    Rebind();
}

void Animator::SetFloat(std::string_view name, float value) {
    if (_controller) SetValue(_controller->FindParameter(name), value);
}

float Animator::GetFloat(std::string_view name) const {
    return _controller ? Value(_controller->FindParameter(name)) : 0;
}

void Animator::Play(std::string_view state, std::optional<float> normalizedTime) {
    if (!HasState(state)) return;
    const bool isPlaying = !_playing.empty() && CurrentState().IsName(state);
    if (normalizedTime || !isPlaying) Enter(_controller->FindState(state), 0, normalizedTime.value_or(0));
}

void Animator::CrossFade(std::string_view state, float seconds) {
    if (HasState(state) && !CurrentState().IsName(state)) Enter(_controller->FindState(state), seconds, 0);
}

AnimatorStateInfo Animator::CurrentState() const {
    if (!_controller || _controller->States().empty()) return {};
    const Playing current = _playing.empty() ? Playing() : _playing.back();
    const State& state = _controller->States()[current.state];
    const float rate = std::abs(LapsPerSecond(state));
    return {state.name, current.time, rate > 0 ? 1 / rate : Infinity};
}

Ref<Transform> Animator::GetBoneTransform(HumanBone bone) const {
    Transform* hips = FindSkeleton(GetTransform());
    return !hips || bone == HumanBone::Hips ? Ref<Transform>(hips) : hips->FindDescendant(EnumName(bone));
}

void Animator::OnDisable() {
    AnimationPlayer::OnDisable();
    if (GetSceneObject().ActiveInHierarchy()) return;
    ResetParameters();
    Restart();
}

void Animator::OnDestroy() {
    Restart();
}

void Animator::Restart() {
    _playing.clear();
    for (const Ref<StateBehaviour>& behaviour : std::exchange(_behaviours, {})) Destroy(behaviour);
}

void Animator::MoveOn(float seconds) {
    if (!_controller || _controller->States().empty()) return;
    const bool isFirstPose = _playing.empty();
    if (isFirstPose) Enter(0, 0, 0);
    if (_playing.empty()) return;

    if (!TryTransitions(_controller->AnyStateTransitions(), true)) {
        TryTransitions(_controller->States()[_playing.back().state].transitions, false);
    }
    // There is nothing on screen yet to fade from.
    if (isFirstPose) _fadeSeconds = 0;

    for (Playing& playing : _playing) Progress(playing, seconds * _speed, &playing == &_playing.back());
    if (_playing.empty()) return;
    Fade(std::abs(seconds * _speed));
    if (StateBehaviour* behaviour = BehaviourOf(_playing.back().state)) behaviour->OnStateUpdate(*this, CurrentState());
}

void Animator::PrefetchOwnFields() const {
    const auto* first = reinterpret_cast<const char*>(&_controller);
    PrefetchLines(first, reinterpret_cast<const char*>(&_behaviours + 1) - first);
}

void Animator::PrefetchOwnLists() const {
    PrefetchLines(_values.data(), _values.size() * sizeof(_values[0]));
    PrefetchLines(_playing.data(), _playing.size() * sizeof(Playing), true);
    PrefetchLines(_behaviours.data(), _behaviours.size() * sizeof(_behaviours[0]));
}

void Animator::MixClips() {
    if (!_controller) return;
    for (const Playing& playing : _playing) {
        const State& state = _controller->States()[playing.state];
        for (const auto& [motion, weight] : MotionsOf(state)) {
            if (!motion) continue;
            const AnimationClip& clip = *motion->clip;
            Mix(clip, ClipTime(state, clip, playing.time), WrapOf(state, clip), playing.weight * weight);
        }
    }
}

void Animator::Enter(int state, float fadeSeconds, float normalizedTime) {
    StateBehaviour* leaving = _playing.empty() ? nullptr : BehaviourOf(_playing.back().state);
    StateBehaviour* entering = BehaviourOf(state);
    const AnimatorStateInfo left = CurrentState();

    if (fadeSeconds <= 0) _playing.clear();
    _playing.push_back({state, normalizedTime, _playing.empty() ? 1.0F : 0.0F});
    _fadeSeconds = fadeSeconds;

    if (leaving) leaving->OnStateExit(*this, left);
    if (entering) entering->OnStateEnter(*this, CurrentState());
}

void Animator::Progress(Playing& playing, float seconds, bool sendsEvents) {
    const State& state = _controller->States()[playing.state];
    const float from = playing.time;
    playing.time += seconds * std::abs(LapsPerSecond(state));

    const auto [first, second] = MotionsOf(state);
    if (sendsEvents && first.motion) {
        const AnimationClip& clip = *(second.weight > first.weight ? second : first).motion->clip;
        QueueEvents(clip, ClipTime(state, clip, from), ClipTime(state, clip, playing.time), !playing.hasMoved,
                    WrapOf(state, clip));
    }
    playing.hasMoved |= playing.time != from;
}

void Animator::Fade(float seconds) {
    if (!IsInTransition()) return;
    const float before = _playing.back().weight;
    const float after = _fadeSeconds > 0 ? before + seconds / _fadeSeconds : 1;
    if (after >= 1) {
        _playing.erase(_playing.begin(), _playing.end() - 1);
    } else {
        for (Playing& playing : _playing) playing.weight *= (1 - after) / (1 - before);
        std::erase_if(_playing,
                      [&](const Playing& playing) { return playing.weight < 0.001F && &playing != &_playing.back(); });
    }
    _playing.back().weight = std::min(after, 1.0F);
}

bool Animator::TryTransitions(const std::vector<Transition>& transitions, bool fromAnyState) {
    using Condition = AnimatorController::Condition;
    const auto holds = [this](const Condition& condition) { return condition.Holds(Value(condition.parameter)); };
    const auto isTrigger = [this](const Condition& condition) {
        return _controller->Parameters()[condition.parameter].kind == AnimatorController::ParameterKind::Trigger;
    };

    const Playing current = _playing.back();
    for (const Transition& transition : transitions) {
        if (transition.target < 0 || current.time < transition.exitTime.value_or(-Infinity)) continue;
        if (!std::ranges::all_of(transition.conditions, holds)) continue;
        // Without a trigger to use up, it would start its own state again in every frame.
        if (fromAnyState && transition.target == current.state &&
            std::ranges::none_of(transition.conditions, isTrigger)) {
            continue;
        }

        for (const Condition& condition : transition.conditions) {
            if (isTrigger(condition)) SetValue(condition.parameter, 0);
        }
        Enter(transition.target, transition.duration, 0);
        return true;
    }
    return false;
}

StateBehaviour* Animator::BehaviourOf(int state) {
    const Ref<StateBehaviour>& shared = _controller->States()[state].behaviour;
    if (!shared) return nullptr;
    _behaviours.resize(_controller->States().size());
    if (!_behaviours[state]) _behaviours[state] = Instantiate(shared);
    return _behaviours[state];
}

float Animator::Value(int parameter) const {
    if (parameter < 0) return 0;
    const bool isSet = parameter < static_cast<int>(_values.size()) && _values[parameter];
    return isSet ? *_values[parameter] : _controller->Parameters()[parameter].defaultValue;
}

void Animator::SetValue(int parameter, float value) {
    if (parameter < 0 || !std::isfinite(value)) return;
    _values.resize(_controller->Parameters().size());
    _values[parameter] = value;
}

std::array<Animator::WeightedMotion, 2> Animator::MotionsOf(const State& state) const {
    if (state.motions.empty()) return {};
    const float value = Value(state.blendParameter);
    const auto next = std::ranges::upper_bound(state.motions, value, {}, &AnimatorController::Motion::at);
    if (next == state.motions.begin()) return {{{&*next, 1}}};
    if (next == state.motions.end()) return {{{&next[-1], 1}}};
    const float share = InverseLerp(next[-1].at, next->at, value);
    return {{{&next[-1], 1 - share}, {&*next, share}}};
}

float Animator::LapsPerSecond(const State& state) const {
    float rate = state.motions.empty() ? 1 : 0;
    for (const auto& [motion, weight] : MotionsOf(state)) {
        if (motion) rate += weight * motion->speed / motion->clip->length;
    }
    return rate * state.speed;
}

float Animator::ClipTime(const State& state, const AnimationClip& clip, float normalizedTime) const {
    const float share = normalizedTime + Value(state.offsetParameter);
    return (state.speed < 0 ? 1 - share : share) * clip.length;
}

}  // namespace karvex
