#include "game/achievements/core/achievement_rewards.h"
#include "base/guard.h"

#include "game/app/app.h"
#include "game/app/save/save_collected.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"

namespace karvex::achievements {

const std::vector<metagame::CurrencyReward>* CachedRewardsRetriever::GetRewardsForTier(
    const AchievementRarity& tier) const {
    const auto found = _rewardsByTier.find(std::cref(tier));
    return found == _rewardsByTier.end() ? nullptr : &found->second;
}

const std::vector<metagame::CurrencyReward>* CachedRewardsRetriever::GetRewardsForAchievement(
    AchievementType type) const {
    const AchievementRarity* tier = GetAchievementTier(type);
    return tier ? GetRewardsForTier(*tier) : nullptr;
}

std::optional<metagame::CurrencyReward> CachedRewardsRetriever::GetRewardsForAchievementStep(AchievementType type,
                                                                                             int step) const {
    const std::vector<metagame::CurrencyReward>* rewards = GetRewardsForAchievement(type);
    if (!rewards || step < 0 || step >= static_cast<int>(rewards->size())) return std::nullopt;
    return (*rewards)[step];
}

AchievementRewards::AchievementRewards(IAchievementsHandler& handler) : _handler(handler) {}

void AchievementRewards::RequestInformation() {
    if (_available) {
        InformationAvailable();
        return;
    }
    if (_fetching) return;
    // Marked before the request rather than after it: offline, the request fails before it returns, and that failure
    // must find the mark to clear, or it would stay set with nothing under way and no later call would ask again.
    _fetching = true;
    _handler.GetAchievementsTiersAndRewards(
        Guard(this,
              [this](const IAchievementsHandler::AchievementsTiersAndRewardsResponse& response) {
                  InfoFetchSuccess(response);
              }),
        Guard(this, [this] { InfoFetchFailed(); }));
}

void AchievementRewards::InfoFetchSuccess(const IAchievementsHandler::AchievementsTiersAndRewardsResponse& response) {
    _rewardsProxy = std::make_unique<CachedRewardsRetriever>(response.GetRewardsByTier(),
                                                             response.achievementTiers.ToAchievementTiers());
    _fetching = false;
    _available = true;
    InformationAvailable();
}

void AchievementRewards::InfoFetchFailed() {
    _fetching = false;
    _available = false;
    InformationFetchFailed();
}

// Each payment is saved with the next frame, during a mission too: the server has marked the step collected and will
// not pay it again, so a run that ends before the next save would otherwise lose it.
void PlayerFundsWrapper::AddGold(std::int64_t gold) {
    profile::Profile& user = app::App::User();
    user.SetSoftCurrency(user.SoftCurrency() + gold);
    app::SaveCollected();
}

void PlayerFundsWrapper::AddGems(int gems) {
    profile::Profile& user = app::App::User();
    user.SetHardCurrency(user.HardCurrency() + gems);
    app::SaveCollected();
}

void PlayerFundsWrapper::AddTokens(int tokens) {
    profile::Profile& user = app::App::User();
    user.SetPVPCurrency(user.PVPCurrency() + tokens);
    app::SaveCollected();
}

PlayerRegionProgressWrapper::PlayerRegionProgressWrapper(profile::RegionList& regionList) : _regionList(&regionList) {}

PlayerRegionProgressWrapper::~PlayerRegionProgressWrapper() = default;

int PlayerRegionProgressWrapper::TopRegion() const {
    // A list with no region yet (or none at all) is still at the first tier.
    const Ref<campaign::RegionData> top = _regionList->Top();
    return top ? top->Tier() : 1;
}

}  // namespace karvex::achievements
