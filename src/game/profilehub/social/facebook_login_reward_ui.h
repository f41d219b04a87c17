#pragma once

#include "base/ref.h"
#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::profilehub {

/// The line beside the social network's log-in that says what logging in brings. It looks at its text again whenever
/// the remote configuration changes; the text is the one its template gives it.
class FacebookLoginRewardUi final : public Component {
public:
    void Describe(Fields& fields) override;

    /// The reward line, which the tests read.
    const Ref<Label>& EarnDiamondLabel() const { return _earnDiamondLabel; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnRemoteConfigChanged();

    Ref<Label> _earnDiamondLabel;
};

}  // namespace karvex::profilehub
