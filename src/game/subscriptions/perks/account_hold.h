#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/ref.h"
#include "framework/core/services/player_prefs.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex::home {
class BannerConflict;
}

namespace karvex::subscriptions {

class MultiplayerSubscriptionPopup;
class SubscriptionPopup;

/// Which lapsed subscription the player is warned of.
KARVEX_ENUM(WarnType, NO_WARNING = 0, SINGLE_PLAYER_SUBSCRIPTION = 1, MULTI_PLAYER_SUBSCRIPTION = 2);

/// The growing pauses between two warnings, counted in the preferences.
class SubscriptionAccountBackOffCounter {
public:
    /// The wait after the fifth warning and every later one.
    static constexpr int OverflowValue = 1000;
    static constexpr int BackOffInDays[] = {1, 2, 4, 8, 14, OverflowValue};
    static constexpr std::string_view Key = "subscriptionAccountBackOffCounter";

    explicit SubscriptionAccountBackOffCounter(core::IPlayerPrefs& playerPrefs) : _playerPrefs(playerPrefs) {}

    static int GetBackOffValue(int index);
    int GetDelayValueInDays() const;
    void IncreaseBackOffCounter();
    void ResetBackOffCounter();
    int GetSleepTimeInDaysAndIncreaseCounter();

private:
    core::IPlayerPrefs& _playerPrefs;
};

/// Whether a player whose subscription lapsed is warned now: up to 30 days after its end, with growing pauses.
/// Its dates are kept in one culture-invariant UTC form, whatever the language.
class SubscriptionAccountHold {
public:
    static constexpr std::string_view HasEverSubscribedSinglePlayerKey = "hasEverSubscribed_SinglePlayer";
    static constexpr std::string_view HasEverSubscribedMultiPlayerKey = "hasEverSubscribed_MultiPlayer";
    static constexpr std::string_view ExpireDateSinglePlayerKey = "accountHoldExpireDate_SinglePlayer";
    static constexpr std::string_view ExpireDateMultiPlayerKey = "accountHoldExpireDate_MultiPlayer";
    static constexpr std::string_view NextReminderKey = "nextSubscriptionRemainder";
    static constexpr int warningDurationInDays = 30;

    WarnType ShouldWarnPlayerAboutSubscription();
    bool CheckShouldWarnSinglePlayerSubscription();
    bool CheckShouldWarnMultiPlayerSubscription();
    void ShowedSubscriptionAccountHoldPopup();
    bool BlockPopupDateHasExpired() const;
    bool CanShowWarningPopup() const { return BlockPopupDateHasExpired(); }
    bool IsStillWithinWarningLimitDate(std::string_view key) const;
    void ClearControlVariables();

    /// A date as the preferences keep it, and back; none for a text that is not in that form.
    static std::string WriteDate(DateTime utc);
    static std::optional<DateTime> ReadDate(std::string_view key);

private:
    bool CheckShouldWarnSubscription(bool isSubscriber, DateTime endsAt, std::string_view hasEverSubscribedKey,
                                     std::string_view warningLimitDateKey);

    core::PlatformPrefs _playerPrefs;
    SubscriptionAccountBackOffCounter _counter{_playerPrefs};
};

/// The banner that warns of a lapsed subscription and offers its popup.
class SubscriptionAccountHoldUI final : public ui::PopupView {
public:
    void Describe(Fields& fields) override;

    /// Whether the switch is on and a warning is due now.
    bool IsWarningDue();
    /// Shows the banner when the switch is on and a warning is due.
    void TryShowAccountHoldPopup();
    void SuggestRenewal(const std::string& message, SubscriptionPopup& popup);
    bool IsShowing() const;

private:
    Ref<home::BannerConflict> _banner;
    // The two subscription popups are the popup factory's preloaded ones, taken from the screen when the warning is
    // shown: the banner's template holds neither.
    Ref<SubscriptionPopup> _singlePlayerPopup;
    Ref<MultiplayerSubscriptionPopup> _multiPlayerPopup;
    SubscriptionAccountHold& Hold();

    std::optional<SubscriptionAccountHold> _subscriptionAccountHold;
};

}  // namespace karvex::subscriptions
