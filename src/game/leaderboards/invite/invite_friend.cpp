/*
 * Decides whether the player may invite friends, builds the localized invitation around the
 * configured link and hands title and text to the share sheet.
 */
#include "game/leaderboards/invite/invite_friend.h"

#include "base/fields.h"
#include "engine/sdk/social.h"
#include "framework/localization/localization.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/region_list.h"

namespace karvex::leaderboards {

void InviteFriendConfig::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("Link", Link);
}

bool InviteFriend::CanInviteFriend(const InviteFriendConfig* config, const profile::RegionList* regions) {
    if (!config || !regions || !config->Enabled) return false;
    // A list with no region unlocked, or a first region with no mission open, shows no progress to invite from.
    const Ref<campaign::RegionData> top = regions->Top();
    if (!top) return false;
    const int topRegion = top->Number();
    if (topRegion > 0) return true;
    // Past this line region 0 is the top one, so progress is judged by its missions; the check for
    // an empty list guards the index below.
    if (topRegion < 0 || regions->begin() == regions->end()) return false;
    const Ref<campaign::LevelData> furthest = (*regions)[0].NormalLevels().Top();
    // Strictly above 5: a furthest mission numbered 5 is refused, 6 is accepted. Regions above 0
    // were already accepted earlier.
    return furthest && furthest->Number() > 5;
}

std::string InviteFriend::GetLocalizedMessageWithLink() {
    return localization::Localization::Format(MessageFormatLocalizationKey, InviteFriendConfig::Get().Link);
}

void InviteFriend::Invite(const std::string& localizedTitle, const std::string& localizedFormattedMessage) {
    if (localizedTitle.empty() || localizedFormattedMessage.empty()) return;
    sdk::Get<sdk::ShareSheet>().Share(localizedTitle, localizedFormattedMessage);
}

}  // namespace karvex::leaderboards
