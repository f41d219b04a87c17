/*
 * Shows the Halloween event's values on screen: streak bars, milestone progress, prize cards, the
 * match HUD's read-outs and the end-of-match popup. `Describe` ties a template's named fields to a
 * view's members and has to run before the setters, which use required members without a check.
 * Values then come in through the setters, and a streak passes them down from `StreakView` to
 * `BarListView` to single `BarItem`s. The two fades work over time instead: `Show` records a
 * start, and `OnUpdate` moves the alpha on each frame until the end value is reached. A prize card
 * also owns the controller that loads its picture, and so has to end it when the card is
 * destroyed.
 */
#include "game/liveevents/seasonal/halloween/ui/widgets.h"

#include "framework/localization/numbers.h"
#include "game/liveevents/seasonal/halloween/ui/zombie_life_bars.h"
#include "game/liveevents/seasonal/match_finish_popup_impl.h"

#include <algorithm>

#include "base/format.h"
#include "base/strings.h"
#include "engine/input/input.h"
#include "engine/scene/time.h"
#include "engine/text/markup.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/views/base_view_controller.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/bundles/views/thumbnail_controllers.h"
#include "game/bundles/views/thumbnail_views.h"
#include "game/liveevents/live_events_localization.h"

namespace karvex::liveevents::halloween {

using localization::Localization;

// Content finds these components by class name, so renaming a class here also means changing the
// templates that name it.
KARVEX_COMPONENT(BarItem);
KARVEX_COMPONENT(BarListView);
KARVEX_COMPONENT(StreakView);
KARVEX_COMPONENT(HeadshotKillStreakView);
KARVEX_COMPONENT(MilestoneView);
KARVEX_COMPONENT(HalloweenLiveEventPrizeCardView);
KARVEX_COMPONENT(HalloweenLiveEventPrizeListView);
KARVEX_COMPONENT(MatchTimerView);
KARVEX_COMPONENT(PlayerHealthBarView);
KARVEX_COMPONENT(DamageFade);
KARVEX_COMPONENT(HordeAlertView);
KARVEX_COMPONENT(HalloweenLiveEventHUDView);
KARVEX_COMPONENT(HalloweenLiveEventHUDwidgetView);
KARVEX_COMPONENT(HalloweenLiveEventMatchFinishPopup);
KARVEX_COMPONENT(LiveEventKeepStreakPopupView);

namespace {

// A widget's labels and icons are optional in its templates (one template of a widget may show fewer of them than
// another): what a template leaves out is skipped. The fields a widget cannot work without are required when read.
void SetLabel(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}  // namespace

// Bars

void BarItem::Describe(Fields& fields) {
    fields.Required("itemEnabledObject", _itemEnabledObject);
    fields.Required("itemDisabledObject", _itemDisabledObject);
}

// The two objects exclude each other: one call shows the one and hides the other, so a bar is
// never left both lit and unlit, whatever state its template was stored in.
void BarItem::SetState(State state) {
    SetActive(_itemEnabledObject, state == State::Enabled);
    SetActive(_itemDisabledObject, state == State::Disabled);
}

void BarListView::Describe(Fields& fields) {
    fields.Required("barItemTemplate", _barItemTemplate);
    // Bars already placed in the template count towards the row: with three stored and five asked
    // for, `SetNumberOfItems` makes only two copies. Without the field the row starts empty and is
    // built wholly from copies.
    fields("barItems", _barItems);
}

void BarListView::SetNumberOfItems(int count) {
    // A negative count (a tier of no bars asked with less) shows none.
    count = std::max(0, count);
    // Entries are counted, not visible bars, so copies hidden by an earlier call are used again.
    // Going from five bars to three and back to five makes no new object.
    while (static_cast<int>(_barItems.size()) < count) {
        // A copy starts shown, whatever the state its template was stored in.
        const Ref<SceneObject> item = Instantiate(_barItemTemplate, GetTransform());
        item->SetActive(true);
        // The entry is added even when the copy has no `BarItem` and the reference is empty. The
        // size must grow on each pass, or this loop would not end.
        _barItems.push_back(item->GetComponent<BarItem>());
    }
    // A copy of a template that carries no bar holds no item; it and the items below are skipped rather than fail.
    for (int i = 0; i < static_cast<int>(_barItems.size()); ++i) {
        // Only visibility changes here. A bar that is shown again still has the lit or unlit state
        // it had before, so a caller that raises the count has to set the states afterwards, as
        // `StreakView::SetBars` does.
        if (_barItems[static_cast<std::size_t>(i)])
            _barItems[static_cast<std::size_t>(i)]->GetSceneObject().SetActive(i < count);
    }
}

// Lights the row from the left: an amount of 2 in a row of five lights items 0 and 1 and turns 2
// to 4 off. Zero or less turns the whole row off, and an amount above the size lights it all.
// Hidden items are set too, but stay hidden.
void BarListView::TurnOnItems(int amount) {
    for (int i = 0; i < static_cast<int>(_barItems.size()); ++i) {
        if (const Ref<BarItem>& item = _barItems[static_cast<std::size_t>(i)]) {
            item->SetState(i < amount ? BarItem::State::Enabled : BarItem::State::Disabled);
        }
    }
}

// Lights a single bar and turns the others off. An index outside the row, such as -1, matches no
// item and so leaves the whole row unlit.
void BarListView::TurnOnSpecificItem(int itemIndex) {
    for (int i = 0; i < static_cast<int>(_barItems.size()); ++i) {
        if (const Ref<BarItem>& item = _barItems[static_cast<std::size_t>(i)]) {
            item->SetState(i == itemIndex ? BarItem::State::Enabled : BarItem::State::Disabled);
        }
    }
}

// Streak and milestone

void StreakView::Describe(Fields& fields) {
    fields("titleText", _titleText);
    fields("subtitleText", _subtitleText);
    fields("valueText", _valueText);
    // These two are required because `SetMaxedOut` and `SetBars` use them directly, while the
    // three texts above go through `SetLabel`, which skips a missing one.
    fields.Required("maxedOutText", _maxedOutText);
    fields.Required("barListView", _barListView);
}

void HeadshotKillStreakView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("titleText", _titleText);
    fields.Required("counterText", _counterText);
    fields.Required("barImage", _barImage);
}

void HeadshotKillStreakView::SetTitleText(const std::string& text) {
    _titleText->SetText(text);
}

void HeadshotKillStreakView::SetCounterText(const std::string& text) {
    _counterText->SetText(text);
}

// The clamp keeps a counter that has run past its goal at a full bar: 6 of 5 comes in as 1.2 and
// is drawn as 1.
void HeadshotKillStreakView::SetBarFillAmount(float amount) {
    _barImage->SetFillAmount(std::clamp(amount, 0.0F, 1.0F));
}

void StreakView::SetTitle(const std::string& title) {
    SetLabel(_titleText, title);
}

void StreakView::SetSubtitle(const std::string& subtitle) {
    SetLabel(_subtitleText, subtitle);
}

void StreakView::SetValue(const std::string& value) {
    SetLabel(_valueText, value);
}

// The line and the row take each other's place. The row is hidden as a whole and its bars are not
// touched, so they come back as they were when `enable` is false again.
void StreakView::SetMaxedOut(bool enable) {
    _maxedOutText->GetSceneObject().SetActive(enable);
    _barListView->GetSceneObject().SetActive(!enable);
}

void StreakView::SetBars(int totalBars, int activeBars) {
    // The row has to be grown before the loop, which indexes up to `totalBars`. With `SetBars(5,
    // 2)` five bars are shown, 0 and 1 lit and 2 to 4 unlit. A total of zero or less hides the
    // row's bars and the loop does not run.
    _barListView->SetNumberOfItems(totalBars);
    for (int i = 0; i < totalBars; ++i) {
        _barListView->Items()[static_cast<std::size_t>(i)]->SetState(i < activeBars ? BarItem::State::Enabled
                                                                                    : BarItem::State::Disabled);
    }
}

void MilestoneView::Describe(Fields& fields) {
    fields("titleText", _titleText);
    fields("subtitleText", _subtitleText);
    fields("progressBarText", _progressBarText);
    fields.Required("progressBarImage", _progressBarImage);
}

void MilestoneView::SetTitle(const std::string& title) {
    SetLabel(_titleText, title);
}

void MilestoneView::SetSubtitle(const std::string& subtitle) {
    SetLabel(_subtitleText, subtitle);
}

void MilestoneView::SetProgressBarText(const std::string& text) {
    SetLabel(_progressBarText, text);
}

void MilestoneView::SetProgressBarRatio(float ratio) {
    _progressBarImage->SetFillAmount(ratio);
}

// Prizes

void HalloweenLiveEventPrizeCardView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("prizeNameText", _prizeNameText);
    fields.Required("gearThumbnailFromBundleView", _gearThumbnailFromBundleView);
    fields.Required("weaponThumbnailFromBundleView", _weaponThumbnailFromBundleView);
    fields.Required("goldIconObject", _goldIconObject);
    fields.Required("gemsIconObject", _gemsIconObject);
    fields.Required("tokensIconObject", _tokensIconObject);
    fields.Required("genericThumbnailView", _genericThumbnailView);
    fields.Required("specialBulletThumbnailView", _specialBulletThumbnailView);
}

// The constructor and destructor are defined here because the header only declares
// `IViewController`. Destroying the `unique_ptr` member needs the complete type, which this file
// includes.
HalloweenLiveEventPrizeCardView::HalloweenLiveEventPrizeCardView() = default;

HalloweenLiveEventPrizeCardView::~HalloweenLiveEventPrizeCardView() = default;

void HalloweenLiveEventPrizeCardView::OnDestroy() {
    // None when the card showed a currency, or nothing yet.
    if (_thumbnail) _thumbnail->Dismiss();
    // The controller is released with the component's destruction instead of waiting for the C++
    // destructor, and only after it has been dismissed.
    _thumbnail.reset();
}

void HalloweenLiveEventPrizeCardView::ShowOnly(const SceneObject* shown) {
    const auto objectOf = [](const auto& component) -> SceneObject* { return &component->GetSceneObject(); };
    // Icons are compared by address, so at most one of the seven stays on. A null `shown` equals
    // none of them and turns them all off, which is what `Hide` relies on. A new kind of icon must
    // be added to this list, or it would stay visible beside the others.
    for (SceneObject* icon : {objectOf(_gearThumbnailFromBundleView), objectOf(_weaponThumbnailFromBundleView),
                              _goldIconObject.Get(), _gemsIconObject.Get(), _tokensIconObject.Get(),
                              objectOf(_genericThumbnailView), objectOf(_specialBulletThumbnailView)}) {
        icon->SetActive(icon == shown);
    }
    // A card that `Hide` emptied shows again, with its name, once it is given an icon.
    GetSceneObject().SetActive(true);
    _prizeNameText->GetSceneObject().SetActive(true);
}

void HalloweenLiveEventPrizeCardView::SetCurrentIcon(Type type) {
    const auto objectOf = [](const auto& component) -> const SceneObject* { return &component->GetSceneObject(); };
    // There is no default case: a `Type` added without a case here would leave the card showing
    // whatever it showed before.
    switch (type) {
        case Type::Gear: return ShowOnly(objectOf(_gearThumbnailFromBundleView));
        case Type::Weapon: return ShowOnly(objectOf(_weaponThumbnailFromBundleView));
        case Type::Gold: return ShowOnly(_goldIconObject.Get());
        case Type::Gems: return ShowOnly(_gemsIconObject.Get());
        case Type::Tokens: return ShowOnly(_tokensIconObject.Get());
        case Type::GenericCurrency: return ShowOnly(objectOf(_genericThumbnailView));
        case Type::SpecialBullets: return ShowOnly(objectOf(_specialBulletThumbnailView));
    }
}

// The card keeps its thumbnail's controller only to end it: a card given another prize, or destroyed, must not leave
// a download still writing into its thumbnail area.
// Each thumbnail controller is handed a logger of its own, which it tags with its kind.
void HalloweenLiveEventPrizeCardView::StartThumbnail(std::unique_ptr<ui::IViewController> controller) {
    // The old controller must be dismissed while it still exists, since the assignment below
    // destroys it. The new one is stored before it is presented, so the card already owns it when
    // its work begins.
    if (_thumbnail) _thumbnail->Dismiss();
    _thumbnail = std::move(controller);
    _thumbnail->Present();
}

// The gear, weapon and special bullet setters share the same steps: show the kind's own area, put
// a new controller in place of the previous one, then write the name.
void HalloweenLiveEventPrizeCardView::SetGearPrize(const std::string& gearId, const std::string& prizeName) {
    SetCurrentIcon(Type::Gear);
    StartThumbnail(std::make_unique<bundles::GearThumbnailFromBundleViewController>(
        core::TagLogger({"gear-thumbnail", "prize-card", "live-events"}), _gearThumbnailFromBundleView, gearId));
    SetPrizeName(prizeName);
}

void HalloweenLiveEventPrizeCardView::SetWeaponPrize(const std::string& weaponId, const std::string& prizeName) {
    SetCurrentIcon(Type::Weapon);
    StartThumbnail(std::make_unique<bundles::WeaponThumbnailFromBundleViewController>(
        core::TagLogger({"weapon-thumbnail", "prize-card", "live-events"}), _weaponThumbnailFromBundleView, weaponId));
    SetPrizeName(prizeName);
}

void HalloweenLiveEventPrizeCardView::SetSpecialBulletPrize(const std::string& specialBulletId,
                                                            const std::string& prizeName) {
    SetCurrentIcon(Type::SpecialBullets);
    StartThumbnail(std::make_unique<bundles::SpecialBulletThumbnailFromBundleViewController>(
        core::TagLogger({"special-bullet-thumbnail", "prize-card", "live-events"}), _specialBulletThumbnailView,
        specialBulletId));
    SetPrizeName(prizeName);
}

void HalloweenLiveEventPrizeCardView::SetGoldPrize(const std::string& prizeName) {
    SetCurrentIcon(Type::Gold);
    SetPrizeName(prizeName);
}

void HalloweenLiveEventPrizeCardView::SetGemsPrize(const std::string& prizeName) {
    SetCurrentIcon(Type::Gems);
    SetPrizeName(prizeName);
}

void HalloweenLiveEventPrizeCardView::SetTokensPrize(const std::string& prizeName) {
    SetCurrentIcon(Type::Tokens);
    SetPrizeName(prizeName);
}

void HalloweenLiveEventPrizeCardView::SetCurrencyPrize(const std::string& rewardId, const std::string& rewardName) {
    SetCurrentIcon(Type::GenericCurrency);
    SetPrizeName(rewardName);
    // Gold, gems and tokens each have an icon object of their own. This view serves a currency
    // known only by its id, so it has to be told which reward to draw.
    _genericThumbnailView->SetThumbnail(rewardId, true);
}

void HalloweenLiveEventPrizeCardView::SetPrizeName(const std::string& prizeName) {
    SetLabel(_prizeNameText, prizeName);
}

void HalloweenLiveEventPrizeCardView::Hide() {
    // This has to come first: `ShowOnly` turns the icons off but also turns the card and its name
    // on, so the two calls that hide them would be undone if they ran before it.
    ShowOnly(nullptr);
    _prizeNameText->GetSceneObject().SetActive(false);
    // The card's own frame goes too: an empty frame in the prize row would read as a prize still to come. Setting a
    // prize shows the card again.
    GetSceneObject().SetActive(false);
}

void HalloweenLiveEventPrizeListView::Describe(Fields& fields) {
    fields("titleText", _titleText);
    // The cards come from the template and this view makes none, so a caller has to go by the
    // length of `PrizeCardList`, which is zero when the template leaves the field out.
    fields("prizeCardList", _prizeCardList);
}

void HalloweenLiveEventPrizeListView::SetTitle(const std::string& text) {
    SetLabel(_titleText, text);
}

// The HUD's parts

void MatchTimerView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("timerText", _timerText);
    fields.Required("timerFill", _timerFill);
}

void MatchTimerView::SetData(const std::string& text, float fill, bool /*pressure*/) {
    _timerText->SetText(text);
    _timerFill->SetFillAmount(std::clamp(fill, 0.0F, 1.0F));
}

void PlayerHealthBarView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("healthText", _healthText);
    fields.Required("healthFill", _healthFill);
}

void PlayerHealthBarView::SetText(const std::string& text) {
    _healthText->SetText(text);
}

void PlayerHealthBarView::SetValue(float ratio, bool /*immediate*/) {
    // A ratio outside the range is drawn at the nearest end: 1.2 shows a full bar and -0.1 an
    // empty one.
    _healthFill->SetFillAmount(std::clamp(ratio, 0.0F, 1.0F));
}

void PlayerHealthBarView::ToggleVisibility(bool visible, bool /*immediate*/) {
    GetSceneObject().SetActive(visible);
}

void DamageFade::Describe(Fields& fields) {
    fields("startFade", _startFade);
    fields("endFade", _endFade);
    fields("fadeDurationSeconds", _fadeDurationSeconds);
    fields.Required("damageFade", _damageFade);
}

// Only the start is recorded here. The image gets its first alpha at the next `UpdateFade`, and a
// call during a running flash moves the start forward, so the alpha goes back to `_startFade`.
void DamageFade::Show() {
    _isShowing = true;
    _fadeStartTime = Time::Now();
}

void DamageFade::OnUpdate() {
    if (_isShowing) UpdateFade();
}

void DamageFade::UpdateFade() {
    // A template without a duration ends the flash at once rather than divide by zero.
    const float t = _fadeDurationSeconds > 0 ? (Time::Now() - _fadeStartTime) / _fadeDurationSeconds : 1.0F;
    const float c = std::min(t, 1.0F);
    // The alpha runs in a straight line between the two ends. With a start of 0.6, an end of 0 and
    // a duration of 0.5 seconds, 0.25 seconds in gives t = 0.5 and an alpha of 0.3.
    _damageFade->SetAlpha(_startFade + (_endFade - _startFade) * std::max(c, 0.0F));
    // The flash stops only after the alpha is written, so even a late frame lands on the end
    // value: 0.7 seconds into a 0.5 second fade gives t = 1.4, cut to 1. The image then keeps that
    // alpha until the next `Show`.
    if (c >= 1) _isShowing = false;
}

void HordeAlertView::Describe(Fields& fields) {
    fields.Required("titleText", _titleText);
    fields.Required("canvasGroup", _canvasGroup);
}

void HordeAlertView::SetTitle(const std::string& text) {
    _titleText->SetText(text);
}

void HordeAlertView::Show(float waitTimeForStartFadeOut, float fadeDuration) {
    _isShowing = true;
    // The start lies in the future by the length of the hold. `Show(2, 0.5)` called at time 10
    // holds the title until 12, has it at half alpha at 12.25 and ends the fade at 12.5.
    _fadeStartTime = Time::Now() + waitTimeForStartFadeOut;
    // The alpha is set at once because `UpdateFade` writes nothing during the hold. Without this
    // line a second alert would stay at the faded-out alpha of the first until its own fade began.
    _canvasGroup->SetAlpha(startFade);
    _fadeDuration = fadeDuration;
}

void HordeAlertView::OnUpdate() {
    if (_isShowing) UpdateFade();
}

void HordeAlertView::UpdateFade() {
    const float now = Time::Now();
    // During the hold `_isShowing` stays true, so the next frame checks again.
    if (now < _fadeStartTime) return;
    // A fade of no length ends at once rather than dividing by zero.
    const float t = _fadeDuration > 0 ? (now - _fadeStartTime) / _fadeDuration : 1.0F;
    const float c = std::min(t, 1.0F);
    _canvasGroup->SetAlpha(startFade + (endFade - startFade) * std::max(c, 0.0F));
    if (c >= 1) _isShowing = false;
}

void HalloweenLiveEventHUDView::Describe(Fields& fields) {
    // The life bar pool is bound here and not in `DescribeFields`, so a view that calls only the
    // shared part leaves `ZombieLifeBarPool` empty.
    DescribeFields(fields, "hordeAlertView");
    fields("zombieLifeBarPool", _zombieLifeBarPool);
}

void HalloweenLiveEventHUDView::DescribeFields(Fields& fields, std::string_view alertField) {
    ComponentView::Describe(fields);
    fields.Required("scoreLabel", _scoreLabel);
    fields.Required("playerSpotLabel", _playerSpotLabel);
    fields.Required("playerSpotContainer", _playerSpotContainer);
    fields.Required("playerScoreContainer", _playerScoreContainer);
    fields.Required("matchTimerView", _matchTimerView);
    fields.Required("playerHealthBarView", _playerHealthBarView);
    fields.Required("headshotKillStreakView", _headshotKillStreakView);
    // Optional, so `SmallHeadshotKillStreakView` may return an empty reference, which a caller has
    // to check before use.
    fields("smallHeadshotKillStreakView", _smallHeadshotKillStreakView);
    fields.Required(alertField, _hordeAlertView);
}

void HalloweenLiveEventHUDwidgetView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("damageFade", _damageFade);
    fields.Required("bloodyScreenObject", _bloodyScreenObject);
}

// The end of the match

// The labels are optional: a mode's template may leave a row out, and each setter and switch skips a label that is
// not there. `errorText` is the line under a result that the server did not take, so that the client's figures on
// show do not pass for points counted (see the presenters' report failure).
void HalloweenLiveEventMatchFinishPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields("titleText", _titleText);
    fields("subtitleText", _subtitleText);
    fields("pointsText", _pointsText);
    fields("zombiesText", _zombiesText);
    // Required, unlike the other labels, because `ShowLostZombieScore` switches it without
    // checking that it is there.
    fields.Required("lostPercentDueDeathText", _lostPercentDueDeathText);
    fields("zombiesScoreText", _zombiesScoreText);
    fields("zombiesLostScoreText", _zombiesLostScoreText);
    fields("noDamageText", _noDamageText);
    fields("noDamageFailText", _noDamageFailText);
    fields("noDamageScoreText", _noDamageScoreText);
    fields("noDamageScoreFailText", _noDamageScoreFailText);
    fields("totalText", _totalText);
    fields("totalScoreText", _totalScoreText);
    fields("gearButtonText", _gearButtonText);
    fields("arsenalButtonText", _arsenalButtonText);
    fields("continueButtonText", _continueButtonText);
    fields("gearAndWeaponBonusText", _gearAndWeaponBonusText);
    fields("gearAndWeaponBonusPoints", _gearAndWeaponBonusPoints);
    fields("errorText", _errorText);
    fields.Required("gearButton", _gearButton);
    fields.Required("arsenalButton", _arsenalButton);
    fields.Required("continueButton", _continueButton);
    fields.Required("winStreakView", _winStreakView);
    fields.Required("milestoneView", _milestoneView);
    fields.Required("prizeListView", _prizeListView);
    fields("loadingObjects", _loadingObjects);
}

void HalloweenLiveEventMatchFinishPopup::SetZombiesText(const std::string& text) {
    Write(_zombiesText, text);
}
void HalloweenLiveEventMatchFinishPopup::SetZombiesScoreText(const std::string& text) {
    Write(_zombiesScoreText, text);
}
void HalloweenLiveEventMatchFinishPopup::SetZombieLostScoreText(const std::string& text) {
    Write(_zombiesLostScoreText, text);
}
void HalloweenLiveEventMatchFinishPopup::SetArsenalButtonText(const std::string& text) {
    Write(_arsenalButtonText, text);
}
// Both labels get the text whichever one is visible, so this setter and `ShowNoDamageSuccess` can
// be called in either order.
void HalloweenLiveEventMatchFinishPopup::SetNoDamageText(const std::string& text) {
    Write(_noDamageText, text);
    Write(_noDamageFailText, text);
}
void HalloweenLiveEventMatchFinishPopup::SetNoDamageScore(const std::string& text) {
    Write(_noDamageScoreText, text);
    Write(_noDamageScoreFailText, text);
}

void HalloweenLiveEventMatchFinishPopup::ShowLostZombieScore(bool show) {
    if (_zombiesLostScoreText) _zombiesLostScoreText->GetSceneObject().SetActive(show);
    _lostPercentDueDeathText->GetSceneObject().SetActive(show);
}

// One pair is the opposite of the other: false hides `_noDamageText` and `_noDamageScoreText` and
// shows the two failed labels. The loops go over addresses of the members so that no reference is
// copied, hence the double dereference.
void HalloweenLiveEventMatchFinishPopup::ShowNoDamageSuccess(bool show) {
    for (const Ref<Label>* label : {&_noDamageText, &_noDamageScoreText}) {
        if (*label) (*label)->GetSceneObject().SetActive(show);
    }
    for (const Ref<Label>* label : {&_noDamageFailText, &_noDamageScoreFailText}) {
        if (*label) (*label)->GetSceneObject().SetActive(!show);
    }
}

// Keeping the streak

LiveEventKeepStreakPopupView::Keys LiveEventKeepStreakPopupView::GetKeys() const {
    // Designated initializers must keep the order in which `Keys` declares its members; swapping
    // two of these lines would not compile.
    return {.Refuse = "HalloweenLoseProgress",
            .Accept = "HalloweenKeepIt",
            .Subtitle = "HalloweenDontLoseWinStreak",
            .Description = "HalloweenKeepWinStreakToScorePoints"};
}

}  // namespace karvex::liveevents::halloween

// Creates the shared popup's code for this popup, from the definitions in
// `match_finish_popup_impl.h`, so that other sources can link to it with only the plain header. It
// stands outside the `halloween` namespace because an explicit instantiation must appear in a
// namespace that encloses its template, and this template belongs to `seasonal`.
template class karvex::liveevents::seasonal::SeasonalMatchFinishPopup<
    karvex::liveevents::halloween::HalloweenLiveEventMatchFinishPopup>;
