#include "game/subscriptions/perks/account_hold.h"

#include <algorithm>

#include "base/guard.h"
#include "base/strings.h"
#include "engine/device/preferences.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/home/banner_conflict.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {

using localization::Localization;

KARVEX_COMPONENT(SubscriptionAccountHoldUI);

int SubscriptionAccountBackOffCounter::GetBackOffValue(int index) {
    // A negative count, which only a damaged preferences store holds, reads as the first pause instead of past the
    // table's start.
    return BackOffInDays[std::clamp(index, 0, 5)];
}

int SubscriptionAccountBackOffCounter::GetDelayValueInDays() const {
    return GetBackOffValue(_playerPrefs.GetInt(Key));
}

void SubscriptionAccountBackOffCounter::IncreaseBackOffCounter() {
    _playerPrefs.SetInt(Key, _playerPrefs.HasKey(Key) ? _playerPrefs.GetInt(Key) + 1 : 1);
}

void SubscriptionAccountBackOffCounter::ResetBackOffCounter() {
    _playerPrefs.SetInt(Key, 0);
}

int SubscriptionAccountBackOffCounter::GetSleepTimeInDaysAndIncreaseCounter() {
    const int days = GetDelayValueInDays();
    IncreaseBackOffCounter();
    return days;
}

// Kept as ISO 8601 UTC texts rather than in the device culture's own form: a date written in one culture and read in
// another after the player changes language would be misread (day and month swapped, or not read at all), opening or
// closing the warning window on a wrong date. The ISO form reads back the same in every culture.
std::string SubscriptionAccountHold::WriteDate(DateTime utc) {
    return core::KarvexUtils::Serialize(utc);
}

std::optional<DateTime> SubscriptionAccountHold::ReadDate(std::string_view key) {
    if (!Preferences::HasKey(key)) return std::nullopt;
    const DateTime read = core::KarvexUtils::ToDateTime(Preferences::GetString(key), DateTime::MinValue());
    if (read == DateTime::MinValue()) return std::nullopt;
    return read.ToUniversalTime();
}

bool SubscriptionAccountHold::CheckShouldWarnSubscription(bool isSubscriber, DateTime endsAt,
                                                          std::string_view hasEverSubscribedKey,
                                                          std::string_view warningLimitDateKey) {
    if (isSubscriber) {
        Preferences::SetInt(hasEverSubscribedKey, 1);
        Preferences::SetString(warningLimitDateKey, WriteDate(endsAt + TimeSpan::FromDays(warningDurationInDays)));
        Preferences::Save();
        return false;
    }
    return Preferences::GetInt(hasEverSubscribedKey) == 1 && IsStillWithinWarningLimitDate(warningLimitDateKey);
}

bool SubscriptionAccountHold::CheckShouldWarnSinglePlayerSubscription() {
    const auto& premium = App::SinglePlayerSubscriptionInteractor();
    return CheckShouldWarnSubscription(premium.IsSubscriber(), premium.EndsAt(), HasEverSubscribedSinglePlayerKey,
                                       ExpireDateSinglePlayerKey);
}

bool SubscriptionAccountHold::CheckShouldWarnMultiPlayerSubscription() {
    const auto& plus = App::MultiplayerSubscriptionInteractor();
    return CheckShouldWarnSubscription(plus.IsSubscriber(), plus.EndsAt(), HasEverSubscribedMultiPlayerKey,
                                       ExpireDateMultiPlayerKey);
}

WarnType SubscriptionAccountHold::ShouldWarnPlayerAboutSubscription() {
    const bool single = CheckShouldWarnSinglePlayerSubscription();
    const bool multi = CheckShouldWarnMultiPlayerSubscription();
    if (single || multi) {
        if (!CanShowWarningPopup()) return WarnType::NO_WARNING;
        return multi ? WarnType::MULTI_PLAYER_SUBSCRIPTION : WarnType::SINGLE_PLAYER_SUBSCRIPTION;
    }
    ClearControlVariables();
    return WarnType::NO_WARNING;
}

void SubscriptionAccountHold::ShowedSubscriptionAccountHoldPopup() {
    const int days = _counter.GetSleepTimeInDaysAndIncreaseCounter();
    Preferences::SetString(NextReminderKey, WriteDate(core::TrustedClock::UtcNow() + TimeSpan::FromDays(days)));
    Preferences::Save();
}

bool SubscriptionAccountHold::BlockPopupDateHasExpired() const {
    const std::optional<DateTime> block = ReadDate(NextReminderKey);
    return !block || core::TrustedClock::UtcNow() > *block;
}

bool SubscriptionAccountHold::IsStillWithinWarningLimitDate(std::string_view key) const {
    // A window whose end is missing or cannot be read counts as still open: the has-ever flag alone decides.
    const std::optional<DateTime> limit = ReadDate(key);
    return !limit || core::TrustedClock::UtcNow() < *limit;
}

void SubscriptionAccountHold::ClearControlVariables() {
    _counter.ResetBackOffCounter();
    Preferences::DeleteKey(NextReminderKey);
    Preferences::Save();
}

void SubscriptionAccountHoldUI::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("banner", _banner);
}

bool SubscriptionAccountHoldUI::IsShowing() const {
    const auto active = [](const Ref<SubscriptionPopup>& popup) { return popup && popup->IsShowing(); };
    return PopupView::IsShowing() || active(_singlePlayerPopup) || active(_multiPlayerPopup);
}

SubscriptionAccountHold& SubscriptionAccountHoldUI::Hold() {
    if (!_subscriptionAccountHold) _subscriptionAccountHold.emplace();
    return *_subscriptionAccountHold;
}

bool SubscriptionAccountHoldUI::IsWarningDue() {
    return SubscriptionAccountHoldConfig::Get().HoldPopupEnabled &&
           Hold().ShouldWarnPlayerAboutSubscription() != WarnType::NO_WARNING;
}

void SubscriptionAccountHoldUI::TryShowAccountHoldPopup() {
    if (!SubscriptionAccountHoldConfig::Get().HoldPopupEnabled) return;
    const WarnType warning = Hold().ShouldWarnPlayerAboutSubscription();
    if (warning == WarnType::NO_WARNING) return;
    // The two offers are the menus' preloaded popups, taken when a warning is due, rather than references set on the
    // scene: the popups are made by the popup factory, not placed beside this one.
    const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
    if (presenter) {
        _singlePlayerPopup = presenter->PopupFactory().GetPreloaded<SubscriptionPopup>();
        _multiPlayerPopup = presenter->PopupFactory().GetPreloaded<MultiplayerSubscriptionPopup>();
    }
    const bool multi = warning == WarnType::MULTI_PLAYER_SUBSCRIPTION;
    const Ref<SubscriptionPopup> popup = multi ? Ref<SubscriptionPopup>(_multiPlayerPopup) : _singlePlayerPopup;
    const std::string name = Localization::Get(multi ? "SubscriptionMultiplayer" : "SubscriptionSingleplayer");
    const std::string message = ReplaceAll(Localization::Get("SubscriptionCancelledOrAccountHold"), "{0}", name);
    // Outside a screen that presents popups there is none to suggest the renewal in.
    if (!popup) return;
    SuggestRenewal(message, *popup);
}

void SubscriptionAccountHoldUI::SuggestRenewal(const std::string& message, SubscriptionPopup& popup) {
    const Ref<SubscriptionPopup> target = &popup;
    const auto dismiss = Guard(this, [this] { Dismiss(); });
    const auto open = Guard(this, [this, target] {
        // Pressed later: the popup may have gone since.
        if (target) target->Show();
        Dismiss();
    });
    Show();
    Hold().ShowedSubscriptionAccountHoldPopup();
    _banner->SetupAsConflict(
        message, Localization::Get("Ok"),
        [dismiss] {
            dismiss();
            return true;
        },
        Localization::Get("SubscriptionOpenPopup"),
        [open] {
            open();
            return true;
        });
}

}  // namespace karvex::subscriptions
