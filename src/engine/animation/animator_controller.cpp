#include "engine/animation/animator_controller.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <sstream>

#include "engine/content/content_check.h"

namespace karvex {
namespace {

template <class Named>
int IndexOf(const std::vector<Named>& entries, std::string_view name) {
    const auto found = std::ranges::find(entries, name, &Named::name);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

}  // namespace

KARVEX_ASSET(AnimatorController);

bool AnimatorController::Condition::Holds(float value) const {
    switch (test) {
        case Test::Equal: return value == threshold;
        case Test::NotEqual: return value != threshold;
        case Test::Less: return value < threshold;
        case Test::Greater: return value > threshold;
    }
    return false;
}

void AnimatorController::Transition::Describe(Fields& fields) {
    fields.Required("to", to);
    fields("when", when);
    fields("exitTime", exitTime);
    fields("duration", duration);
}

void AnimatorController::Motion::Describe(Fields& fields) {
    fields("at", at);
    fields.Required("clip", clip);
    fields("speed", speed);
}

void AnimatorController::State::Describe(Fields& fields) {
    fields.Required("name", name);
    fields("clip", clip);
    fields("blendBy", blendBy);
    fields("blend", blend);
    fields("speed", speed);
    fields("loop", loop);
    fields("offsetBy", offsetBy);
    fields("transitions", transitions);
    fields("behaviour", behaviour);
}

void AnimatorController::Describe(Fields& fields) {
    fields("parameters", _parameterKinds);
    fields("defaults", _defaults);
    fields("states", _states);
    fields("anyState", _anyState);
}

void AnimatorController::OnLoaded() {
    _problems.clear();
    _parameters.clear();
    for (const auto& [name, kind] : _parameterKinds) _parameters.push_back({name, kind, 0});
    for (const auto& [name, value] : _defaults) {
        if (const int index = RequireParameter(name); index >= 0) _parameters[index].defaultValue = value;
    }
    for (State& state : _states) Resolve(state);
    for (Transition& transition : _anyState) Resolve(transition);
}

void AnimatorController::CheckContent(ContentReport& report) {
    for (const std::string& problem : _problems) report.Error(problem);
}

int AnimatorController::FindParameter(std::string_view name) const {
    return IndexOf(_parameters, name);
}

int AnimatorController::FindState(std::string_view name) const {
    return IndexOf(_states, name);
}

void AnimatorController::Resolve(State& state) {
    state.motions = state.clip ? std::vector<Motion>{{0, state.clip, 1}} : state.blend;
    std::erase_if(state.motions, [](const Motion& motion) { return !motion.clip; });
    std::ranges::stable_sort(state.motions, {}, &Motion::at);
    state.blendParameter = state.blendBy.empty() ? -1 : RequireParameter(state.blendBy);
    state.offsetParameter = state.offsetBy.empty() ? -1 : RequireParameter(state.offsetBy);
    for (Transition& transition : state.transitions) Resolve(transition);
}

void AnimatorController::Resolve(Transition& transition) {
    transition.target = FindState(transition.to);
    if (transition.target < 0) _problems.push_back(fmt::format("there is no state \"{}\"", transition.to));
    if (transition.when.empty() && !transition.exitTime) transition.exitTime = 1;

    transition.conditions.clear();
    for (const std::string& text : transition.when) {
        if (const std::optional<Condition> condition = ParseCondition(text)) {
            transition.conditions.push_back(*condition);
        } else {
            transition.target = -1;
        }
    }
}

int AnimatorController::RequireParameter(std::string_view name) {
    const int index = FindParameter(name);
    if (index < 0) _problems.push_back(fmt::format("there is no parameter \"{}\"", name));
    return index;
}

std::optional<AnimatorController::Condition> AnimatorController::ParseCondition(const std::string& text) {
    static constexpr std::array<std::string_view, 4> Signs{"==", "!=", "<", ">"};

    const bool isNegated = text.starts_with('!');
    std::istringstream words(text.substr(isNegated ? 1 : 0));
    std::string name;
    std::string sign;
    words >> name >> sign;

    Condition condition{RequireParameter(name), isNegated ? Condition::Test::Equal : Condition::Test::NotEqual, 0};
    if (condition.parameter < 0) return std::nullopt;
    if (sign.empty()) return condition;

    const auto test = std::ranges::find(Signs, sign);
    if (isNegated || test == Signs.end() || !(words >> condition.threshold)) {
        _problems.push_back(fmt::format("\"{}\" is not a condition", text));
        return std::nullopt;
    }
    condition.test = static_cast<Condition::Test>(test - Signs.begin());
    return condition;
}

}  // namespace karvex
