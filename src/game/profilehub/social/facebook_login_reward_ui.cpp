#include "game/profilehub/social/facebook_login_reward_ui.h"

#include "engine/widgets/label.h"
#include "framework/remoteconfig/remote_config.h"

namespace karvex::profilehub {

KARVEX_COMPONENT(FacebookLoginRewardUi);

void FacebookLoginRewardUi::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("earnDiamondLabel", _earnDiamondLabel);
}

void FacebookLoginRewardUi::OnCreate() {
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &FacebookLoginRewardUi::OnRemoteConfigChanged);
}

void FacebookLoginRewardUi::OnDestroy() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

void FacebookLoginRewardUi::OnRemoteConfigChanged() {
    // No setting names a reward for logging in, so the label keeps the text of its template.
}

}  // namespace karvex::profilehub
