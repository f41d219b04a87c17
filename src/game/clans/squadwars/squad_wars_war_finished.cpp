#include "game/clans/squadwars/squad_wars_war_finished.h"

#include <utility>

#include "base/format.h"
#include "base/guard.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/windows/view_factory.h"
#include "game/app/app.h"
#include "game/clans/squadwars/squad_wars_resources.h"
#include "game/economy/rewards/apply_and_deliver_claimable_receipt.h"
#include "game/economy/rewards/claimable_handler.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/liveevents/hub/reward_thumbnail_view.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/profile_reward_applier.h"

namespace karvex::clans {

KARVEX_COMPONENT(WarFinishedTrophiesStatusView);
KARVEX_COMPONENT(TugOfWarRewardCollectorView);
KARVEX_COMPONENT(WarFinishedBgColorView);
KARVEX_COMPONENT(WarFinishedParticlesColorView);
KARVEX_COMPONENT(SquadWarsLiveEventWarFinishedViewContainer);

using liveevents::RewardType;
using localization::Localization;

namespace {

bool Won(const SquadWarsLiveEventData& data) {
    return data.warResult && data.warResult->wonWar;
}

}  // namespace

void WarFinishedTrophiesStatusView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_trophies", _trophies);
    fields.Required("_status", _status);
}

void WarFinishedTrophiesStatusView::Setup(const std::string& trophies, bool won) {
    _trophies->SetText(trophies);
    _status->SetKey(won ? "LiveEventSquadWarsWon" : "LiveEventSquadWarsLost");
}

const std::string& WarFinishedTrophiesStatusView::TrophiesText() const {
    return _trophies->Text();
}

void TugOfWarRewardCollectorView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_thumbnail", _thumbnail);
    fields.Required("_amount", _amount);
    fields.Required("_counter", _counter);
    fields.Required("_collectButton", _collectButton);
    fields.Method("OnCollect", &TugOfWarRewardCollectorView::OnCollect);
}

void TugOfWarRewardCollectorView::ShowReward(const RewardViewInfo& reward, std::size_t index, std::size_t count) {
    _thumbnail->SetThumbnail(reward);
    const bool item = reward.RewardType == RewardType::Weapon || reward.RewardType == RewardType::Gear;
    _amount->SetText(item ? Localization::Get(reward.RewardTitle) : reward.RewardTitle);
    _counter->SetText(Format("{0}/{1}", index + 1, count));
    _collectButton->SetInteractable(true);
}

void TugOfWarRewardCollectorView::SetCollectInteractable(bool interactable) {
    _collectButton->SetInteractable(interactable);
}

bool TugOfWarRewardCollectorView::IsCollectInteractable() const {
    return _collectButton->Interactable();
}

void TugOfWarRewardCollectorView::OnCollect() {
    if (!_collectButton->Interactable()) return;
    _collectButton->SetInteractable(false);
    CollectClicked();
}

void WarFinishedColorView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("image", _image);
    fields("wonColor", _wonColor);
    fields("lostColor", _lostColor);
}

void WarFinishedColorView::SetColor(bool won) {
    _won = won;
    _image->SetColor(won ? _wonColor : _lostColor);
}

SquadWarsTrophiesStatusPresenter::SquadWarsTrophiesStatusPresenter(const Ref<WarFinishedTrophiesStatusView>& view,
                                                                   const SquadWarsLiveEventData& data,
                                                                   const core::TagLogger& /*logger*/) {
    const int delta = data.warResult ? data.warResult->trophiesDelta : 0;
    view->Setup(delta > 0 ? "+" + std::to_string(delta) : std::to_string(delta), Won(data));
}

std::vector<RewardViewInfo> SquadWarsTugOfWarRewardCollectorPresenter::BuildRewards(
    const economy::ClaimableReceipt& receipt) {
    std::vector<RewardViewInfo> rewards;
    for (const auto& weapon : receipt.weapons) rewards.push_back({weapon.id, weapon.id, 1, RewardType::Weapon});
    for (const auto& gear : receipt.gears) rewards.push_back({gear.id, gear.id, 1, RewardType::Gear});
    for (const auto& bullets : receipt.specialBullets) {
        if (bullets.amount > 0)
            rewards.push_back({bullets.id, std::to_string(bullets.amount), bullets.amount, RewardType::SpecialBullets});
    }
    if (receipt.gems > 0) {
        const std::int64_t shown = store::UiHardCurrencyMultiplier::GetDisplayValue(std::int64_t{receipt.gems});
        rewards.push_back({"", Format("{0:N0}", shown), receipt.gems, RewardType::Gem});
    }
    if (receipt.gold > 0) rewards.push_back({"", Format("{0:N0}", receipt.gold), receipt.gold, RewardType::Gold});
    if (receipt.tokens > 0)
        rewards.push_back({"", Format("{0:N0}", receipt.tokens), receipt.tokens, RewardType::Token});
    for (const auto& [currency, amount] : receipt.currencies) {
        if (amount > 0) rewards.push_back({currency, Format("{0:N0}", amount), amount, RewardType::GenericCurrency});
    }
    return rewards;
}

SquadWarsTugOfWarRewardCollectorPresenter::SquadWarsTugOfWarRewardCollectorPresenter(
    const Ref<TugOfWarRewardCollectorView>& view, const liveevents::LiveEvent& /*liveEvent*/,
    const SquadWarsLiveEventData& data, const core::TagLogger& /*logger*/)
    : _view(view) {
    if (data.warResult && data.warResult->rewardsReceipt) _rewards = BuildRewards(*data.warResult->rewardsReceipt);
    _view->GetSceneObject().SetActive(!_rewards.empty());
    if (_rewards.empty()) return;
    _view->ShowReward(_rewards[0], 0, _rewards.size());
    _view->CollectClicked.Subscribe(this, &SquadWarsTugOfWarRewardCollectorPresenter::OnCollect);
}

SquadWarsTugOfWarRewardCollectorPresenter::~SquadWarsTugOfWarRewardCollectorPresenter() {
    if (_view) _view->CollectClicked.UnsubscribeAll(this);
}

void SquadWarsTugOfWarRewardCollectorPresenter::OnCollect() {
    if (_current >= _rewards.size()) return;
    const std::size_t collected = _current;
    const bool last = collected + 1 == _rewards.size();
    if (!last) {
        ++_current;
        _view->ShowReward(_rewards[_current], _current, _rewards.size());
    }
    CollectButtonClicked(_rewards[collected], last);
}

void SquadWarsTugOfWarRewardCollectorPresenter::RetryLast() {
    if (_view) _view->SetCollectInteractable(true);
}

SquadWarsBgRecolorPresenter::SquadWarsBgRecolorPresenter(const Ref<WarFinishedBgColorView>& view,
                                                         const SquadWarsLiveEventData& data,
                                                         const core::TagLogger& /*logger*/) {
    if (view) view->SetColor(Won(data));
}

SquadWarsParticlesRecolorPresenter::SquadWarsParticlesRecolorPresenter(const Ref<WarFinishedParticlesColorView>& view,
                                                                       const SquadWarsLiveEventData& data,
                                                                       const core::TagLogger& /*logger*/) {
    if (view) view->SetColor(Won(data));
}

void SquadWarsLiveEventWarFinishedViewContainer::Describe(Fields& fields) {
    DestructableComponentView::Describe(fields);
    fields.Required("WarFinishedTrophiesStatusView", _trophies);
    fields.Required("TugOfWarRewardCollectorView", _collector);
    fields.Required("WarFinishedBgColorView", _background);
    fields.Required("WarFinishedParticlesColorView", _particles);
}

SquadWarsLiveEventWarFinishedScreenPresentation::SquadWarsLiveEventWarFinishedScreenPresentation(
    ui::IViewSpawner& rootViewSpawner, const core::TagLogger& logger, const liveevents::LiveEvent& liveEvent,
    std::shared_ptr<SquadWarsLiveEventData> data, ui::PopupFactory& popupFactory)
    : _rootViewSpawner(rootViewSpawner),
      _eventId(liveEvent.id),
      _data(std::move(data)),
      _popupFactory(popupFactory),
      _logger(logger.WithTags({"view-controller"})),
      _claims(std::make_unique<economy::ClaimableHandler>(app::App::MetagameCommunication())) {}

SquadWarsLiveEventWarFinishedScreenPresentation::~SquadWarsLiveEventWarFinishedScreenPresentation() {
    UnregisterEvents();
}

void SquadWarsLiveEventWarFinishedScreenPresentation::Show() {
    const liveevents::LiveEvent* event = liveevents::FindListedEvent(_eventId);
    const Ref<SquadWarsLiveEventUIResourceProvider> resources = SquadWarsLiveEventUIResourceProvider::Get();
    const Ref<SceneObject> viewTemplate = resources ? resources->GetSquadWarsLiveEventWarFinishedView() : nullptr;
    if (!event || !_data || !_data->warResult || !viewTemplate) {
        _logger.LogError("The end of the war {0} has no event, result or template", _eventId);
        return;
    }
    _container = _rootViewSpawner.InstantiateView<SquadWarsLiveEventWarFinishedViewContainer>(viewTemplate);
    _trophiesStatusPresenter = std::make_unique<SquadWarsTrophiesStatusPresenter>(
        _container->GetWarFinishedTrophiesStatusView(), *_data, _logger);
    _collectorPresenter = std::make_unique<SquadWarsTugOfWarRewardCollectorPresenter>(
        _container->GetTugOfWarRewardCollectorView(), *event, *_data, _logger);
    _bgRecolorPresenter =
        std::make_unique<SquadWarsBgRecolorPresenter>(_container->GetWarFinishedBgColorView(), *_data, _logger);
    _particlesRecolorPresenter = std::make_unique<SquadWarsParticlesRecolorPresenter>(
        _container->GetWarFinishedParticlesColorView(), *_data, _logger);
    RegisterEvents();
    _container->Show();
}

void SquadWarsLiveEventWarFinishedScreenPresentation::RegisterEvents() {
    _collectorPresenter->CollectButtonClicked.UnsubscribeAll(this);
    _collectorPresenter->CollectButtonClicked.Subscribe(
        this, &SquadWarsLiveEventWarFinishedScreenPresentation::OnCollectButtonClicked);
}

void SquadWarsLiveEventWarFinishedScreenPresentation::UnregisterEvents() {
    RewardsClaimed.Clear();
    if (_collectorPresenter) _collectorPresenter->CollectButtonClicked.UnsubscribeAll(this);
}

void SquadWarsLiveEventWarFinishedScreenPresentation::OnCollectButtonClicked(const RewardViewInfo& /*rewardViewInfo*/,
                                                                             bool isLastReward) {
    // Each collect steps through the rewards; the server grants the whole receipt once, at the last one.
    if (!isLastReward || _claiming || !_data || !_data->warResult) return;
    _claiming = true;
    _claims->ApplyClaim(_data->warResult->claimableId,
                        Guard(this, [this](bool success, const economy::ClaimableHandler::ApplyClaimResponse& answer) {
                            OnClaimed(success, answer.receipt);
                        }));
}

void SquadWarsLiveEventWarFinishedScreenPresentation::OnClaimed(
    bool success, const std::optional<economy::ClaimableReceipt>& receipt) {
    _claiming = false;
    if (!success) {
        // Nothing was granted: the last reward can be collected again.
        if (_collectorPresenter) _collectorPresenter->RetryLast();
        return;
    }
    if (receipt && !receipt->IsEmpty()) {
        _applier = std::make_unique<economy::ApplyAndDeliverClaimableReceipt>(
            economy::CollectRewardsPopupPlayer::Of(_popupFactory), store::ProfileRewardApplier());
        // The collector has shown each reward already; only the grant remains.
        (void)_applier->Apply(*receipt);
    }
    if (_data && _data->warResult) _data->warResult->hasClaimedRewards = true;
    RewardsClaimed();
    Dismiss();
}

void SquadWarsLiveEventWarFinishedScreenPresentation::Dismiss() {
    if (!_container) return;
    UnregisterEvents();
    _container->Dismiss();
    _container = nullptr;
}

}  // namespace karvex::clans
