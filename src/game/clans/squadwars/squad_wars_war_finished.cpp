#include "game/clans/squadwars/squad_wars_war_finished.h"

#include <string>
#include <utility>
#include <vector>

#include "base/format.h"
#include "base/guard.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweens.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/windows/view_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/views/thumbnail_controllers.h"
#include "game/clans/squadwars/squad_wars_resources.h"
#include "game/economy/rewards/apply_and_deliver_claimable_receipt.h"
#include "game/economy/rewards/claimable_handler.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/liveevents/hub/reward_thumbnail_view.h"
#include "game/liveevents/service/live_events_service.h"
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

// Trophies and outcome

void WarFinishedTrophiesStatusView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("trophiesLabelText", _trophiesLabelText);
    fields.Required("trophiesAmountLabelText", _trophiesAmountLabelText);
    fields.Required("squadStatusText", _squadStatusText);
    fields.Required("trophiesContainer", _trophiesContainer);
    fields("containerWin", _containerWin);
    fields("containerLost", _containerLost);
    fields("statusTextWin", _statusTextWin);
    fields("statusTextLost", _statusTextLost);
    fields.Method("ColorizeContainer", &WarFinishedTrophiesStatusView::ColorizeContainer);
    fields.Method("ColorizeStatusText", &WarFinishedTrophiesStatusView::ColorizeStatusText);
}

void WarFinishedTrophiesStatusView::SetTrophiesDelta(int value, bool warWon) {
    _winner = warWon;
    // In decimal, as the language writes its numbers, like every count on our screens.
    _trophiesAmountLabelText->SetText(value >= 1 ? "+" + localization::Number(value) : localization::Number(value));
    _squadStatusText->SetText(Localization::Get(_winner ? SquadWonKey : SquadLostKey));
}

void WarFinishedTrophiesStatusView::ColorizeContainer() {
    tween::ColorTo(*_trophiesContainer, _winner ? _containerWin : _containerLost, 0.5F);
}

void WarFinishedTrophiesStatusView::ColorizeStatusText() {
    Sequence(this)
        .Append(tween::ColorTo(*_squadStatusText, _winner ? _statusTextWin : _statusTextLost, 0.25F))
        .Append(tween::ColorTo(*_squadStatusText, Color::White, 0.25F));
}

const std::string& WarFinishedTrophiesStatusView::TrophiesText() const {
    return _trophiesAmountLabelText->Text();
}

const std::string& WarFinishedTrophiesStatusView::StatusText() const {
    return _squadStatusText->Text();
}

// Background

void WarFinishedBgColorView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("bg", _bg);
    fields.Required("dezivesImage", _dezivesImage);
    fields("bgWin", _bgWin);
    fields("bgLost", _bgLost);
    fields("dezivesWin", _dezivesWin);
    fields("dezivesLost", _dezivesLost);
    fields.Method("ColorizeBg", &WarFinishedBgColorView::ColorizeBg);
}

void WarFinishedBgColorView::SetupBg(bool won) {
    _wonWar = won;
    _bg->SetColor(Color::Black);
}

void WarFinishedBgColorView::ColorizeBg() {
    tween::ColorTo(*_bg, _wonWar ? _bgWin : _bgLost, 1);
    tween::ColorTo(*_dezivesImage, _wonWar ? _dezivesWin : _dezivesLost, 1);
    tween::Scale(_dezivesImage->GetTransform(), {1.03F, 1.03F, 1}, 1).SetEase(Ease::InBack);
}

// Bursts

void WarFinishedParticlesColorView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("particleExplosion", _particleExplosion);
    fields.Required("particleSparks", _particleSparks);
    fields("winColor", _winColor);
    fields("lostColor", _lostColor);
}

void WarFinishedParticlesColorView::ColorizeParticles(bool won) {
    const Color color = won ? _winColor : _lostColor;
    _particleExplosion->startColor = color;
    _particleSparks->startColor = color;
}

// Reward collector

void TugOfWarRewardCollectorView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rewardThumbnailView", _rewardThumbnailView);
    fields.Required("rewardName", _rewardName);
    fields.Required("collectButton", _collectButton);
    fields.Required("fakeCollectButton", _fakeCollectButton);
    fields.Method("AnimateShowReward", &TugOfWarRewardCollectorView::AnimateShowReward);
}

void TugOfWarRewardCollectorView::OnCreate() {
    _collectButton->Clicked.Subscribe(this, &TugOfWarRewardCollectorView::OnCollectTapped);
    _rewardName->GetSceneObject().SetActive(false);
    _collectButton->SetInteractable(false);
}

void TugOfWarRewardCollectorView::OnCollectTapped() {
    // A press that began before the button was disabled (a collect on its way) is not a second collect.
    if (!_collectButton->Interactable()) return;
    CollectButtonClicked(_collectibleRewardViewInfo, _isLastCollectibleReward);
}

void TugOfWarRewardCollectorView::SetupCollectibleQueue(const std::vector<RewardViewInfo>& rewardViewInfo,
                                                        const core::TagLogger& tagLogger) {
    _logger = tagLogger;
    // Replaced rather than added to: a queue set up again with the same list would otherwise show each reward twice.
    _rewardQueue.assign(rewardViewInfo.begin(), rewardViewInfo.end());
    // An empty list has no reward to put on show; the presenter hides the view for one.
    if (!_rewardQueue.empty()) {
        _collectibleRewardViewInfo = _rewardQueue.front();
        _rewardQueue.pop_front();
    }
    _isLastCollectibleReward = _rewardQueue.empty();
    // Ahead of the screen's own handler, which may close the screen at the last reward; once however often the queue
    // is set up, so that a tap collects once.
    CollectButtonClicked.UnsubscribeAll(this);
    CollectButtonClicked.Subscribe(this, &TugOfWarRewardCollectorView::OnCollectButtonClicked);
}

std::vector<Ref<Image>> TugOfWarRewardCollectorView::Pictures() const {
    // Our images draw sprites and textures alike, so there is no second, raw image to look for: the picture of the
    // kind on show is the only active image below the thumbnail.
    std::vector<Ref<Image>> pictures;
    if (const Ref<Image> image = _rewardThumbnailView->GetComponentInChildren<Image>()) pictures.push_back(image);
    return pictures;
}

void TugOfWarRewardCollectorView::AnimateShowReward() {
    _collectButton->SetInteractable(true);
    _rewardName->GetSceneObject().SetActive(true);
    SetupRewardItemView(_collectibleRewardViewInfo);
    RectTransform& name = *_rewardName->GetSceneObject().GetComponent<RectTransform>();
    _rewardName->GetTransform().SetLocalPosition({});
    // Tints, so that each widget keeps the colours of its own.
    _rewardName->SetTint(Color::Clear);
    tween::TintTo(*_rewardName, Color::White, 1).SetEase(Ease::OutCirc);
    tween::AnchoredMoveY(name, 190, 1).SetEase(Ease::OutCirc);
    Transform& thumbnail = _rewardThumbnailView->GetTransform();
    thumbnail.SetLocalPosition({});
    thumbnail.SetLocalScale({0.75F, 0.75F, 1});
    for (const Ref<Image>& picture : Pictures()) {
        picture->SetTint(Color::Clear);
        tween::TintTo(*picture, Color::White, 1).SetEase(Ease::OutCirc);
    }
    tween::Scale(thumbnail, {1, 1, 1}, 1).SetEase(Ease::OutCirc);
}

void TugOfWarRewardCollectorView::SetupRewardItemView(const RewardViewInfo& reward) {
    _rewardName->SetText(reward.RewardTitle);
    _rewardThumbnailView->SetThumbnail(reward);
    const Ref<bundles::ThumbnailFromBundleView>& picture = _rewardThumbnailView->RewardThumbnailFromBundle();
    switch (reward.RewardType) {
        case RewardType::Gear:
            _gearThumbnailProvider =
                std::make_shared<bundles::GearThumbnailFromBundleViewController>(_logger, picture, reward.RewardId);
            _gearThumbnailProvider->Present();
            break;
        case RewardType::SpecialBullets:
            _specialBulletThumbnailProvider = std::make_shared<bundles::SpecialBulletThumbnailFromBundleViewController>(
                _logger, picture, reward.RewardId);
            _specialBulletThumbnailProvider->Present();
            break;
        case RewardType::Weapon:
            if (_weaponThumbnailProvider) break;
            _weaponThumbnailProvider =
                std::make_shared<bundles::WeaponThumbnailFromBundleViewController>(_logger, picture, reward.RewardId);
            _weaponThumbnailProvider->Present();
            break;
        default: break;
    }
}

void TugOfWarRewardCollectorView::OnCollectButtonClicked(const RewardViewInfo& /*reward*/, bool /*isLast*/) {
    // At the last reward the screen closes; nothing more to show.
    if (_rewardQueue.empty()) return;
    _collectButton->SetInteractable(false);
    AnimateCollectReward();
}

void TugOfWarRewardCollectorView::AnimateCollectReward() {
    _collecting = true;
    Transform& button = _fakeCollectButton->GetTransform();
    Sequence(this)
        .Append(tween::Scale(button, {0.75F, 0.75F, 1}, 0.25F))
        .Append(tween::Scale(button, {1, 1, 1}, 0.25F));
    const std::vector<Ref<Image>> pictures = Pictures();
    Sequence sequence(this);
    // The picture grows with the thumbnail that holds it, which the next showing sets back to 0.75: a picture scaled
    // on its own would keep its 1.25 and bring every later reward in a quarter larger than the first.
    sequence.Append(tween::Scale(_rewardThumbnailView->GetTransform(), {1.25F, 1.25F, 1}, 0.5F));
    sequence.AppendCallback([this] { ContinueRewardCollectionAnimation(); });
    bool first = true;
    for (const Ref<Image>& picture : pictures) {
        Tween fade = tween::TintTo(*picture, Color::Clear, 1).SetEase(Ease::OutCirc);
        if (first)
            sequence.Append(fade);
        else
            sequence.Join(fade);
        first = false;
    }
    // Without a picture the step still takes the fade's second, so the next reward comes at the same pace.
    if (first) sequence.AppendInterval(1);
    // Once a tap, however many pictures faded.
    sequence.AppendCallback([this] {
        if (std::exchange(_collecting, false)) OnRewardCollectedDone();
    });
}

void TugOfWarRewardCollectorView::ContinueRewardCollectionAnimation() {
    tween::TintTo(*_rewardName, Color::Clear, 0.3F).SetEase(Ease::OutCirc);
    tween::AnchoredMoveY(*_rewardName->GetSceneObject().GetComponent<RectTransform>(), 0, 0.5F).SetEase(Ease::OutCirc);
    Transform& thumbnail = _rewardThumbnailView->GetTransform();
    tween::LocalMove(thumbnail, {60, thumbnail.LocalPosition().y, thumbnail.LocalPosition().z}, 0.5F)
        .SetEase(Ease::InBack);
}

void TugOfWarRewardCollectorView::OnRewardCollectedDone() {
    // Only a tap with rewards left starts a collect, so the queue holds the next one; an empty one ends the show.
    if (_rewardQueue.empty()) return;
    _collectibleRewardViewInfo = _rewardQueue.front();
    _rewardQueue.pop_front();
    _isLastCollectibleReward = _rewardQueue.empty();
    AnimateShowReward();
}

bool TugOfWarRewardCollectorView::IsCollectInteractable() const {
    return _collectButton->Interactable();
}

const std::string& TugOfWarRewardCollectorView::RewardNameText() const {
    return _rewardName->Text();
}

// Presenters

SquadWarsTrophiesStatusPresenter::SquadWarsTrophiesStatusPresenter(const Ref<WarFinishedTrophiesStatusView>& view,
                                                                   const SquadWarsLiveEventData* data,
                                                                   const core::TagLogger& logger)
    : _view(view), _data(data), _logger(logger) {
    SetViewInfo(HasInitialized());
}

void SquadWarsTrophiesStatusPresenter::SetViewInfo(bool initialized) {
    if (!initialized) {
        _view->SetTrophiesDelta(0, true);
        return;
    }
    if (!_data->warResult) {
        _view->SetTrophiesDelta(0, false);
        return;
    }
    _view->SetTrophiesDelta(_data->warResult->trophiesDelta, _data->warResult->wonWar);
}

liveevents::Reward SquadWarsTugOfWarRewardCollectorPresenter::GenerateRewardFromReceipt(
    const std::optional<economy::ClaimableReceipt>& receipt) {
    liveevents::Reward reward;
    // A war result that the server sends without its receipt has nothing to collect.
    if (!receipt) return reward;
    reward.gems = receipt->gems;
    reward.gold = receipt->gold;
    reward.tokens = receipt->tokens;
    reward.currencies = receipt->currencies;
    for (const auto& weapon : receipt->weapons) reward.weapons.push_back(weapon.id);
    for (const auto& gear : receipt->gears) reward.gears.push_back(gear.id);
    for (const auto& bullets : receipt->specialBullets) reward.specialBullets.push_back({bullets.id, bullets.amount});
    // The mods, boosts and loot boxes stay out: the collector shows none of them, and the claim grants them all.
    return reward;
}

SquadWarsTugOfWarRewardCollectorPresenter::SquadWarsTugOfWarRewardCollectorPresenter(
    const Ref<TugOfWarRewardCollectorView>& view, const liveevents::LiveEvent& liveEvent,
    const SquadWarsLiveEventData& squadWarsLiveEventData, const core::TagLogger& logger)
    : _view(view), _eventId(liveEvent.id), _squadWarsLiveEventData(&squadWarsLiveEventData), _logger(logger) {
    const std::optional<economy::ClaimableReceipt> receipt =
        _squadWarsLiveEventData->warResult ? _squadWarsLiveEventData->warResult->rewardsReceipt : std::nullopt;
    _rewardViewInfos =
        liveevents::EventHubRewardsViewDataBuilder::BuildViewInfo(GenerateRewardFromReceipt(receipt), -1);
    // A receipt of only what the collector does not show (mods, boosts, loot boxes, items the game does not know)
    // still has to be claimed: hiding the collector would leave nothing to tap, and the server would keep the rewards
    // for good. One entry then stands for the whole receipt, and its collect claims it.
    if (_rewardViewInfos.empty() && receipt && !receipt->IsEmpty()) {
        _rewardViewInfos.push_back({.RewardTitle = Localization::Get(WholeReceiptTitleKey)});
    }
    if (_rewardViewInfos.empty()) {
        _view->GetSceneObject().SetActive(false);
        return;
    }
    SetViewInfo();
}

void SquadWarsTugOfWarRewardCollectorPresenter::SetViewInfo() {
    _view->SetupCollectibleQueue(_rewardViewInfos, _logger);
}

SquadWarsBgRecolorPresenter::SquadWarsBgRecolorPresenter(const Ref<WarFinishedBgColorView>& view,
                                                         const SquadWarsLiveEventData* data,
                                                         const core::TagLogger& logger)
    : _view(view), _data(data), _logger(logger) {
    SetViewInfo(HasInitialized());
}

void SquadWarsBgRecolorPresenter::SetViewInfo(bool initialized) {
    if (initialized) _view->SetupBg(Won(*_data));
}

SquadWarsParticlesRecolorPresenter::SquadWarsParticlesRecolorPresenter(const Ref<WarFinishedParticlesColorView>& view,
                                                                       const SquadWarsLiveEventData* data,
                                                                       const core::TagLogger& logger)
    : _view(view), _data(data), _logger(logger) {
    SetViewInfo(HasInitialized());
}

void SquadWarsParticlesRecolorPresenter::SetViewInfo(bool initialized) {
    if (initialized) _view->ColorizeParticles(Won(*_data));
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

SquadWarsLiveEventWarFinishedScreenPresentation::~SquadWarsLiveEventWarFinishedScreenPresentation() = default;

void SquadWarsLiveEventWarFinishedScreenPresentation::Show() {
    const liveevents::LiveEvent* event = liveevents::FindListedEvent(_eventId);
    const Ref<SquadWarsLiveEventUIResourceProvider> resources = SquadWarsLiveEventUIResourceProvider::Get();
    const Ref<SceneObject> viewTemplate = resources ? resources->GetSquadWarsLiveEventWarFinishedView() : nullptr;
    // As the war screen: an event gone from the list, a record without its result or content without the template
    // leaves the screen without it, and the log says which.
    if (!event || !_data || !_data->warResult || !viewTemplate) {
        _logger.LogError("The end of the war {0} has no event, result or template", _eventId);
        return;
    }
    _container = _rootViewSpawner.InstantiateView<SquadWarsLiveEventWarFinishedViewContainer>(viewTemplate);
    _trophiesStatusPresenter = std::make_unique<SquadWarsTrophiesStatusPresenter>(
        _container->GetWarFinishedTrophiesStatusView(), _data.get(), _logger);
    _collectorPresenter = std::make_unique<SquadWarsTugOfWarRewardCollectorPresenter>(
        _container->GetTugOfWarRewardCollectorView(), *event, *_data, _logger);
    _bgRecolorPresenter =
        std::make_unique<SquadWarsBgRecolorPresenter>(_container->GetWarFinishedBgColorView(), _data.get(), _logger);
    _particlesRecolorPresenter = std::make_unique<SquadWarsParticlesRecolorPresenter>(
        _container->GetWarFinishedParticlesColorView(), _data.get(), _logger);
    RegisterEvents();
    _container->Show();
}

void SquadWarsLiveEventWarFinishedScreenPresentation::RegisterEvents() {
    _collectorPresenter->CollectButtonClicked().Subscribe(
        this, &SquadWarsLiveEventWarFinishedScreenPresentation::OnCollectButtonClicked);
}

void SquadWarsLiveEventWarFinishedScreenPresentation::UnregisterEvents() {
    RewardsClaimed.Clear();
    // The collector's event goes with the container: once it is dismissed there is nothing left to leave.
    if (_collectorPresenter && _container) _collectorPresenter->CollectButtonClicked().UnsubscribeAll(this);
}

void SquadWarsLiveEventWarFinishedScreenPresentation::OnCollectButtonClicked(const RewardViewInfo& /*rewardViewInfo*/,
                                                                             bool isLastReward) {
    // Each collect steps through the rewards; the server grants the whole receipt once, at the last one, rather than
    // each reward being given to the profile as it is collected. The server never hears of grants made here alone:
    // it sends the same receipt with every result until the receipt's claim is made, and the collected mark lives only
    // in the running game's record. So granting on each tap would grant the whole receipt again after every relaunch,
    // and the rewards collected before the player left the screen again at its next opening, which starts over from
    // the first reward. The claim grants each reward once, whenever the player collects, leaves or relaunches.
    // A second tap on the last reward while its claim is on its way would claim it twice.
    if (!isLastReward || _claiming || !_data || !_data->warResult) return;
    _claiming = true;
    // The server grants the claim even when the player leaves the screen before it answers, so what it granted is
    // applied then too: the next result offers nothing more to collect.
    economy::CollectRewardsPopupPlayer& popups = economy::CollectRewardsPopupPlayer::Of(_popupFactory);
    auto applier = std::make_shared<economy::ApplyAndDeliverClaimableReceipt>(popups, _profileRewardApplier);
    _claims->ApplyClaim(
        _data->warResult->claimableId,
        [owner = Lifeline(TrackedOf(this)), this, applier, popups = Ref(&popups), data = _data, eventId = _eventId](
            bool success, const economy::ClaimableHandler::ApplyClaimResponse& answer) {
            if (success && app::App::IsValid()) ApplyClaimed(*applier, popups, *data, answer.receipt);
            if (owner.IsAlive()) {
                OnClaimed(success);
                return;
            }
            // Nobody listens for the claim any more: mark the event's reward claimed as the screen would have. The
            // result's collected mark is already on the fetcher's record, which the data record shares.
            if (!success || !app::App::IsValid()) return;
            if (auto* events = app::App::ServicesProvider().GetLiveEventsService().LiveEvents())
                events->MarkTugOfWarRewardAsClaimed(eventId);
        });
}

void SquadWarsLiveEventWarFinishedScreenPresentation::ApplyClaimed(
    economy::ApplyAndDeliverClaimableReceipt& applier, const Ref<economy::CollectRewardsPopupPlayer>& popups,
    SquadWarsLiveEventData& data, const std::optional<economy::ClaimableReceipt>& receipt) {
    if (data.warResult) data.warResult->hasClaimedRewards = true;
    // A claim that the server answers without a receipt, or with an empty one, grants nothing.
    if (!receipt || receipt->IsEmpty()) return;
    // The collector has shown the currencies and items already; only their grant remains, with the mods'.
    (void)applier.Apply(*receipt);
    // The receipt applier leaves mods to their callers: they join the player's as a mod box's do.
    (void)economy::ApplyAndDeliverClaimableReceipt::GiveMods(*receipt);
    // What the collector does not show is presented once granted: the boosts, and the loot boxes, which open in the
    // rewards screen and only then reach the profile.
    std::vector<std::string> boosts;
    for (const economy::ClaimableReceipt::TemporaryBoostReceipt& boost : receipt->temporaryBoosts) {
        if (!boost.compensation) boosts.push_back(boost.id);
    }
    // The answer may come after the player left the menus, whose popup player went with them: the grant stands, unseen.
    if ((boosts.empty() && !receipt->HasLootBoxes()) || !popups) return;
    popups->CollectTemporaryRewardByIds(boosts);
    if (receipt->HasLootBoxes()) popups->CollectPendingLootBoxes();
    popups->Play("");
}

void SquadWarsLiveEventWarFinishedScreenPresentation::OnClaimed(bool success) {
    _claiming = false;
    // A refused claim granted nothing: the last reward stays on show to be collected again.
    if (!success) return;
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
