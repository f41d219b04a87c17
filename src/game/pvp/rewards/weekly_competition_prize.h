#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/vector.h"
#include "game/economy/rewards/popups/rank_rewards_popup.h"
#include "game/profilehub/ranking_reward.h"

namespace karvex {
class Label;
class SceneObject;
}  // namespace karvex
namespace karvex::bundles {
class BundleTextureSetter;
}
namespace karvex::ui {
class PopupFactory;
}
namespace karvex::weapons {
class WeaponData;
class WeaponView;
}  // namespace karvex::weapons

namespace karvex::pvp {

class IFeatureAvailabilityChecker;
class MultiplayerManager;
class IWeeklyCompetitionPrizeAsyncData;

/// A row of the weekly PvP competition's prize tables: granting it adds its currencies and weapon to the profile.
class PvpReward : public profilehub::RankingReward {
public:
    void Apply() override;
    /// The same, once the profile has been rebuilt from the server's balances, which took in the prize's gems, tokens
    /// and weapon when the server handed it out: the coins, which the game keeps as its own, and the analytics.
    void ApplyHeldByServer() override;

private:
    void Give(bool heldByServer);
};

class IWeeklyCompetitionPrizeProvider {
public:
    virtual ~IWeeklyCompetitionPrizeProvider() = default;
    virtual bool HasReward() const = 0;
    /// Marks the fetched prize collected and gives the table's row of its tier, with the player's place.
    virtual Ref<profilehub::RankingReward> GetCollectedRankingReward() = 0;
};

/// The prize of one weekly competition, the player's own or his squad's, as the row of the PvP manager's table.
class WeeklyCompetitionPrizeProvider final : public IWeeklyCompetitionPrizeProvider {
public:
    WeeklyCompetitionPrizeProvider(MultiplayerManager& multiplayerManager,
                                   IWeeklyCompetitionPrizeAsyncData& weeklyCompetitionPrizeAsyncData, bool isClanReward)
        : _multiplayerManager(multiplayerManager),
          _weeklyCompetitionPrizeAsyncData(weeklyCompetitionPrizeAsyncData),
          _isClanReward(isClanReward) {}

    bool HasReward() const override;
    Ref<profilehub::RankingReward> GetCollectedRankingReward() override;

private:
    MultiplayerManager& _multiplayerManager;
    IWeeklyCompetitionPrizeAsyncData& _weeklyCompetitionPrizeAsyncData;
    bool _isClanReward;
};

/// Tells whether a prize waits, and which.
class WeeklyCompetitionPrizeAvailabilityChecker {
public:
    explicit WeeklyCompetitionPrizeAvailabilityChecker(IWeeklyCompetitionPrizeProvider& weeklyCompetitionPrizeProvider)
        : _weeklyCompetitionPrizeProvider(weeklyCompetitionPrizeProvider) {}

    void CheckPrizeAvailability();

private:
    IWeeklyCompetitionPrizeProvider& _weeklyCompetitionPrizeProvider;

public:
    std::function<void(const Ref<profilehub::RankingReward>&)> HasPrizeToCollect;
    std::function<void()> NoPrizesToCollect;
};

/// Grants a presented prize once its collect has been pressed.
class WeeklyCompetitionPrizeApplier {
public:
    /// Given the prize that the availability checker found, never none.
    void ExpectPrizeApplication(const Ref<profilehub::RankingReward>& reward, bool isClanReward);
    void ApplyRankingReward();

private:
    Ref<profilehub::RankingReward> _rewardToBeApplied;
    bool _isExpectingPrizeApplication = false;
};

/// A weekly competition's prize: the place, the diamonds, the PvP coins and the weapon, if there is one.
class PvpRewardPopup : public economy::RankRewardsPopup {
public:
    using RankRewardsPopup::Show;

    void Describe(Fields& fields) override;

    /// `coins` are the prize's PvP coins; the weapon's picture takes the place of its turning model with `showThumb`.
    void Show(int diamonds, std::int64_t coins, int position, const Ref<weapons::WeaponData>& weapon,
              std::function<void()> onCollect, bool showThumb);
    void SetWeapon(const Ref<weapons::WeaponData>& weapon, bool showThumb);

private:
    void Offset(const Vector3& by);

    Ref<weapons::WeaponView> _weaponView;
    Ref<Label> _labelWeapon;
    Ref<SceneObject> _weaponsGroups;
    Ref<SceneObject> _diamondGroup;
    Ref<SceneObject> _coinsGroup;
    Ref<Label> _coinsLabel;
    Ref<bundles::BundleTextureSetter> _bundleTextureSetter;
    Vector3 _smallViewOffSet{0, 50, 0};
    bool _offsetApplied = false;
};

/// Shows one prize, in the popup with the weapon when it has one.
class PvpRewardPresenter : public Tracked {
public:
    explicit PvpRewardPresenter(ui::PopupFactory& popups);

    void PresentCollectRewardPopup(const Ref<profilehub::RankingReward>& reward);
    void Dismiss();
    /// Takes both popups down without telling anyone.
    void DismissPopups();
    /// Either popup is on screen.
    bool IsShowing() const;

private:
    void OnCollectPressed();

    Ref<ui::PopupFactory> _popups;
    // Two instances of the popup's template, both taken from the factory when the first prize shows, so none until
    // then, and gone with the scene when it ends first: dismissing them checks.
    Ref<PvpRewardPopup> _rewardWithWeaponPopup;
    Ref<PvpRewardPopup> _rewardPopup;

public:
    std::function<void()> ClickCollect;
    std::function<void()> FinishedPresentation;
};

/// When the hub has loaded: the player's weekly competition prize, then his squad's, each granted once its collect is
/// pressed; nothing while the weekly competition is locked.
class LegacyShowAndCollectRewards : public Tracked {
public:
    /// The prizes' rows are the PvP manager's, which also keeps the player's prize until it is collected.
    LegacyShowAndCollectRewards(ui::PopupFactory& popups,
                                const IFeatureAvailabilityChecker& weeklyCompetitionAvailability,
                                IWeeklyCompetitionPrizeAsyncData& arenaPrize,
                                IWeeklyCompetitionPrizeAsyncData& clanArenaPrize);
    ~LegacyShowAndCollectRewards() override;

    void Present();

private:
    const IFeatureAvailabilityChecker& _weeklyCompetitionAvailabilityChecker;
    /// Keeps and grants the player's own prize; the squad's goes through its applier.
    MultiplayerManager& _multiplayerManager;
    WeeklyCompetitionPrizeProvider _arenaPrizeProvider;
    WeeklyCompetitionPrizeProvider _clanArenaPrizeProvider;
    WeeklyCompetitionPrizeAvailabilityChecker _arenaAvailabilityChecker;
    WeeklyCompetitionPrizeAvailabilityChecker _clanArenaAvailabilityChecker;
    WeeklyCompetitionPrizeApplier _clanArenaApplier;
    std::unique_ptr<PvpRewardPresenter> _arenaPresenter;
    std::unique_ptr<PvpRewardPresenter> _clanArenaPresenter;

public:
    Signal<> FinishedPresentation;
};

}  // namespace karvex::pvp
