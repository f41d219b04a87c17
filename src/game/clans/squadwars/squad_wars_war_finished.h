#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/views/component_view.h"
#include "game/clans/squadwars/squad_wars_data.h"
#include "game/liveevents/model/reward_view_info.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex

namespace karvex::ui {
class IViewSpawner;
class PopupFactory;
}  // namespace karvex::ui

namespace karvex::economy {
class ApplyAndDeliverClaimableReceipt;
class ClaimableHandler;
}  // namespace karvex::economy

namespace karvex::liveevents {
class RewardThumbnailView;
struct LiveEvent;
}  // namespace karvex::liveevents

namespace karvex::clans {

using RewardViewInfo = liveevents::EventHubRewardsViewDataBuilder::RewardViewInfo;

/// The trophies that the war won or lost the squad, and whether it won.
class WarFinishedTrophiesStatusView : public Component {
public:
    void Describe(Fields& fields) override;
    void Setup(const std::string& trophies, bool won);
    const std::string& TrophiesText() const;

private:
    Ref<Label> _trophies;
    Ref<Label> _status;
};

/// The war's rewards one at a time, each with its collect button.
class TugOfWarRewardCollectorView : public Component {
public:
    Signal<> CollectClicked;

    void Describe(Fields& fields) override;

    /// Shows the reward at that place of the queue.
    void ShowReward(const RewardViewInfo& reward, std::size_t index, std::size_t count);
    void SetCollectInteractable(bool interactable);
    bool IsCollectInteractable() const;

    void OnCollect();

private:
    Ref<liveevents::RewardThumbnailView> _thumbnail;
    Ref<Label> _amount;
    Ref<Label> _counter;
    Ref<Button> _collectButton;
};

/// A picture of the war-finished screen coloured by the outcome.
class WarFinishedColorView : public Component {
public:
    void Describe(Fields& fields) override;
    void SetColor(bool won);
    bool IsWonColor() const { return _won; }

private:
    Ref<Image> _image;
    Color _wonColor{0.18F, 0.55F, 0.24F, 1};
    Color _lostColor{0.55F, 0.16F, 0.16F, 1};
    bool _won = false;
};

class WarFinishedBgColorView : public WarFinishedColorView {};
class WarFinishedParticlesColorView : public WarFinishedColorView {};

/// The trophy change, with "+" before a gain, and the outcome.
class SquadWarsTrophiesStatusPresenter {
public:
    SquadWarsTrophiesStatusPresenter(const Ref<WarFinishedTrophiesStatusView>& view, const SquadWarsLiveEventData& data,
                                     const core::TagLogger& logger);
};

/// Queues the result's rewards in the collector, or hides it without any; tells each collect and whether it was the
/// last.
class SquadWarsTugOfWarRewardCollectorPresenter : public Tracked {
public:
    Signal<const RewardViewInfo&, bool> CollectButtonClicked;

    SquadWarsTugOfWarRewardCollectorPresenter(const Ref<TugOfWarRewardCollectorView>& view,
                                              const liveevents::LiveEvent& liveEvent,
                                              const SquadWarsLiveEventData& data, const core::TagLogger& logger);
    ~SquadWarsTugOfWarRewardCollectorPresenter() override;

    /// The receipt's rewards in the order the collector shows them: weapons, gear, special bullets, gems, gold,
    /// tokens, the other currencies.
    static std::vector<RewardViewInfo> BuildRewards(const economy::ClaimableReceipt& receipt);

    const std::vector<RewardViewInfo>& Rewards() const { return _rewards; }
    std::size_t Current() const { return _current; }
    /// After a refused last collect, lets the player try it again.
    void RetryLast();

private:
    void OnCollect();

    Ref<TugOfWarRewardCollectorView> _view;
    std::vector<RewardViewInfo> _rewards;
    std::size_t _current = 0;
};

class SquadWarsBgRecolorPresenter {
public:
    SquadWarsBgRecolorPresenter(const Ref<WarFinishedBgColorView>& view, const SquadWarsLiveEventData& data,
                                const core::TagLogger& logger);
};

class SquadWarsParticlesRecolorPresenter {
public:
    SquadWarsParticlesRecolorPresenter(const Ref<WarFinishedParticlesColorView>& view,
                                       const SquadWarsLiveEventData& data, const core::TagLogger& logger);
};

/// The end of a war over its main screen while its rewards wait to be collected.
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
    void OnClaimed(bool success, const std::optional<economy::ClaimableReceipt>& receipt);

    ui::IViewSpawner& _rootViewSpawner;
    std::string _eventId;
    std::shared_ptr<SquadWarsLiveEventData> _data;
    ui::PopupFactory& _popupFactory;
    core::TagLogger _logger;
    std::unique_ptr<economy::ClaimableHandler> _claims;
    std::unique_ptr<economy::ApplyAndDeliverClaimableReceipt> _applier;
    std::unique_ptr<SquadWarsTrophiesStatusPresenter> _trophiesStatusPresenter;
    std::unique_ptr<SquadWarsTugOfWarRewardCollectorPresenter> _collectorPresenter;
    std::unique_ptr<SquadWarsBgRecolorPresenter> _bgRecolorPresenter;
    std::unique_ptr<SquadWarsParticlesRecolorPresenter> _particlesRecolorPresenter;
    Ref<SquadWarsLiveEventWarFinishedViewContainer> _container;
    bool _claiming = false;
};

}  // namespace karvex::clans
