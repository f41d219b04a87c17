#include "game/achievements/core/update_policies.h"

#include "game/achievements/core/feature_flag.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/store/store.h"

namespace karvex::achievements {

using app::App;
using enum AchievementType;

AchievementUpdatePolicyArray::AchievementUpdatePolicyArray(
    std::vector<std::unique_ptr<IAchievementUpdatePolicy>> policies)
    : _policies(std::move(policies)) {
    for (const auto& policy : _policies) {
        policy->TriggerUpdate().Subscribe(this, &AchievementUpdatePolicyArray::OnUpdateTriggered);
    }
}

AchievementUpdatePolicyArray::~AchievementUpdatePolicyArray() {
    for (const auto& policy : _policies) policy->TriggerUpdate().UnsubscribeAll(this);
}

void AchievementUpdatePolicyArray::OnUpdateTriggered(std::vector<AchievementType> list) {
    _triggerUpdate(std::move(list));
}

void AchievementUpdatePolicyArray::UpdatePolicyEvents() {
    for (const auto& policy : _policies) policy->UpdatePolicyEvents();
}

PostGamePlayedUpdatePolicy::PostGamePlayedUpdatePolicy() {
    App::MenusLoaded().Subscribe(this, &PostGamePlayedUpdatePolicy::OnMenusLoaded);
}

PostGamePlayedUpdatePolicy::~PostGamePlayedUpdatePolicy() {
    // At shutdown the application and its events are already gone.
    if (!App::IsValid()) return;
    App::MenusLoaded().UnsubscribeAll(this);
    pvp::ArenaIngameController::OnMatchResultReceived().UnsubscribeAll(this);
}

void PostGamePlayedUpdatePolicy::OnMenusLoaded() {
    // The menus load at start-up too, before any level.
    const Ref<campaign::LevelData> level = App::CurrentLevel();
    if (!level) return;
    _triggerUpdate(GetAchievementsToUpdateBasedOnLevelTypePlayed(*level));
}

std::vector<AchievementType> PostGamePlayedUpdatePolicy::GetAchievementsToUpdateBasedOnLevelTypePlayed(
    const campaign::LevelData& level) {
    return level.IsTournament() ? AchievementGroups::ZivazAruAchievements()
                                : AchievementGroups::SinglePlayerAchievements();
}

void PostGamePlayedUpdatePolicy::UpdatePolicyEvents() {
    // Listened to once only: a match scene started twice before its result (a reload) would otherwise subscribe
    // twice, and its one result would send the PvP group to the server twice.
    pvp::ArenaIngameController::OnMatchResultReceived().UnsubscribeAll(this);
    pvp::ArenaIngameController::OnMatchResultReceived().Subscribe(this,
                                                                  &PostGamePlayedUpdatePolicy::OnMatchResultReceived);
}

void PostGamePlayedUpdatePolicy::OnMatchResultReceived(const pvp::MatchEndResult&) {
    // The match empties its event as it ends, so this hears only the result of the match that asked.
    const Ref<campaign::LevelData> level = App::CurrentLevel();
    if (!level || !level->IsArena()) return;
    _triggerUpdate(AchievementGroups::PvPAchievements());
}

PurchaseUpdatePolicy::PurchaseUpdatePolicy() {
    App::LevelLoaded().Subscribe(this, &PurchaseUpdatePolicy::OnLevelLoaded);
    App::MenusLoaded().Subscribe(this, &PurchaseUpdatePolicy::OnMenusLoaded);
    SubscribeToStoreBuy();
}

PurchaseUpdatePolicy::~PurchaseUpdatePolicy() {
    // As above: nothing to leave at shutdown.
    if (!App::IsValid()) return;
    UnsubscribeFromStoreBuy();
    App::LevelLoaded().UnsubscribeAll(this);
    App::MenusLoaded().UnsubscribeAll(this);
}

void PurchaseUpdatePolicy::SubscribeToStoreBuy() {
    UnsubscribeFromStoreBuy();
    App::Store().ItemBought.Subscribe(this, &PurchaseUpdatePolicy::OnItemBought);
}

void PurchaseUpdatePolicy::UnsubscribeFromStoreBuy() {
    if (App::IsValid()) App::Store().ItemBought.UnsubscribeAll(this);
}

void PurchaseUpdatePolicy::OnItemBought(store::IBuyable&, int, store::Currency) {
    _triggerUpdate(AchievementGroups::PurchaseAchievements());
}

std::unique_ptr<IAchievementUpdatePolicy> UpdatePolicyFactory::Get() const {
    if (!_achievementsFeatureFlag.Enabled()) return std::make_unique<UpdatePolicyThatNeverTriggers>();
    std::vector<std::unique_ptr<IAchievementUpdatePolicy>> policies;
    policies.push_back(std::make_unique<PostGamePlayedUpdatePolicy>());
    policies.push_back(std::make_unique<PurchaseUpdatePolicy>());
    return std::make_unique<AchievementUpdatePolicyArray>(std::move(policies));
}

}  // namespace karvex::achievements
