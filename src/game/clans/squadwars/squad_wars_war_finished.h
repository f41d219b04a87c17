#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/views/component_view.h"
#include "game/clans/squadwars/squad_wars_data.h"
#include "game/liveevents/model/reward_view_info.h"
#include "game/liveevents/model/rewards.h"
#include "game/store/rewards/profile_reward_applier.h"

namespace karvex {
class Button;
class Image;
class Label;
class ParticleSystem;
}  // namespace karvex

namespace karvex::bundles {
class ThumbnailFromBundleViewController;
}

namespace karvex::ui {
class IViewSpawner;
class PopupFactory;
}  // namespace karvex::ui

namespace karvex::economy {
class ApplyAndDeliverClaimableReceipt;
class CollectRewardsPopupPlayer;
class ClaimableHandler;
}  // namespace karvex::economy

namespace karvex::liveevents {
class RewardThumbnailView;
struct LiveEvent;
}  // namespace karvex::liveevents

namespace karvex::clans {

using RewardViewInfo = liveevents::EventHubRewardsViewDataBuilder::RewardViewInfo;

/// The trophies that the war won or lost the squad, and whether it won, flashed in the outcome's colours.
class WarFinishedTrophiesStatusView : public Component {
public:
    static constexpr std::string_view SquadWonKey = "LiveEventSquadWarsWon";
    static constexpr std::string_view SquadLostKey = "LiveEventSquadWarsLost";

    void Describe(Fields& fields) override;

    void SetTrophiesDelta(int value, bool warWon);
    /// Called by the screen's entrance animation.
    void ColorizeContainer();
    void ColorizeStatusText();

    /// What the trophies line shows, for the squad-war tests.
    bool Winner() const { return _winner; }
    const std::string& TrophiesText() const;
    const std::string& StatusText() const;

private:
    Ref<Label> _trophiesLabelText;
    Ref<Label> _trophiesAmountLabelText;
    Ref<Label> _squadStatusText;
    Ref<Image> _trophiesContainer;
    Color _containerWin{0.18F, 0.55F, 0.24F, 1};
    Color _containerLost{0.55F, 0.16F, 0.16F, 1};
    Color _statusTextWin{0.42F, 1, 0.54F, 1};
    Color _statusTextLost{1, 0.42F, 0.42F, 1};
    bool _winner = false;
};

/// The war-finished screen's background and figure, which take the outcome's colours.
class WarFinishedBgColorView : public Component {
public:
    void Describe(Fields& fields) override;

    /// Keeps the outcome and blacks the background out until `ColorizeBg`.
    void SetupBg(bool wonWar);
    /// Called by the screen's entrance animation.
    void ColorizeBg();

private:
    Ref<Image> _bg;
    Ref<Image> _dezivesImage;
    Color _bgWin{0.18F, 0.55F, 0.24F, 1};
    Color _bgLost{0.55F, 0.16F, 0.16F, 1};
    Color _dezivesWin{1, 1, 1, 1};
    Color _dezivesLost{0.7F, 0.7F, 0.7F, 1};
    bool _wonWar = false;
};

/// The bursts of the war-finished screen, tinted by the outcome. The engine's particle systems draw with the scene,
/// not through a renderer of the canvas's own, so a panel switched on needs no canvas renderer reinitialised.
class WarFinishedParticlesColorView : public Component {
public:
    void Describe(Fields& fields) override;
    void ColorizeParticles(bool wonWar);

private:
    Ref<ParticleSystem> _particleExplosion;
    Ref<ParticleSystem> _particleSparks;
    Color _winColor{0.42F, 1, 0.54F, 1};
    Color _lostColor{1, 0.42F, 0.42F, 1};
};

/// The war's rewards one at a time: the player collects the one on show, it flies off and the next comes in.
class TugOfWarRewardCollectorView : public Component {
public:
    void Describe(Fields& fields) override;

    void SetupCollectibleQueue(const std::vector<RewardViewInfo>& rewardViewInfo, const core::TagLogger& logger);
    /// Brings the reward on show in; the screen's entrance animation calls it for the first, the view for the rest.
    void AnimateShowReward();
    void OnCollectButtonClicked(const RewardViewInfo& reward, bool isLast);
    void AnimateCollectReward();
    void ContinueRewardCollectionAnimation();
    void OnRewardCollectedDone();
    void SetupRewardItemView(const RewardViewInfo& reward);

    /// The reward on show and its button, for the squad-war tests.
    const RewardViewInfo& CollectibleReward() const { return _collectibleRewardViewInfo; }
    bool IsLastCollectibleReward() const { return _isLastCollectibleReward; }
    bool IsCollectInteractable() const;
    const std::string& RewardNameText() const;

protected:
    void OnCreate() override;

private:
    void OnCollectTapped();
    /// The pictures of the reward on show.
    std::vector<Ref<Image>> Pictures() const;

    Ref<liveevents::RewardThumbnailView> _rewardThumbnailView;
    Ref<Label> _rewardName;
    Ref<Button> _collectButton;
    Ref<SceneObject> _fakeCollectButton;
    core::TagLogger _logger{{"squadwars-collector"}};
    std::shared_ptr<bundles::ThumbnailFromBundleViewController> _weaponThumbnailProvider;
    std::shared_ptr<bundles::ThumbnailFromBundleViewController> _gearThumbnailProvider;
    std::shared_ptr<bundles::ThumbnailFromBundleViewController> _specialBulletThumbnailProvider;
    std::deque<RewardViewInfo> _rewardQueue;

public:
    /// The reward on show, and whether it is the last.
    Signal<const RewardViewInfo&, bool> CollectButtonClicked;

private:
    RewardViewInfo _collectibleRewardViewInfo;
    bool _isLastCollectibleReward = false;
    /// A collect that is under way, so that both pictures' fades end it once.
    bool _collecting = false;
};

/// The trophy change, with "+" before a gain, and the outcome.
class SquadWarsTrophiesStatusPresenter {
public:
    SquadWarsTrophiesStatusPresenter(const Ref<WarFinishedTrophiesStatusView>& view, const SquadWarsLiveEventData* data,
                                     const core::TagLogger& logger);
    bool HasInitialized() const { return _data != nullptr; }
    void SetViewInfo(bool initialized);

private:
    Ref<WarFinishedTrophiesStatusView> _view;
    const SquadWarsLiveEventData* _data;
    core::TagLogger _logger;
};

/// Turns the result's receipt into the collector's rewards, or hides the collector when the receipt is empty.
class SquadWarsTugOfWarRewardCollectorPresenter {
public:
    SquadWarsTugOfWarRewardCollectorPresenter(const Ref<TugOfWarRewardCollectorView>& view,
                                              const liveevents::LiveEvent& liveEvent,
                                              const SquadWarsLiveEventData& squadWarsLiveEventData,
                                              const core::TagLogger& logger);

    Signal<const RewardViewInfo&, bool>& CollectButtonClicked() { return _view->CollectButtonClicked; }
    void SetViewInfo();
    /// The name of the one entry that stands for a receipt of which the collector can show nothing.
    static constexpr std::string_view WholeReceiptTitleKey = "RewardsScreenTitle";

    /// What the receipt grants that the collector can show: no boosts or loot boxes.
    static liveevents::Reward GenerateRewardFromReceipt(const std::optional<economy::ClaimableReceipt>& receipt);

    const std::vector<RewardViewInfo>& Rewards() const { return _rewardViewInfos; }

private:
    Ref<TugOfWarRewardCollectorView> _view;
    /// The event by its id: the next fetch of the live events' list replaces the entry while the screen is up.
    std::string _eventId;
    /// The war screen's record, which outlives its presenters.
    const SquadWarsLiveEventData* _squadWarsLiveEventData;
    core::TagLogger _logger;
    /// Read once from the war's receipt; `SetViewInfo` hands the same list on again.
    std::vector<RewardViewInfo> _rewardViewInfos;
};

/// Keeps the background and figure in the outcome's colours.
class SquadWarsBgRecolorPresenter {
public:
    SquadWarsBgRecolorPresenter(const Ref<WarFinishedBgColorView>& view, const SquadWarsLiveEventData* data,
                                const core::TagLogger& logger);
    bool HasInitialized() const { return _data != nullptr; }
    void SetViewInfo(bool initialized);

private:
    Ref<WarFinishedBgColorView> _view;
    const SquadWarsLiveEventData* _data;
    core::TagLogger _logger;
};

/// Tints the bursts in the outcome's colour.
class SquadWarsParticlesRecolorPresenter {
public:
    SquadWarsParticlesRecolorPresenter(const Ref<WarFinishedParticlesColorView>& view,
                                       const SquadWarsLiveEventData* data, const core::TagLogger& logger);
    bool HasInitialized() const { return _data != nullptr; }
    void SetViewInfo(bool initialized);

private:
    Ref<WarFinishedParticlesColorView> _view;
    const SquadWarsLiveEventData* _data;
    core::TagLogger _logger;
};

/// The end of a war over its main screen while its rewards wait to be collected. Its views are reached as `Get...`:
/// their bare names are those of the views' own classes.
class SquadWarsLiveEventWarFinishedViewContainer : public ui::DestructableComponentView {
public:
    void Describe(Fields& fields) override;

    const Ref<clans::WarFinishedTrophiesStatusView>& GetWarFinishedTrophiesStatusView() const { return _trophies; }
    const Ref<clans::TugOfWarRewardCollectorView>& GetTugOfWarRewardCollectorView() const { return _collector; }
    const Ref<clans::WarFinishedBgColorView>& GetWarFinishedBgColorView() const { return _background; }
    const Ref<clans::WarFinishedParticlesColorView>& GetWarFinishedParticlesColorView() const { return _particles; }

private:
    Ref<clans::WarFinishedTrophiesStatusView> _trophies;
    Ref<clans::TugOfWarRewardCollectorView> _collector;
    Ref<clans::WarFinishedBgColorView> _background;
    Ref<clans::WarFinishedParticlesColorView> _particles;
};

/// Shows a finished war's outcome and lets the player collect its rewards one by one. The last collect claims the
/// result's receipt on the server, which grants it once, and applies what the server granted.
class SquadWarsLiveEventWarFinishedScreenPresentation : public Tracked {
public:
    Signal<> RewardsClaimed;

    /// The popup factory shows, once the claim has granted them, the boosts and loot boxes that the collector does not.
    SquadWarsLiveEventWarFinishedScreenPresentation(ui::IViewSpawner& rootViewSpawner, const core::TagLogger& logger,
                                                    const liveevents::LiveEvent& liveEvent,
                                                    std::shared_ptr<SquadWarsLiveEventData> data,
                                                    ui::PopupFactory& popupFactory);
    ~SquadWarsLiveEventWarFinishedScreenPresentation() override;

    void Show();
    void Dismiss();
    void OnCollectButtonClicked(const RewardViewInfo& rewardViewInfo, bool isLastReward);

    const Ref<SquadWarsLiveEventWarFinishedViewContainer>& Container() const { return _container; }
    SquadWarsTugOfWarRewardCollectorPresenter* Collector() const { return _collectorPresenter.get(); }

private:
    void RegisterEvents();
    void UnregisterEvents();
    void OnClaimed(bool success);
    /// Applies what the server granted and marks the result collected, whether or not the screen is still up.
    static void ApplyClaimed(economy::ApplyAndDeliverClaimableReceipt& applier,
                             const Ref<economy::CollectRewardsPopupPlayer>& popups, SquadWarsLiveEventData& data,
                             const std::optional<economy::ClaimableReceipt>& receipt);

    ui::IViewSpawner& _rootViewSpawner;
    /// The event is held by its id and found in the service's list when shown: a fetch of the list replaces its events.
    std::string _eventId;
    std::shared_ptr<SquadWarsLiveEventData> _data;
    ui::PopupFactory& _popupFactory;
    core::TagLogger _logger;
    store::ProfileRewardApplier _profileRewardApplier;
    std::unique_ptr<economy::ClaimableHandler> _claims;
    std::unique_ptr<SquadWarsTrophiesStatusPresenter> _trophiesStatusPresenter;
    std::unique_ptr<SquadWarsTugOfWarRewardCollectorPresenter> _collectorPresenter;
    std::unique_ptr<SquadWarsBgRecolorPresenter> _bgRecolorPresenter;
    std::unique_ptr<SquadWarsParticlesRecolorPresenter> _particlesRecolorPresenter;
    Ref<SquadWarsLiveEventWarFinishedViewContainer> _container;
    bool _claiming = false;
};

}  // namespace karvex::clans
