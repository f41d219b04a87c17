#include "game/pvp/rewards/weekly_competition_prize.h"

#include "base/format.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/app/app.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/clans/service/clans_interactor.h"
#include "game/profile/profile.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/rewards/multiplayer_reward_repository.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/views/weapon_view.h"

namespace karvex::pvp {

using analytics::Analytics;
using localization::Localization;
using profilehub::RankingReward;

KARVEX_ASSET(PvpReward);
KARVEX_COMPONENT(PvpRewardPopup);

void PvpReward::Apply() {
    Give(false);
}

void PvpReward::ApplyHeldByServer() {
    Give(true);
}

void PvpReward::Give(bool heldByServer) {
    Grant("PvpRankingReward", true, "Pvp.WeeklyCompetition.Reward", "Pvp", heldByServer);
    App::SaveGame();
}

bool WeeklyCompetitionPrizeProvider::HasReward() const {
    // The player's own prize, once handed out, waits with the PvP manager until it is collected, also over a restart.
    if (!_isClanReward && _multiplayerManager.CurrentReward()) return true;
    // The squad's waits the same way with the clans service.
    if (_isClanReward && App::IsValid() && App::ClansInteractor().CurrentRewardPvp()) return true;
    return _weeklyCompetitionPrizeAsyncData.HasPrize();
}

Ref<RankingReward> WeeklyCompetitionPrizeProvider::GetCollectedRankingReward() {
    const bool fetched = _weeklyCompetitionPrizeAsyncData.HasPrize();
    _weeklyCompetitionPrizeAsyncData.SetPrizeAsCollected();
    const auto& prize = _weeklyCompetitionPrizeAsyncData.GetTournamentRewardResource();
    if (!_isClanReward) {
        // The server hands the prize out once: the manager keeps it saved until the player has collected it.
        if (fetched && !_multiplayerManager.PendingReward()) _multiplayerManager.HoldPrize(*prize);
        return _multiplayerManager.CurrentReward();
    }
    if (App::IsValid()) {
        clans::ClansInteractor& clans = App::ClansInteractor();
        if (fetched && !clans.PendingArenaPrize()) clans.HoldArenaPrize(*prize);
        return clans.CurrentRewardPvp();
    }
    if (!prize) return nullptr;
    const MultiplayerRewardRepository& repository = _multiplayerManager.RewardRepository();
    // A tier outside the table takes its nearest end; a table the server sent empty has no row to give.
    const Ref<RankingReward> row = repository.RewardForClanPosition(prize->Index);
    if (row) row->Position = prize->Position;
    return row;
}

void WeeklyCompetitionPrizeAvailabilityChecker::CheckPrizeAvailability() {
    if (!_weeklyCompetitionPrizeProvider.HasReward()) {
        if (NoPrizesToCollect) NoPrizesToCollect();
        return;
    }
    const Ref<RankingReward> reward = _weeklyCompetitionPrizeProvider.GetCollectedRankingReward();
    if (!reward) {
        if (NoPrizesToCollect) NoPrizesToCollect();
        return;
    }
    if (HasPrizeToCollect) HasPrizeToCollect(reward);
}

void WeeklyCompetitionPrizeApplier::ExpectPrizeApplication(const Ref<RankingReward>& reward, bool isClanReward) {
    _rewardToBeApplied = reward;
    reward->IsClanReward = isClanReward;
    _isExpectingPrizeApplication = true;
}

void WeeklyCompetitionPrizeApplier::ApplyRankingReward() {
    if (!_isExpectingPrizeApplication) return;
    _isExpectingPrizeApplication = false;
    _rewardToBeApplied->Apply();
    _rewardToBeApplied = nullptr;
}

void PvpRewardPopup::Describe(Fields& fields) {
    RankRewardsPopup::Describe(fields);
    fields.Required("_weaponView", _weaponView);
    fields.Required("_labelWeapon", _labelWeapon);
    fields.Required("_weaponsGroups", _weaponsGroups);
    fields.Required("_diamondGroup", _diamondGroup);
    fields.Required("_coinsGroup", _coinsGroup);
    fields.Required("_coinsLabel", _coinsLabel);
    fields.Required("_bundleTextureSetter", _bundleTextureSetter);
    fields("_smallViewOffSet", _smallViewOffSet);
}

void PvpRewardPopup::Show(int diamonds, std::int64_t coins, int position, const Ref<weapons::WeaponData>& weapon,
                          std::function<void()> onCollect, bool showThumb) {
    RankRewardsPopup::Show(diamonds, coins, position, std::move(onCollect));
    // The prize's coins are PvP coins, told with their own mark rather than the soft currency's: the base popup's
    // text would name them as coins of the other currency.
    _coinsLabel->SetText(Localization::Format("PvPCurrency", localization::Number(coins)));
    // The popup without a weapon is another copy of the same template: its weapon label would show the template's
    // own text.
    _labelWeapon->GetSceneObject().SetActive(bool(weapon));
    if (weapon) _labelWeapon->SetText(weapon->Title());
    if (weapon && _offsetApplied) {
        Offset(-_smallViewOffSet);
        _offsetApplied = false;
    } else if (!weapon && !_offsetApplied) {
        Offset(_smallViewOffSet);
        _offsetApplied = true;
    }
    SetWeapon(weapon, showThumb);
}

// The groups move by their shift, a displacement that the popup's layout leaves alone, rather than by their position,
// which that layout sets again.
void PvpRewardPopup::Offset(const Vector3& by) {
    for (const Ref<SceneObject>& group : {_diamondGroup, _coinsGroup}) {
        RectTransform& rect = *group->GetComponent<RectTransform>();
        rect.SetShift(rect.Shift() + by.XY());
    }
}

void PvpRewardPopup::SetWeapon(const Ref<weapons::WeaponData>& weapon, bool showThumb) {
    // The picture stands inside the weapon's group in this popup, beside the turning model: the group shows for a
    // weapon either way, and the model steps aside for the picture.
    _weaponsGroups->SetActive(bool(weapon));
    _weaponView->GetSceneObject().SetActive(weapon && !showThumb);
    _bundleTextureSetter->GetSceneObject().SetActive(weapon && showThumb);
    if (!weapon) return;
    if (showThumb) {
        _bundleTextureSetter->Setup(Ref<bundles::IBundledTexture>(weapon.Get()));
    } else {
        _weaponView->SetWeapon(weapon);
    }
}

PvpRewardPresenter::PvpRewardPresenter(ui::PopupFactory& popups) : _popups(&popups) {}

void PvpRewardPresenter::PresentCollectRewardPopup(const Ref<RankingReward>& reward) {
    // An empty reward table has no reward for any place.
    if (!reward) return;
    const Ref<weapons::WeaponData> weapon = reward->Weapon();
    Ref<PvpRewardPopup>& popup = weapon ? _rewardWithWeaponPopup : _rewardPopup;
    Ref<PvpRewardPopup>& other = weapon ? _rewardPopup : _rewardWithWeaponPopup;
    if (!popup) popup = _popups->Get<PvpRewardPopup>();
    popup->Show(reward->Diamonds(), reward->BattleTokens(), reward->Position, weapon,
                Guard(this, &PvpRewardPresenter::OnCollectPressed), reward->UseThumbAsView());
    // The two popups are two instances of the one template. The factory hands out a free instance, so the second is
    // taken while the first shows: taken later, it could be the first again.
    if (!other) other = _popups->Get<PvpRewardPopup>();
}

void PvpRewardPresenter::OnCollectPressed() {
    if (ClickCollect) ClickCollect();
}

void PvpRewardPresenter::DismissPopups() {
    for (const Ref<PvpRewardPopup>& popup : {_rewardWithWeaponPopup, _rewardPopup}) {
        if (popup && popup->IsShowing()) popup->Dismiss();
    }
}

bool PvpRewardPresenter::IsShowing() const {
    return (_rewardWithWeaponPopup && _rewardWithWeaponPopup->IsShowing()) ||
           (_rewardPopup && _rewardPopup->IsShowing());
}

void PvpRewardPresenter::Dismiss() {
    DismissPopups();
    if (FinishedPresentation) FinishedPresentation();
}

LegacyShowAndCollectRewards::LegacyShowAndCollectRewards(
    ui::PopupFactory& popups, const IFeatureAvailabilityChecker& weeklyCompetitionAvailability,
    IWeeklyCompetitionPrizeAsyncData& arenaPrize, IWeeklyCompetitionPrizeAsyncData& clanArenaPrize)
    : _weeklyCompetitionAvailabilityChecker(weeklyCompetitionAvailability),
      _multiplayerManager(App::PvpManager()),
      _arenaPrizeProvider(_multiplayerManager, arenaPrize, false),
      _clanArenaPrizeProvider(_multiplayerManager, clanArenaPrize, true),
      _arenaAvailabilityChecker(_arenaPrizeProvider),
      _clanArenaAvailabilityChecker(_clanArenaPrizeProvider),
      _arenaPresenter(std::make_unique<PvpRewardPresenter>(popups)),
      _clanArenaPresenter(std::make_unique<PvpRewardPresenter>(popups)) {
    _arenaAvailabilityChecker.HasPrizeToCollect = [this](const Ref<RankingReward>& reward) {
        _arenaPresenter->PresentCollectRewardPopup(reward);
        reward->IsClanReward = false;
    };
    _arenaAvailabilityChecker.NoPrizesToCollect = [this] { _clanArenaAvailabilityChecker.CheckPrizeAvailability(); };
    _arenaPresenter->FinishedPresentation = [this] { _clanArenaAvailabilityChecker.CheckPrizeAvailability(); };
    // The squad's prize is looked for before the player's is granted.
    _arenaPresenter->ClickCollect = [this] {
        _arenaPresenter->Dismiss();
        // The manager grants its kept prize and forgets it, so that it is neither granted again nor lost.
        _multiplayerManager.CollectCurrentPrize(nullptr);
    };
    _clanArenaAvailabilityChecker.HasPrizeToCollect = [this](const Ref<RankingReward>& reward) {
        _clanArenaPresenter->PresentCollectRewardPopup(reward);
        _clanArenaApplier.ExpectPrizeApplication(reward, true);
    };
    _clanArenaAvailabilityChecker.NoPrizesToCollect = [this] { FinishedPresentation(); };
    _clanArenaPresenter->FinishedPresentation = [this] { FinishedPresentation(); };
    _clanArenaPresenter->ClickCollect = [this] {
        _clanArenaPresenter->Dismiss();
        // The clans service grants its kept prize and forgets it, so that it is neither granted again nor lost.
        if (App::IsValid()) {
            _clanArenaApplier = {};
            App::ClansInteractor().CollectCurrentArenaPrize(nullptr);
        } else {
            _clanArenaApplier.ApplyRankingReward();
        }
    };
}

LegacyShowAndCollectRewards::~LegacyShowAndCollectRewards() {
    _arenaPresenter->DismissPopups();
    _clanArenaPresenter->DismissPopups();
}

void LegacyShowAndCollectRewards::Present() {
    if (!_weeklyCompetitionAvailabilityChecker.IsAvailable()) {
        FinishedPresentation();
        return;
    }
    _arenaAvailabilityChecker.CheckPrizeAvailability();
}

}  // namespace karvex::pvp
