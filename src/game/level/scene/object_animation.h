#pragma once

#include <vector>

#include "engine/scene/scene_object.h"

namespace karvex::level {

/// Moves and turns its object through timed steps, each a straight blend between two world poses. It plays once.
class ObjectAnimation : public Component {
public:
    struct AnimStep {
        void Describe(Fields& fields);

        /// Seconds from the first start.
        float startTime = 0;
        float duration = 0;
        Quaternion startAngle;
        Quaternion endAngle;
        Vector3 startPosition;
        Vector3 endPosition;
    };

    void Describe(Fields& fields) override;
    /// A step that does not exist is ignored.
    void StartAnimation(int step);

private:
    void OnUpdate() override;

    std::vector<AnimStep> _animationSteps;
    bool _animationPlaying = false;
    bool _animationFinished = false;
    int _step = 0;
    float _timer = 0;
};

}  // namespace karvex::level
