/*
 * Fills the panel of a won mission and counts its reward lines up on a timer. SetInfo stores the
 * rewards and hides the lines, and enabling the panel then plays the win sound and starts
 * WinSequence, so SetInfo has to come before the enabling. WinSequence shows the lines in turn and
 * ends with the total. The top bar is locked by SetInfo and freed by the last step of that
 * sequence. Next, from the button or the back key, passes through one check of the button's state,
 * which is how LockButtons holds both.
 */
#include "game/level/screens/win_mission.h"

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/numbers.h"
#include "framework/ui/text/animated_numbers.h"
#include "game/ads/finish_level_reward_video_interactor.h"
#include "game/app/app.h"
#include "game/level/controller/level_controller.h"
#include "game/level/screens/game_ui_control.h"
#include "game/level/screens/level_screen.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/offer_views.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::level {
namespace {

// Asked of the level at each call and not stored, so the line and the total both read the current
// value. Without a level it counts as 0, and the panel can still add up its total.
std::int64_t HeadshotsReward() {
    const Ref<LevelController> level = LevelController::Instance();
    return level ? level->HeadshotsReward() : 0;
}

}  // namespace

KARVEX_COMPONENT(WinMission);
// This is the component at namespace level. Inside WinMission's own methods the plain name
// RewardItem means the nested struct instead.
KARVEX_COMPONENT(RewardItem);
KARVEX_COMPONENT(MissionSubscribeButton);

void RewardItem::Describe(Fields& fields) {
    fields.Required("_rewardTitle", _rewardTitle);
    fields.Required("_rewardValue", _rewardValue);
}

void RewardItem::SetInfo(const Item& item) {
    _rewardTitle->SetText(item.title);
    // Grouped by the language's rule, as every amount on screen is: the game's text check refuses an amount of four
    // digits shown ungrouped.
    _rewardValue->SetText(localization::Number(item.value));
}

// LabelAnimation and Hide use the group and the label without a check, hence Required. The three
// parts that get tinted may be absent, and Disable tests each one.
void WinMission::RewardItem::Describe(Fields& fields) {
    fields.Required("group", group);
    fields.Required("label", label);
    fields("caption", caption);
    fields("number", number);
    fields("icon", icon);
    fields("_canDisable", _canDisable);
    fields("_disabledTintColor", _disabledTintColor);
}

// Sets the label to 0 before giving it the target, so that a line shown a second time does not
// start from its old amount. The label and its group are both switched on, because Hide turns the
// group off.
void WinMission::RewardItem::LabelAnimation(std::int64_t setValue, std::int64_t extraValue,
                                            float labelAnimationTime) const {
    label->GetSceneObject().SetActive(true);
    group->SetActive(true);
    label->SetNonAnimatedValue(0);
    label->SetValue(setValue, labelAnimationTime, extraValue, false);
}

// Changes colours only. The line stays hidden until LabelAnimation shows it, and nothing here
// restores the earlier colours.
void WinMission::RewardItem::Disable() const {
    if (caption) caption->SetColor(_disabledTintColor);
    if (number) number->SetColor(_disabledTintColor);
    if (icon) icon->SetColor(_disabledTintColor);
}

void WinMission::RewardItem::Hide() const {
    group->SetActive(false);
}

// Of the references, the Required ones are used somewhere without a null check, while the video
// and subscribe parts are tested at each use. A newly added optional reference needs the same
// test.
void WinMission::Describe(Fields& fields) {
    fields.Required("_message", _message);
    fields("_winSound", _winSound);
    fields("_winLocalizedSounds", _winLocalizedSounds);
    fields.Required("_missionReward", _missionReward);
    fields.Required("_headshotReward", _headshotReward);
    fields.Required("_subscriptionReward", _subscriptionReward);
    fields.Required("_totalReward", _totalReward);
    fields("_labelAnimationTime", _labelAnimationTime);
    fields("_waitBetweenAnimations", _waitBetweenAnimations);
    fields.Required("_nextButton", _nextButton);
    fields("_videoReward", _videoReward);
    fields("_watchVideoButton", _watchVideoButton);
    fields("_subscribeButton", _subscribeButton);
    fields.Method("OnNext", &WinMission::OnNext);
    fields.Method("OnRetry", &WinMission::OnRetry);
    fields.Method("OnWatchVideoButtonPressed", &WinMission::OnWatchVideoButtonPressed);
}

void WinMission::SetInfo(const std::string& winMessage, const economy::RewardInfo& rewards) {
    _message->SetText(winMessage);
    for (const RewardItem* line : {&_missionReward, &_headshotReward, &_subscriptionReward, &_totalReward})
        line->Hide();
    // Stored before the next line, because Total reads the optional without testing it.
    _missionRewards = rewards;
    if (LevelController::Instance()) VideoReward(Total());
    LockTopBar(true);
}

void WinMission::VideoReward(std::int64_t amount) {
    if (_videoReward) _videoReward->SetText("+ " + localization::Number(amount));
}

void WinMission::OnCreate() {
    App::SinglePlayerSubscriptionInteractor().OnChanged.Subscribe(this, &WinMission::OnSubscriptionChanged);
}

void WinMission::OnDestroy() {
    // The panel may be destroyed while the application is shutting down, when its interactor can
    // no longer be asked for.
    if (App::IsValid())
        App::SinglePlayerSubscriptionInteractor().OnChanged.Unsubscribe(this, &WinMission::OnSubscriptionChanged);
}

void WinMission::OnSubscriptionChanged() {
    if (_subscribeButton) _subscribeButton->SetInteractable(!App::SinglePlayerSubscriptionInteractor().IsSubscriber());
}

void MissionSubscribeButton::Describe(Fields& fields) {
    fields.Method("OnSubscribe", &MissionSubscribeButton::OnSubscribe);
}

void MissionSubscribeButton::OnSubscribe() {
    // Only in a level, whose screen manager holds the popup.
    const Ref<GameUiControl> screenManager = GetComponentInParent<GameUiControl>();
    const Ref<subscriptions::SubscriptionPopup> popup =
        screenManager ? screenManager->GetPopup<subscriptions::SubscriptionPopup>() : nullptr;
    // Without a GameUiControl above the button, or without its popup, the press does nothing.
    if (!popup) return;
    // The popup first, so that it exists to take the trigger of its impression.
    if (const auto analytics = GetComponent<subscriptions::SubscriptionAnalyticsHelper>())
        analytics->UpdateAnalyticsInfo();
    popup->ShowInMission();
}

void WinMission::OnWatchVideoButtonPressed() {
    App::FinishLevelRewardVideoInteractor().OnWatchVideoPressed();
}

// Retry is left out of the list on purpose of the rule that it is never locked. The null test is
// for panels that have no video or subscribe button.
void WinMission::LockButtons(bool locked) {
    for (const Ref<Button>& button : {_nextButton, _watchVideoButton, _subscribeButton}) {
        if (button) button->SetInteractable(!locked);
    }
}

void WinMission::DisableVideoButton() {
    if (_watchVideoButton) _watchVideoButton->SetInteractable(false);
}

void WinMission::EnableVideoButton() {
    if (_watchVideoButton) _watchVideoButton->SetInteractable(true);
}

void WinMission::OnEnable() {
    // Plays only with sound on; the sound switch is asked inside.
    core::AudioSourceExtensions::PlayOneShot(GetOrAddComponent<AudioSource>(),
                                             _winLocalizedSounds.GetLocalizedSound(_winSound));
    // Without rewards the panel still sounds but counts nothing, since WinSequence and Total both
    // need the stored value. Each later enabling starts the count again from the first line.
    if (_missionRewards) StartRoutine(WinSequence());
}

void WinMission::OnUpdate() {
    if (!Input::KeyDown(Key::Escape)) return;
    // The back key closes a dialog over the panel, such as a lesson's, and must not leave the level behind it too.
    const Ref<GameUiControl> screenManager = GetComponentInParent<GameUiControl>();
    // With no screen manager among the parents there is no popup to ask about, so the key goes on
    // to OnNext, which still respects the lock.
    if (!screenManager || !screenManager->IsShowingPopup()) OnNext();
}

void WinMission::OnNext() {
    if (_nextButton->Interactable()) Next();
}

// Must not be called before SetInfo has stored the rewards. With 100 for the mission, 30 for
// headshots and 50 from the subscription, it gives 180.
std::int64_t WinMission::Total() const {
    return _missionRewards->softCurrency + HeadshotsReward() +
           App::SinglePlayerSubscriptionInteractor().SoftCurrencyReward();
}

// With the default times of 0.2 and 0.5 seconds, a line takes 0.7: the mission line starts at 0.2,
// headshots at 0.9 and the subscription at 1.6. The total then starts at 2.3, or at 1.6 when there
// is no subscription line.
Routine WinMission::WinSequence() {
    const auto& subscription = App::SinglePlayerSubscriptionInteractor();
    const float lineTime = _waitBetweenAnimations + _labelAnimationTime;
    co_await Seconds(_waitBetweenAnimations);
    _missionReward.LabelAnimation(_missionRewards->softCurrency, 0, _labelAnimationTime);
    co_await Seconds(lineTime);

    _headshotReward.LabelAnimation(HeadshotsReward(), 0, _labelAnimationTime);
    // The subscription line is chosen as the headshot line starts counting, before its wait.
    enum class SubscriptionLine { Applied, Teaser, None };
    SubscriptionLine next = SubscriptionLine::None;
    if (subscription.CanApplySubscriptionReward()) {
        next = SubscriptionLine::Applied;
    } else if (subscription.CanSimulateSubscriptionReward() && _subscriptionReward.CanDisable()) {
        // The teaser needs a line that allows greying, as otherwise an amount the player does not
        // get would look like one that was earned.
        next = SubscriptionLine::Teaser;
    }
    co_await Seconds(lineTime);

    if (next == SubscriptionLine::Applied) {
        _subscriptionReward.LabelAnimation(subscription.SoftCurrencyReward(), 0, _labelAnimationTime);
        co_await Seconds(lineTime);
    } else if (next == SubscriptionLine::Teaser) {
        _subscriptionReward.Disable();
        // The raw amount is for show: Total adds SoftCurrencyReward and not this figure.
        _subscriptionReward.LabelAnimation(subscription.RawSoftCurrencyReward(), 0, _labelAnimationTime);
        co_await Seconds(lineTime);
    }

    _totalReward.LabelAnimation(Total(), 0, _labelAnimationTime);
    // Runs as soon as the total starts counting, without waiting for it to finish.
    LockTopBar(false);
}

}  // namespace karvex::level
