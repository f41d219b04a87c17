#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "framework/ui/views/component_view.h"
#include "framework/ui/views/composer.h"
#include "game/metagame/records/arena_challenge.h"
#include "game/pvp/arenachallenge/arena_challenge_presenters.h"
#include "game/pvp/hub/screens/battle_area.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/screens/pvp_view_state.h"
#include "game/pvp/hub/screens/screen_changers.h"
#include "game/store/rewards/profile_reward_applier.h"

namespace karvex {
class Label;
class Transform;
}  // namespace karvex
namespace karvex::app {
class IDataFetcher;
class IDataFetchStatusReport;
}  // namespace karvex::app
namespace karvex::metagame {
class ArenaChallengeHandler;
class IMetagameCommunication;
}  // namespace karvex::metagame
namespace karvex::economy {
class CollectRewardsPopupPlayer;
}
namespace karvex::profile {
class Profile;
}
namespace karvex::ui {
class PopupFactory;
class WindowFactory;
}  // namespace karvex::ui

namespace karvex::pvp {

class AccumulatedPrizesBarView;
class IArenaChallengeDataProvider;
class IPvpInfoService;
class MatchStarter;
class PvpViewFactory;
class RoundCardBarView;
class RoundMiniProgressBarView;
class ViewPresetSelectorSwitcher;
class ViewPresetSwitcherGroup;

/// Takes the hard currency that the server reports spent off the profile.
class ProfileDiamondCharger {
public:
    explicit ProfileDiamondCharger(profile::Profile& userProfile) : _userProfile(userProfile) {}
    void ChargeDiamonds(int diamondsSpent) const;

private:
    profile::Profile& _userProfile;
};

struct ArenaChallengeCollectedPrizes {
    std::int64_t Coins = 0;
    int Diamonds = 0;
    int Tokens = 0;
    std::vector<std::string> WeaponIds;
    bool IsReceivingGemsBack = false;

    ArenaChallengeCollectedPrizes() = default;
    /// The server's collected prizes; the coins through the game's purchase soft-currency multiplier.
    explicit ArenaChallengeCollectedPrizes(const metagame::ArenaChallengeCollectedPrizesData& data);
};

/// What a bought continue cost, as the server tells it.
struct ContinueSuccessInfo {
    int DiamondsSpent = 0;
};

class ContinueChallenge : public Tracked {
public:
    explicit ContinueChallenge(metagame::ArenaChallengeHandler& handler) : _arenaChallengeHandler(handler) {}
    std::function<void(const ContinueSuccessInfo&)> ContinueChallengeSucceeded;
    std::function<void()> ContinueChallengeFailed;
    void RequestContinueChallenge();

private:
    metagame::ArenaChallengeHandler& _arenaChallengeHandler;
};

class LoseChallengePrizes : public Tracked {
public:
    explicit LoseChallengePrizes(metagame::ArenaChallengeHandler& handler) : _arenaChallengeHandler(handler) {}
    std::function<void()> LosePrizesSucceeded;
    std::function<void()> LosePrizesFailed;
    void RequestLoseChallengePrizes();

private:
    metagame::ArenaChallengeHandler& _arenaChallengeHandler;
};

class CollectPrizesApplicationAndPresentation;

/// Gives up the run and asks for its prizes. The server ends the run and hands the prizes over as it answers, so an
/// answer that comes after the collector's end (the player left the hub meanwhile, which destroys the tab) is still
/// granted, through `lateApplication`: dropped, the prizes would be lost, the run being over on the server.
class PrizeCollector : public Tracked {
public:
    explicit PrizeCollector(metagame::ArenaChallengeHandler& handler,
                            std::shared_ptr<CollectPrizesApplicationAndPresentation> lateApplication = {})
        : _arenaChallengeHandler(handler), _lateApplication(std::move(lateApplication)) {}
    std::function<void(const ArenaChallengeCollectedPrizes&)> CollectPrizesSucceeded;
    std::function<void()> CollectPrizesFailed;
    void RequestCollectPrizes();

private:
    metagame::ArenaChallengeHandler& _arenaChallengeHandler;
    std::shared_ptr<CollectPrizesApplicationAndPresentation> _lateApplication;
};

/// What the player lacks for a continue: its whole price, not the difference.
struct NotEnoughCurrencyInfo {
    int AmountNeeded = 0;
};

/// Whether the profile holds the next continue's price (nothing while the run's free continue is left).
class ContinueChallengeCurrencyChecker {
public:
    /// Both must outlive the checker.
    ContinueChallengeCurrencyChecker(const profile::Profile& userProfile, IArenaChallengeStateProvider& stateProvider)
        : _userProfile(userProfile), _stateProvider(stateProvider) {}
    std::function<void()> CanPurchase;
    std::function<void(const NotEnoughCurrencyInfo&)> NotEnoughCurrencyForPurchase;
    void TriggerCanPurchase() const;

private:
    const profile::Profile& _userProfile;
    IArenaChallengeStateProvider& _stateProvider;
};

/// Grants collected prizes to the profile and shows them in the collect-rewards popup.
class CollectPrizesApplicationAndPresentation {
public:
    CollectPrizesApplicationAndPresentation(economy::CollectRewardsPopupPlayer& collectRewardsPopupPlayer,
                                            store::ProfileRewardApplier profileRewardApplier);
    void ApplyAndPresentReward(const ArenaChallengeCollectedPrizes& prizes);

private:
    /// A grant may come after the player has left the menus (see `PrizeCollector`), the popup player with them: the
    /// prizes are then granted and reported all the same, and only the showing is left out.
    Ref<economy::CollectRewardsPopupPlayer> _collectRewardsPopupPlayer;
    store::ProfileRewardApplier _profileRewardApplier;
};

/// The three bars of the arena challenge tab, as its template sets them; the round markers are those of the layout
/// preset applied last.
class ArenaChallengeViewFactory : public Component {
public:
    void Describe(Fields& fields) override;

    AccumulatedPrizesBarView& GetAccumulatedPrizesBarView() const { return *_accumulatedPrizesBarView; }
    RoundCardBarView& GetRoundCardBarView() const { return *_roundCardBarView; }
    /// Throws when the active preset's object has no marker bar.
    RoundMiniProgressBarView& GetRoundProgressBarView() const;

private:
    Ref<AccumulatedPrizesBarView> _accumulatedPrizesBarView;
    Ref<RoundCardBarView> _roundCardBarView;
    Ref<ViewPresetSelectorSwitcher> _roundMiniProgressBarView;
};

/// The arena challenge tab's root: its two layouts, the second leaving room for the PvP loadout. Its bars are those of
/// the `ArenaChallengeViewFactory` beside it.
class PvpArenaChallengeView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    /// Preset B while the loadout panel is on, else A.
    void AdjustLayoutIfPvpLoadoutIsEnabled(bool isPvpLoadoutEnabled);

private:
    Ref<ViewPresetSwitcherGroup> _pvpLoadoutViewPresetSwitcher;
};

/// Builds and wires the PvP hub's arena challenge tab: its bars, popups and the flows of a run after its start.
class PvpArenaChallengeTabComposer : public ui::Composer, public IPvpTab {
public:
    /// What the hub passes; all of it outlives the tab.
    struct CompositionInfo {
        ui::WindowFactory* WindowFactory = nullptr;
        ui::PopupFactory* PopupFactory = nullptr;
        const PvpViewFactory* PvpViewFactory = nullptr;
        Transform* PvpViewContainer = nullptr;
        profile::Profile* UserProfile = nullptr;
        metagame::IMetagameCommunication* MetagameCommunication = nullptr;
        IMapScreenChanger* MapScreenChanger = nullptr;
        IArenaChallengeStateProvider* ArenaChallengeStateProvider = nullptr;
        MainViewPresentingQueue* MainViewPresentingQueue = nullptr;
        const IDiamondUiMultiplier* DiamondUiMultiplier = nullptr;
        /// The status of the hub's data fetch.
        app::IDataFetchStatusReport* DataFetchStatusReport = nullptr;
        IPvpInfoService* PvpInfoService = nullptr;
        const PvpMatchStatusController* PvpMatchStatusController = nullptr;
        MatchStarter* MatchStarter = nullptr;
        bool IsPvpLoadoutEnabled = false;
    };

    explicit PvpArenaChallengeTabComposer(const CompositionInfo& info);
    ~PvpArenaChallengeTabComposer() override;

    void ActivateTab() override;
    void DeactivateTab() override;

    /// Shows the won or the failed popup again when the run waits on one; false when it does not. The hub's battle
    /// button asks it before starting the next round: a lost round or a won ladder must be answered first, and the
    /// popup the player closed would otherwise stay away until the hub is built again.
    bool PresentPendingPopup();

protected:
    void OnStartFeature() override {}
    void OnDisposeFeature() override;

private:
    void Connect();
    void PresentLoading();
    void PresentLoaded();
    void Refresh();
    void OnContinued(int diamondsSpent);
    void OnCollected(const ArenaChallengeCollectedPrizes& prizes);
    void OnPrizesLost();
    void OnFailure();

    CompositionInfo _info;
    /// It belongs to the PvP data service, which may go first when the application ends.
    Ref<IArenaChallengeDataProvider> _fetcher;
    /// A window of the hub's scene, which may be gone before the tab when the scene is torn down.
    Ref<PvpArenaChallengeView> _view;
    Ref<ArenaChallengeViewFactory> _viewFactory;
    std::unique_ptr<metagame::ArenaChallengeHandler> _handler;
    std::unique_ptr<AsyncPresenterTrigger> _trigger;
    FeatureActivationChecker _activationChecker;
    /// The hub's, which builds a new one with each build, this tab with it.
    Ref<MatchStarter> _matchStarter;
    std::unique_ptr<AccumulatedPrizesBarPresenter> _prizesBarPresenter;
    std::unique_ptr<RoundCardBarPresenter> _cardBarPresenter;
    std::unique_ptr<RoundProgressBarPresenter> _progressBarPresenter;
    std::unique_ptr<FailedChallengePopupPresenter> _failedPresenter;
    std::unique_ptr<LosePrizesConfirmationPresenter> _losePrizesPresenter;
    std::unique_ptr<GiveUpAndCollectPrizesConfirmationPresenter> _giveUpPresenter;
    std::unique_ptr<InformationPopupPresenter> _informationPresenter;
    std::unique_ptr<WonChallengePopupPresenter> _wonPresenter;
    std::unique_ptr<NotEnoughCurrencyPresenter> _notEnoughCurrencyPresenter;
    std::unique_ptr<ContinueChallenge> _continueChallenge;
    std::unique_ptr<LoseChallengePrizes> _loseChallengePrizes;
    std::unique_ptr<PrizeCollector> _prizeCollector;
    std::unique_ptr<ContinueChallengeCurrencyChecker> _currencyChecker;
    std::unique_ptr<ProfileDiamondCharger> _diamondCharger;
    std::shared_ptr<CollectPrizesApplicationAndPresentation> _collectApplication;
    std::unique_ptr<LoadingWindowPresenter> _loadingWindowPresenter;
    std::unique_ptr<RouteFailedPopupPresenter> _routeFailedPresenter;
    bool _loadingShown = false;
    bool _active = false;
    bool _presented = false;
    bool _awaitingState = false;
    bool _disposed = false;
};

}  // namespace karvex::pvp
