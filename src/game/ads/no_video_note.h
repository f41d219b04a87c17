#pragma once

#include <string_view>

#include "base/ref.h"
#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::ads {

class IAdsWrapper;
class RewardedVideoLimiter;

/// Why no rewarded video can be watched now, as a text key; empty when one can.
std::string_view NoVideoReason(const IAdsWrapper& ads, const RewardedVideoLimiter& limiter);

/// On a label beside a greyed "Watch": says why no video can play, and nothing while one can.
class NoVideoNote : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnEnable() override;

private:
    void OnUpdate() override;
    void Refresh();

    Ref<Label> _label;
    std::string_view _shown;
};

}  // namespace karvex::ads
