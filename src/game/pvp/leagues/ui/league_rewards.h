#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/widgets/sprite.h"
#include "game/pvp/hub/data/league_progress.h"

namespace karvex::store {
class IProfileRewardApplier;
class IapSoftCurrencyMultiplier;
}  // namespace karvex::store

namespace karvex::economy {
class CollectRewardsPopupPlayer;
}

namespace karvex::pvp {

class IArenaStatsHandler;
class IFeatureSpriteProvider;
class ILeagueProgressProvider;

/// Gold as a reward gives it.
class ISoftCurrencyRewardMultiplier {
public:
    virtual ~ISoftCurrencyRewardMultiplier() = default;
    virtual std::int64_t GetSoftCurrencyRewardAmount(std::int64_t baseSoftValue) const = 0;
};

/// The base amount times the purchases' soft-currency multiplier.
class SoftCurrencyRewardMultiplier final : public ISoftCurrencyRewardMultiplier {
public:
    explicit SoftCurrencyRewardMultiplier(const store::IapSoftCurrencyMultiplier& iapSoftCurrencyMultiplier)
        : _iapSoftCurrencyMultiplier(iapSoftCurrencyMultiplier) {}
    std::int64_t GetSoftCurrencyRewardAmount(std::int64_t baseSoftValue) const override;

private:
    const store::IapSoftCurrencyMultiplier& _iapSoftCurrencyMultiplier;
};

/// The names of the features that trophies unlock.
class IFeatureNameLocalizationProvider {
public:
    virtual ~IFeatureNameLocalizationProvider() = default;
    /// "NONE" for a feature there is not.
    virtual std::string GetFeatureName(UnlockableFeature::FeatureType featureType) const = 0;
};

class FeatureNameLocalizationProvider final : public IFeatureNameLocalizationProvider {
public:
    std::string GetFeatureName(UnlockableFeature::FeatureType featureType) const override;
};

/// Claims league rewards on the server; the answer comes as one of its two events.
class ILeagueRewardCollector {
public:
    virtual ~ILeagueRewardCollector() = default;
    virtual void ClaimLeagueReward(const LeagueReward& reward) = 0;
    Signal<const LeagueReward&> ClaimSucceeded;
    Signal<> ClaimFailed;
};

/// Claims feature unlocks on the server; the answer comes as one of its two events.
class IUnlockableFeatureClaimer {
public:
    virtual ~IUnlockableFeatureClaimer() = default;
    virtual void ClaimFeatureUnlock(const UnlockableFeature& feature) = 0;
    Signal<const UnlockableFeature&> ClaimSucceeded;
    Signal<> ClaimFailed;
};

/// Claims a league reward on the server, once its trophies, its series and its content allow; one claim at a time.
class LeagueRewardClaimer final : public ILeagueRewardCollector, public Tracked {
public:
    LeagueRewardClaimer(const ILeagueProgressProvider& leagueProgressProvider, IArenaStatsHandler& arenaStatsHandler)
        : _leagueProgressProvider(leagueProgressProvider), _arenaStatsHandler(arenaStatsHandler) {}

    /// A claim that the local checks refuse, or one made while another waits for its answer, sends nothing.
    void ClaimLeagueReward(const LeagueReward& reward) override;

private:
    const ILeagueProgressProvider& _leagueProgressProvider;
    IArenaStatsHandler& _arenaStatsHandler;
    bool _isWaitingClaimResponse = false;
};

class UnlockableFeatureClaimer final : public IUnlockableFeatureClaimer, public Tracked {
public:
    UnlockableFeatureClaimer(const ILeagueProgressProvider& leagueProgressProvider,
                             IArenaStatsHandler& arenaStatsHandler)
        : _leagueProgressProvider(leagueProgressProvider), _arenaStatsHandler(arenaStatsHandler) {}

    void ClaimFeatureUnlock(const UnlockableFeature& feature) override;

private:
    const ILeagueProgressProvider& _leagueProgressProvider;
    IArenaStatsHandler& _arenaStatsHandler;
    bool _isWaitingClaimResponse = false;
};

/// Credits a collected league reward to the profile: diamonds, multiplied gold and PvP coins.
class LeagueRewardApplier {
public:
    LeagueRewardApplier(store::IProfileRewardApplier& profileRewardApplier,
                        const ISoftCurrencyRewardMultiplier& softCurrencyRewardMultiplier)
        : _profileRewardApplier(profileRewardApplier), _softCurrencyRewardMultiplier(softCurrencyRewardMultiplier) {}

    void ApplyOnProfile(const LeagueReward& reward);

private:
    store::IProfileRewardApplier& _profileRewardApplier;
    const ISoftCurrencyRewardMultiplier& _softCurrencyRewardMultiplier;
};

/// Plays what a collected league reward gave.
class LeagueRewardClaimedPopupPresenter : public Tracked {
public:
    LeagueRewardClaimedPopupPresenter(economy::CollectRewardsPopupPlayer& player,
                                      const ISoftCurrencyRewardMultiplier& multiplier);
    ~LeagueRewardClaimedPopupPresenter() override;

    /// Each time the popup has shown what it had. The arena status tab's wiring gives it no listener: the tab
    /// refreshes the bar's reward as soon as the claim succeeds, so nothing waits on the popup to finish the claim.
    Signal<> RewardsCollected;

    void ShowCollectedRewards(const LeagueReward& reward);
    void Dispose();

private:
    /// Empties when the shared popup player goes with the menus.
    Ref<Tracked> _playerLife;
    economy::CollectRewardsPopupPlayer* _collectRewardsPopupPlayer;
    const ISoftCurrencyRewardMultiplier& _softCurrencyRewardMultiplier;
};

/// Announces a feature just unlocked, and tells when its popup has closed.
class UnlockableFeaturePopupPresenter : public Tracked {
public:
    UnlockableFeaturePopupPresenter(const IFeatureNameLocalizationProvider& featureNameLocalizationProvider,
                                    const IFeatureSpriteProvider& featureSpriteProvider,
                                    economy::CollectRewardsPopupPlayer& collectRewardsPopupPlayer)
        : _featureNameLocalizationProvider(featureNameLocalizationProvider),
          _featureSpriteProvider(featureSpriteProvider),
          _collectRewardsPopupPlayer(&collectRewardsPopupPlayer) {}
    ~UnlockableFeaturePopupPresenter() override;

    Signal<const UnlockableFeature&> Closed;

    void Present(const UnlockableFeature& feature);
    /// Does nothing: a popup still on screen tells of its feature when it closes. Only the destructor lets go of the
    /// shared popup player, which outlives the tab.
    void Dispose() {}

private:
    const IFeatureNameLocalizationProvider& _featureNameLocalizationProvider;
    const IFeatureSpriteProvider& _featureSpriteProvider;
    economy::CollectRewardsPopupPlayer* _collectRewardsPopupPlayer;
    std::optional<UnlockableFeature> _unlockableFeature;
};

}  // namespace karvex::pvp
