#include "game/clans/squadwars/tug_of_war_views.h"

#include <algorithm>
#include <utility>

#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/bundles/views/thumbnail_controllers.h"
#include "game/clans/squadwars/squad_wars_data.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/liveevents/hub/reward_thumbnail_view.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/store/packstore/views/card_views.h"

namespace karvex::clans {

KARVEX_COMPONENT(TugOfWarRewardPreviewThumbnailView);
KARVEX_COMPONENT(TugOfWarRewardItemView);
KARVEX_COMPONENT(TugOfWarRewardTrackView);
KARVEX_COMPONENT(TugOfWarRewardPreviewView);

using liveevents::RewardType;
using localization::Localization;

// One picture

TugOfWarRewardPreviewThumbnailView::TugOfWarRewardPreviewThumbnailView()
    : _currencyProvider(std::make_unique<economy::CurrencyBundleProvider>()) {}

TugOfWarRewardPreviewThumbnailView::~TugOfWarRewardPreviewThumbnailView() = default;

void TugOfWarRewardPreviewThumbnailView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rewardThumbnailView", _rewardThumbnailView);
    fields.Required("currencyRoot", _currencyRoot);
    fields("currencyIcon", _currencyIcon);
    fields("currencyAmount", _currencyAmount);
    // A slot's template may leave out its counter's parts; what is missing is left alone.
    fields("bulletIconDisplay", _bulletIconDisplay);
}

void TugOfWarRewardPreviewThumbnailView::SetThumbnailData(const RewardViewInfo& reward, const core::TagLogger& logger) {
    _rewardThumbnailView->SetThumbnail(reward);
    const Ref<bundles::ThumbnailFromBundleView>& picture = _rewardThumbnailView->RewardThumbnailFromBundle();
    if (IsCurrencyReward(reward)) {
        SetCurrencyAmount(reward);
        return;
    }
    switch (reward.RewardType) {
        case RewardType::Gear:
            DisableCurrencyAmountDisplay();
            _gearThumbnailProvider =
                std::make_shared<bundles::GearThumbnailFromBundleViewController>(logger, picture, reward.RewardId);
            _gearThumbnailProvider->Present();
            break;
        case RewardType::Weapon:
            // The slot keeps the weapon it loaded first.
            if (_weaponThumbnailProvider) break;
            DisableCurrencyAmountDisplay();
            _weaponThumbnailProvider =
                std::make_shared<bundles::WeaponThumbnailFromBundleViewController>(logger, picture, reward.RewardId);
            _weaponThumbnailProvider->Present();
            break;
        case RewardType::SpecialBullets:
            DisableCurrencyAmountDisplay();
            SetSpecialBulletAmount(reward);
            _specialBulletThumbnailProvider = std::make_shared<bundles::SpecialBulletThumbnailFromBundleViewController>(
                logger, picture, reward.RewardId);
            _specialBulletThumbnailProvider->Present();
            break;
        // The currencies show their amount, above. A mod, like a boost, has no picture in the events hub's
        // thumbnail, which leaves its slot empty: the hub's reward views picture only gear, weapons, bullets and
        // currencies, and the war's reward collector neither shows nor grants mods.
        case RewardType::Gem:
        case RewardType::Gold:
        case RewardType::Token:
        case RewardType::GenericCurrency:
        case RewardType::None:
        case RewardType::Mod:
        case RewardType::TemporaryBoost: break;
    }
}

void TugOfWarRewardPreviewThumbnailView::SetCurrencyAmount(const RewardViewInfo& reward) {
    if (!_currencyIcon || !_currencyAmount) return;
    std::string currency = reward.RewardId;
    if (reward.RewardType == RewardType::Gem) currency = hardCurrency;
    if (reward.RewardType == RewardType::Gold) currency = softCurrency;
    if (reward.RewardType == RewardType::Token) currency = pvpCurrency;
    _currencyIcon->GetSceneObject().SetActive(true);
    _currencyAmount->GetSceneObject().SetActive(true);
    // A slot without a bullet icon still shows its currency.
    if (_bulletIconDisplay) _bulletIconDisplay->GetSceneObject().SetActive(false);
    _currencyIcon->SetSprite(_currencyProvider->GetIconSprite(currency));
    _currencyAmount->SetText(reward.RewardTitle);
}

void TugOfWarRewardPreviewThumbnailView::SetSpecialBulletAmount(const RewardViewInfo& reward) {
    if (!_currencyAmount || !_bulletIconDisplay) return;
    // A bullet the game does not know keeps the icon the display has.
    if (const Ref<mods::SpecialBulletData> bullet = app::App::SpecialBulletManager().GetBulletById(reward.RewardId))
        _bulletIconDisplay->SetIcon(*bullet);
    _bulletIconDisplay->GetSceneObject().SetActive(true);
    _currencyAmount->SetText(reward.RewardTitle);
    _currencyAmount->GetSceneObject().SetActive(true);
}

void TugOfWarRewardPreviewThumbnailView::DisableCurrencyAmountDisplay() {
    if (!_currencyIcon || !_currencyAmount) return;
    _currencyIcon->GetSceneObject().SetActive(false);
    _currencyAmount->GetSceneObject().SetActive(false);
    // As for the currency counter: a slot without a bullet icon hides the rest.
    if (_bulletIconDisplay) _bulletIconDisplay->GetSceneObject().SetActive(false);
}

bool TugOfWarRewardPreviewThumbnailView::IsCurrencyReward(const RewardViewInfo& reward) {
    return reward.RewardType == RewardType::Gem || reward.RewardType == RewardType::Gold ||
           reward.RewardType == RewardType::Token || reward.RewardType == RewardType::GenericCurrency;
}

void TugOfWarRewardPreviewThumbnailView::SetupCurrencyCounterPosition(float parentHeight, bool above) {
    const float offset = 10 + parentHeight / 2;
    _currencyRoot->SetAnchoredPosition({0, above ? offset : -offset});
}

void TugOfWarRewardPreviewThumbnailView::SetThumbnailToGrey() {
    _rewardThumbnailView->SetThumbnailAsClaimed(true);
}

std::string TugOfWarRewardPreviewThumbnailView::AmountText() const {
    return _currencyAmount ? _currencyAmount->Text() : std::string();
}

// One tier

void TugOfWarRewardItemView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rewardPreviewThumbnailViews", _rewardPreviewThumbnailViews);
    // An item's template may go without the tier's points.
    fields("pointsToReach", _pointsToReach);
    fields.Required("rewardsRoot", _rewardsRoot);
    fields.Required("rewardBg", _rewardBg);
    fields.Required("rewardEffect", _rewardEffect);
    fields.Required("idleParticles", _idleParticles);
    fields.Required("smokeBack", _smokeBack);
    fields.Required("smokeFront", _smokeFront);
    fields("blueBack", _blueBack);
    fields("blueFront", _blueFront);
    fields("redBack", _redBack);
    fields("redFront", _redFront);
}

void TugOfWarRewardItemView::ClearThumbnailViews() {
    for (const auto& thumbnail : _rewardPreviewThumbnailViews) thumbnail->GetSceneObject().SetActive(false);
}

void TugOfWarRewardItemView::SetRewardThumbnail(const std::vector<RewardViewInfo>& rewardInfos,
                                                std::int64_t rewardPointsToReach, const core::TagLogger& logger) {
    ClearThumbnailViews();
    // In decimal, grouped as the game writes every quantity on screen.
    if (_pointsToReach) _pointsToReach->SetText(localization::Number(rewardPointsToReach));
    // A tier with more rewards than the item has slots shows those that fit; the tiers are read at most three.
    const std::size_t count = std::min(rewardInfos.size(), _rewardPreviewThumbnailViews.size());
    for (std::size_t i = 0; i < count; ++i) {
        _rewardPreviewThumbnailViews[i]->GetSceneObject().SetActive(true);
        _rewardPreviewThumbnailViews[i]->SetThumbnailData(rewardInfos[i], logger);
    }
}

void TugOfWarRewardItemView::SetupRewardWidthDelayed() {
    // On the application's helper: the item may be made while its screen is not yet up.
    core::RoutineHelper::Shared().StartRoutine(SetupRewardWidth());
}

Routine TugOfWarRewardItemView::SetupRewardWidth() {
    const Ref<TugOfWarRewardItemView> self(this);
    // The layout sizes `rewardsRoot` only once the item is on screen, so the end of the frame is that of its first
    // frame there. The item may be destroyed while it waits (the war screen closed), and then nothing is laid out.
    co_await Until([&self] { return !self || self->GetSceneObject().ActiveInHierarchy(); });
    co_await EndOfFrame();
    if (self) self->LayOut(self->_rewardsRoot->Width());
}

int TugOfWarRewardItemView::ActiveThumbnails() const {
    int active = 0;
    for (int i = 0; i < _rewardsRoot->GetTransform().ChildCount(); ++i) {
        if (_rewardsRoot->GetTransform().GetChild(i).GetSceneObject().ActiveSelf()) ++active;
    }
    return active;
}

void TugOfWarRewardItemView::LayOut(float rootWidth) {
    _baseWidth = rootWidth / 2;
    _baseMargin = 0.15F * _baseWidth;
    switch (ActiveThumbnails()) {
        case 1: SetupSingleReward(); break;
        case 2: SetupDoubleReward(); break;
        case 3: SetupTripleReward(); break;
        default: break;
    }
}

void TugOfWarRewardItemView::SetupSingleReward() {
    SetRewardWidthAndPosition(*_rewardPreviewThumbnailViews[0], {0, 0}, true);
}

void TugOfWarRewardItemView::SetupDoubleReward() {
    const float x = _baseMargin / 2 + _baseWidth / 2;
    SetRewardWidthAndPosition(*_rewardPreviewThumbnailViews[0], {-x, 0}, true);
    SetRewardWidthAndPosition(*_rewardPreviewThumbnailViews[1], {x, 0}, true);
}

void TugOfWarRewardItemView::SetupTripleReward() {
    const float w = _baseWidth;
    const float m = _baseMargin;
    SetRewardWidthAndPosition(*_rewardPreviewThumbnailViews[0], {-w / 2, w / 2 - m}, true);
    SetRewardWidthAndPosition(*_rewardPreviewThumbnailViews[1], {w / 2, w / 2 - m}, true);
    SetRewardWidthAndPosition(*_rewardPreviewThumbnailViews[2], {0, m - w / 2}, false);
}

void TugOfWarRewardItemView::SetRewardWidthAndPosition(TugOfWarRewardPreviewThumbnailView& thumbnail, Vector2 pos,
                                                       bool currencyAbove) {
    auto& rect = *thumbnail.GetSceneObject().GetComponent<RectTransform>();
    rect.SetSize({_baseWidth, _baseWidth});
    rect.SetAnchoredPosition(pos);
    thumbnail.SetupCurrencyCounterPosition(_baseWidth, currencyAbove);
}

void TugOfWarRewardItemView::SetRewardsToGrey() {
    for (const auto& thumbnail : _rewardPreviewThumbnailViews) thumbnail->SetThumbnailToGrey();
    DisableEffects();
    _greyed = true;
}

void TugOfWarRewardItemView::DisableEffects() {
    _rewardBg->SetEnabled(false);
    _rewardEffect->SetEnabled(false);
    _idleParticles->SetActive(false);
}

void TugOfWarRewardItemView::SetupRewardSmokeColor(bool isBlue) {
    _smokeBlue = isBlue;
    _smokeBack->SetColor(isBlue ? _blueBack : _redBack);
    _smokeFront->SetColor(isBlue ? _blueFront : _redFront);
}

// The track

void TugOfWarRewardTrackView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rewardsRoot", _rewardsRoot);
    fields.Required("rewardThumbnailView", _rewardThumbnailView);
    fields.Required("lockedTrackOverlayRoot", _lockedTrackOverlayRoot);
    fields.Required("lockStatusLabelText", _lockStatusLabelText);
    fields.Required("blueBar", _blueBar);
    fields.Required("redBar", _redBar);
    fields.Required("friction", _friction);
    fields.Required("blueScore", _blueScore);
    fields.Required("redScore", _redScore);
    fields("lostColor", _lostColor);
    fields.Required("blueContainerBackground", _blueContainerBackground);
    fields.Required("blueBackgroundGradient", _blueBackgroundGradient);
    fields.Required("blueNoiseBackground", _blueNoiseBackground);
    fields.Required("redContainerBackground", _redContainerBackground);
    fields.Required("redBackgroundGradient", _redBackgroundGradient);
    fields.Required("redNoiseBackground", _redNoiseBackground);
    fields("debug", _debug);
}

void TugOfWarRewardTrackView::Measure() {
    // The part of the rope each side keeps is the blue bar's width in the template, before any score moved it.
    if (!std::exchange(_startWidthMeasured, true)) _startWidth = _blueBar->Width();
    if (const Ref<Transform> parent = GetSceneObject().GetTransform().Parent())
        if (const Ref<RectTransform> rect = parent->GetSceneObject().GetComponent<RectTransform>())
            _parentWidth = rect->Width();
}

void TugOfWarRewardTrackView::OnEnable() {
    Component::OnEnable();
    Measure();
}

void TugOfWarRewardTrackView::OnUpdate() {
    if (_debug) SetSquadsScore(_pointsToUnlock, _bluePoints, _redPoints);
}

void TugOfWarRewardTrackView::SetSquadsScore(std::int64_t requiredPoints, std::int64_t squadScore,
                                             std::int64_t enemySquadScore) {
    // The track's width as the layout has it now, also when the screen was laid out after the view was enabled.
    WidgetSystem::UpdateNow();
    Measure();
    _pointsToUnlock = requiredPoints;
    _bluePoints = squadScore;
    _redPoints = enemySquadScore;
    // In decimal, as the language writes its numbers, like every score on our screens.
    _blueScore->SetText(localization::Number(squadScore));
    _redScore->SetText(localization::Number(enemySquadScore));
    if (squadScore < requiredPoints) {
        _lockedTrackOverlayRoot->SetActive(true);
        // The threshold is grouped as the language writes its numbers, like the scores beside it.
        _lockStatusLabelText->SetText(ToUpper(
            Localization::Format("LiveEventSquadWarsPointsRequirementFormat", localization::Number(requiredPoints))));
        return;
    }
    _lockedTrackOverlayRoot->SetActive(false);
    const float share =
        squadScore == 0 && enemySquadScore == 0
            ? 0.5F
            : static_cast<float>(squadScore) / (static_cast<float>(squadScore) + static_cast<float>(enemySquadScore));
    _friction->SetActive(true);
    const float blue = _startWidth + share * (_parentWidth - 2 * _startWidth);
    _blueBar->SetWidth(blue);
    _redBar->SetWidth(_parentWidth - blue);
    core::RoutineHelper::Shared().StartRoutine(ColourSmokeAtTheEndOfTheFrame(Ref<TugOfWarRewardTrackView>(this)));
}

bool TugOfWarRewardTrackView::IsLocked() const {
    return _lockedTrackOverlayRoot->ActiveSelf();
}

float TugOfWarRewardTrackView::BlueWidth() const {
    return _blueBar->Width();
}

float TugOfWarRewardTrackView::RedWidth() const {
    return _redBar->Width();
}

float TugOfWarRewardTrackView::Boundary() const {
    return _blueBar->Width() - _startWidth;
}

float TugOfWarRewardTrackView::ItemX(const SceneObject& item) const {
    // The item's middle, from the left edge of the row. The template starts the row one start width in from the
    // track's edge, so this and the boundary (the blue width less the start width) share one origin whatever the
    // row's anchors.
    const Ref<RectTransform> rect = item.GetComponent<RectTransform>();
    return rect->RectIn(_rewardsRoot->GetTransform()).Center().x - _rewardsRoot->LocalRect().Left();
}

void TugOfWarRewardTrackView::ColourSmoke() {
    // Items made this frame have their places once the layout has run.
    WidgetSystem::UpdateNow();
    const float boundary = Boundary();
    for (int i = 0; i < _rewardsRoot->GetTransform().ChildCount(); ++i) {
        SceneObject& child = _rewardsRoot->GetTransform().GetChild(i).GetSceneObject();
        child.GetComponent<TugOfWarRewardItemView>()->SetupRewardSmokeColor(ItemX(child) < boundary);
    }
}

void TugOfWarRewardTrackView::GreyLosingSide(bool wonWar) {
    WidgetSystem::UpdateNow();
    const float boundary = Boundary();
    for (int i = 0; i < _rewardsRoot->GetTransform().ChildCount(); ++i) {
        SceneObject& child = _rewardsRoot->GetTransform().GetChild(i).GetSceneObject();
        const float x = ItemX(child);
        if (wonWar ? x > boundary : x < boundary) child.GetComponent<TugOfWarRewardItemView>()->SetRewardsToGrey();
    }
}

Routine TugOfWarRewardTrackView::ColourSmokeAtTheEndOfTheFrame(Ref<TugOfWarRewardTrackView> self) {
    // The items have their places once the track is on the screen and laid out. As for the items, the track may be
    // gone by then; so also for the greying below.
    co_await Until([&self] { return !self || self->GetSceneObject().ActiveInHierarchy(); });
    co_await EndOfFrame();
    if (self) self->ColourSmoke();
}

Routine TugOfWarRewardTrackView::GreyAtTheEndOfTheFrame(Ref<TugOfWarRewardTrackView> self, bool wonWar) {
    co_await Until([&self] { return !self || self->GetSceneObject().ActiveInHierarchy(); });
    co_await EndOfFrame();
    if (self) self->GreyLosingSide(wonWar);
}

void TugOfWarRewardTrackView::SetWarResult(bool wonWar) {
    const auto dim = [this](const Ref<Image>& image) { image->SetColor(_lostColor); };
    if (wonWar) {
        dim(_redContainerBackground);
        dim(_redBackgroundGradient);
        dim(_redNoiseBackground);
    } else {
        dim(_blueContainerBackground);
        dim(_blueBackgroundGradient);
        dim(_blueNoiseBackground);
    }
    core::RoutineHelper::Shared().StartRoutine(GreyAtTheEndOfTheFrame(Ref<TugOfWarRewardTrackView>(this), wonWar));
}

void TugOfWarRewardTrackView::CreateRewardItem(const std::vector<RewardViewInfo>& rewardViewInfo, int index, int max,
                                               std::int64_t pointsToReach, const core::TagLogger& logger) {
    const auto make = [&] {
        const Ref<TugOfWarRewardItemView> item = Instantiate(_rewardThumbnailView, _rewardsRoot->GetTransform());
        item->GetSceneObject().SetActive(true);
        item->SetRewardThumbnail(rewardViewInfo, pointsToReach, logger);
        _rewardItemViews.push_back(item);
        return item;
    };
    const Ref<TugOfWarRewardItemView> first = make();
    if (index == max - 1) {
        _centerReward = Ref<SceneObject>(&first->GetSceneObject());
        return;
    }
    first->GetSceneObject().GetTransform().SetAsFirstSibling();
    make()->GetSceneObject().GetTransform().SetAsLastSibling();
}

void TugOfWarRewardTrackView::SetupCentralRewardLayout() {
    for (const auto& item : _rewardItemViews) {
        // The list holds its items weakly: one destroyed since it was made (its screen closed) is passed over.
        if (item) item->SetupRewardWidthDelayed();
    }
}

// The preview's row

void TugOfWarRewardPreviewView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rewardsRoot", _rewardsRoot);
    fields.Required("rewardThumbnailView", _rewardThumbnailView);
}

int TugOfWarRewardPreviewView::ItemCount() const {
    return _rewardsRoot->GetTransform().ChildCount();
}

void TugOfWarRewardPreviewView::CreateRewardItem(const std::vector<RewardViewInfo>& rewardViewInfo, int index, int max,
                                                 const core::TagLogger& logger) {
    const auto make = [&] {
        const Ref<TugOfWarRewardItemView> item = Instantiate(_rewardThumbnailView, _rewardsRoot->GetTransform());
        item->GetSceneObject().SetActive(true);
        item->SetRewardThumbnail(rewardViewInfo, 0, logger);
        // An item template cannot run a method of its own when it is enabled, so the preview asks each item to lay its
        // pictures out; the track asks through its central layout.
        item->SetupRewardWidthDelayed();
        return item;
    };
    const Ref<TugOfWarRewardItemView> first = make();
    if (index == max - 1) return;
    first->GetSceneObject().GetTransform().SetAsFirstSibling();
    make()->GetSceneObject().GetTransform().SetAsLastSibling();
}

// The presenters

std::vector<std::vector<RewardViewInfo>> TugOfWarRewardTiers(const liveevents::LiveEvent& event) {
    std::vector<std::vector<RewardViewInfo>> tiers;
    if (!event.HasTugOfWar()) return tiers;
    for (const liveevents::Reward& reward : event.tugOfWar->config->rewards)
        tiers.push_back(liveevents::EventHubRewardsViewDataBuilder::BuildViewInfo(
            reward, SquadWarsTugOfWarRewardTrackPresenter::rewardPreviewCount));
    return tiers;
}

std::int64_t SquadWarsTugOfWarRewardTrackPresenter::TotalSquadPoints(
    const std::optional<std::vector<liveevents::ContributorEntry>>& entries) {
    std::int64_t total = 0;
    if (entries) {
        for (const auto& entry : *entries) total += entry.score;
    }
    return total;
}

SquadWarsTugOfWarRewardTrackPresenter::SquadWarsTugOfWarRewardTrackPresenter(
    TugOfWarRewardTrackView& view, const liveevents::LiveEvent& liveEvent,
    const SquadWarsLiveEventData& squadWarsLiveEventData, const core::TagLogger& logger)
    : _view(&view),
      _eventId(liveEvent.id),
      _squadWarsLiveEventData(&squadWarsLiveEventData),
      _logger(logger),
      _rewardViewInfos(TugOfWarRewardTiers(liveEvent)) {
    if (_rewardViewInfos.empty()) {
        _view->GetSceneObject().SetActive(false);
        return;
    }
    const std::int64_t required = liveEvent.tugOfWar->config->pointsToUnlock;
    const std::int64_t enemy =
        _squadWarsLiveEventData->HasEnemySquad()
            ? TotalSquadPoints(_squadWarsLiveEventData->participantSquads.enemySquad.contribution.contributors)
            : 0;
    _view->SetSquadsScore(required, liveEvent.progress, enemy);
    const int count = static_cast<int>(_rewardViewInfos.size());
    for (int index = count - 1; index >= 0; --index)
        _view->CreateRewardItem(_rewardViewInfos[static_cast<std::size_t>(index)], index, count, 0, _logger);
    _view->SetupCentralRewardLayout();
    if (liveEvent.HasEventEnded())
        _view->SetWarResult(_squadWarsLiveEventData->warResult && _squadWarsLiveEventData->warResult->wonWar);
}

SquadWarsTugOfWarRewardPreviewPresenter::SquadWarsTugOfWarRewardPreviewPresenter(TugOfWarRewardPreviewView& view,
                                                                                 const liveevents::LiveEvent& liveEvent,
                                                                                 const core::TagLogger& logger)
    : _view(&view), _eventId(liveEvent.id), _logger(logger), _rewardViewInfos(TugOfWarRewardTiers(liveEvent)) {
    if (_rewardViewInfos.empty()) {
        _view->GetSceneObject().SetActive(false);
        return;
    }
    const int count = static_cast<int>(_rewardViewInfos.size());
    for (int index = count - 1; index >= 0; --index)
        _view->CreateRewardItem(_rewardViewInfos[static_cast<std::size_t>(index)], index, count, _logger);
}

}  // namespace karvex::clans
