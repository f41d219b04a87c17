#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/ordered_map.h"
#include "engine/animation/animation_clip.h"

namespace karvex {

class Animator;

struct AnimatorStateInfo {
    std::string_view name;
    /// Passes 1 at the end of the clip, and keeps growing.
    float normalizedTime = 0;
    /// In seconds, at the state's own speed.
    float length = 0;

    bool IsName(std::string_view other) const { return name == other; }
};

/// Code that runs with a state. Each animator works with its own copy.
class StateBehaviour : public Asset {
public:
    virtual void OnStateEnter(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&) {}
    virtual void OnStateExit(Animator&, const AnimatorStateInfo&) {}
};

/// An animator's states and the ways between them. It begins in the first state.
class AnimatorController : public Asset {
public:
    KARVEX_ENUM(ParameterKind, Float, Integer, Bool, Trigger);

    struct Parameter {
        std::string name;
        ParameterKind kind;
        float defaultValue;
    };

    struct Condition {
        enum class Test { Equal, NotEqual, Less, Greater };

        bool Holds(float value) const;

        int parameter;
        Test test;
        float threshold;
    };

    struct Transition {
        void Describe(Fields& fields);

        std::string to;
        /// All must hold: "Aim", "!Aim", "Speed > 0.1", "Pose == 2"; also `<` and `!=`.
        std::vector<std::string> when;
        /// The normalised time that must be reached first; the end of the clip when there are no conditions.
        std::optional<float> exitTime;
        float duration = 0.2F;

        /// -1 for a transition that names something unknown.
        int target = -1;
        std::vector<Condition> conditions;
    };

    /// A clip that plays alone when the state's blend parameter is `at`.
    struct Motion {
        void Describe(Fields& fields);

        float at = 0;
        Ref<AnimationClip> clip;
        float speed = 1;
    };

    struct State {
        void Describe(Fields& fields);

        std::string name;
        Ref<AnimationClip> clip;
        std::string blendBy;
        std::vector<Motion> blend;
        float speed = 1;
        /// The clip's own choice when absent.
        std::optional<bool> loop;
        /// A parameter added to the normalised time, so that a crowd does not move in step.
        std::string offsetBy;
        std::vector<Transition> transitions;
        Ref<StateBehaviour> behaviour;

        /// The clip or the blend, in rising order.
        std::vector<Motion> motions;
        int blendParameter = -1;
        int offsetParameter = -1;
    };

    void Describe(Fields& fields) override;
    void OnLoaded() override;
    void CheckContent(ContentReport& report) override;

    const std::vector<Parameter>& Parameters() const { return _parameters; }
    const std::vector<State>& States() const { return _states; }
    const std::vector<Transition>& AnyStateTransitions() const { return _anyState; }
    // -1 for an unknown name.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;

private:
    void Resolve(State& state);
    void Resolve(Transition& transition);
    int RequireParameter(std::string_view name);
    std::optional<Condition> ParseCondition(const std::string& text);

    OrderedMap<std::string, ParameterKind> _parameterKinds;
    OrderedMap<std::string, float> _defaults;
    std::vector<State> _states;
    std::vector<Transition> _anyState;

    std::vector<Parameter> _parameters;
    std::vector<std::string> _problems;
};

}  // namespace karvex
