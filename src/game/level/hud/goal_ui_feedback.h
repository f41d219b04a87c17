#pragma once

#include "engine/scene/component.h"

namespace karvex {
class Tweener;
}

namespace karvex::level {

/// The cheer that the HUD flashes when a goal is scored.
class GoalUIFeedback : public Component {
public:
    void Describe(Fields& fields) override;

    void Show();
    void Hide();

private:
    Ref<Tweener> _tween;
};

}  // namespace karvex::level
