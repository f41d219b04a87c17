#pragma once

#include <vector>

#include "base/signal.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/widgets/handlers.h"

namespace karvex::ui {

/// Scales its targets one after another, in real time.
class ViewScaleAnimation : public Component {
public:
    void Describe(Fields& fields) override;

    /// A new sequence, paused.
    Sequence GetSequence();
    void Play();
    /// `OnComplete` is not raised.
    void Stop() { _sequence.Kill(); }
    /// For those that wait for the animation to end before going on.
    bool IsPlaying() const { return _sequence.IsPlaying(); }

    /// One target's scaling, set in the scene.
    struct ScaleAnimationStep {
        void Describe(Fields& fields);

        /// A label for whoever edits the steps.
        std::string name;
        Ref<Transform> Target;
        /// Seconds.
        float Duration = 0.3F;
        Vector2 From{0, 0};
        Vector2 To{1, 1};
        karvex::Ease Ease = karvex::Ease::OutElastic;
    };

private:
    /// A note for whoever edits the animation; nothing reads it.
    std::string _description;
    std::vector<ScaleAnimationStep> _steps;

public:
    /// Raised for code, after the handlers that the template lists.
    Signal<> OnComplete;

private:
    Handlers _onComplete;
    Sequence _sequence;
};

}  // namespace karvex::ui
