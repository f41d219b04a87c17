#pragma once

#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::campaign {

/// Beside a daily mission's entry: shows, while today's mission is done, how long until the next one.
class DailyTimeGateDisplay : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    Ref<SceneObject> _remainingTimeObject;
    Ref<Label> _remainingTimeLabel;
};

}  // namespace karvex::campaign
