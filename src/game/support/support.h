#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "framework/core/save/saveable.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/store/buy_result.h"
#include "game/support/notification_scheduler.h"

namespace karvex::menus {
class ButtonDialogPopup;
}

namespace karvex::ui {
class PopupFactory;
}

namespace karvex::support {

/// The help centre of the support desk, which it tells who is asking. The desk is the platform layer's, configured
/// there, and what happens at it reaches the crash reporter as breadcrumbs; so it is made over nothing, with no
/// analytics facade or configuration asset of its own.
class CustomerSupport : public Tracked {
public:
    /// Answers whether the help centre opened.
    bool ShowHelpcenter();
    bool IsAvailable() const;
};

/// When the game asks for a rating; off until the remote configuration switches it on.
struct AppRaterConfig : remoteconfig::ClientConfig<AppRaterConfig, "AppRater"> {
    bool Enabled = false;
    /// The campaign mission, and the spec-ops mission, from whose win on it may ask.
    int MinLevel = 6;
    int MinSpecOpsLevel = 2;

    void Describe(Fields& fields);
};

/// Asks the player once, after a win, whether they like the game, and sends them to the store page if they do.
class AppRater {
public:
    static constexpr std::string_view AskedKey = "AppRaterAskedForRating";
    static constexpr std::string_view AskedSpecOpsKey = "AppRaterAskedForSpecOpsRating";
    static constexpr std::string_view RatedKey = "AppRaterRated";

    /// Both answer whether they asked; `onNext` is whether the player is moving on.
    static bool AskForRating(int level, bool onNext, ui::PopupFactory& popups);
    static bool AskForSpecOpsRating(int level, bool onNext, ui::PopupFactory& popups);
    static bool AskedAnyRating();

private:
    static bool Ask(std::string_view askedKey, int level, int minimum, bool onNext, ui::PopupFactory& popups);
};

/// Gathers what every feature would remind the player of, and hands the ones still to come to the platform.
class Notifications : public Tracked {
public:
    void ScheduleNotifications();
    /// The system's notification settings; here, their log line.
    static void OpenSettings();
    /// What was handed over the last time.
    const std::vector<SimpleNotification>& Scheduled() const { return _scheduled; }

private:
    std::vector<SimpleNotification> _scheduled;
};

/// Offers to turn notifications on; nothing here can turn them on, so it offers nothing.
class TurnOnNotificationsOfferInteractor : public Tracked, public core::ISaveable {
public:
    bool ShouldEnableOptionsButton() const { return false; }
    /// Called after every purchase through a buy panel or buy item with its result and the seller's dialog, before
    /// the seller's own callback. It presents nothing and goes on at once.
    void PresentConfirmationView(store::BuyResult result, const Ref<menus::ButtonDialogPopup>& view,
                                 const std::function<void()>& completed);

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;
};

/// A scheduler that has nothing to remind of.
class NullNotificationScheduler : public INotificationScheduler {
public:
    std::vector<SimpleNotification> Notifications() const override { return {}; }
};

}  // namespace karvex::support
