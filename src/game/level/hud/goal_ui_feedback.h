#pragma once

#include "engine/scene/component.h"

namespace karvex {
class TweenAlpha;
}

namespace karvex::level {

/// The cheer that the HUD flashes when a goal is scored.
class GoalUIFeedback : public Component {
public:
    void Describe(Fields& fields) override;

    void Show();
    void Hide();

private:
    /// The fade of the cheer, played from its start at each goal.
    Ref<TweenAlpha> _tween;
};

}  // namespace karvex::level
