#include "game/support/support.h"

#include "base/fields.h"
#include "base/log.h"
#include "engine/device/preferences.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/phone.h"
#include "engine/sdk/social.h"
#include "framework/core/save/save_value.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/app/app.h"
#include "game/menus/popups/rating_popup.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/support/store_presenter.h"

namespace karvex::support {
namespace {

using analytics::Analytics;
using localization::Localization;

}  // namespace

bool CustomerSupport::IsAvailable() const {
    return sdk::Get<sdk::SupportDesk>().IsAvailable();
}

bool CustomerSupport::ShowHelpcenter() {
    sdk::SupportDesk& desk = sdk::Get<sdk::SupportDesk>();
    if (!desk.IsAvailable()) {
        Log::Warning("CustomerSupport: no help centre is configured");
        return false;
    }
    sdk::Get<sdk::Monitoring>().LogBreadcrumb("CustomerSupport: help centre for " + App::UserId());
    return desk.ShowHelpCenter();
}

void AppRaterConfig::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("MinLevel", MinLevel);
    fields("MinSpecOpsLevel", MinSpecOpsLevel);
}

bool AppRater::AskedAnyRating() {
    return Preferences::GetInt(AskedKey) != 0 || Preferences::GetInt(AskedSpecOpsKey) != 0;
}

bool AppRater::AskForRating(int level, bool onNext, ui::PopupFactory& popups) {
    return Ask(AskedKey, level, AppRaterConfig::Get().MinLevel, onNext, popups);
}

bool AppRater::AskForSpecOpsRating(int level, bool onNext, ui::PopupFactory& popups) {
    return Ask(AskedSpecOpsKey, level, AppRaterConfig::Get().MinSpecOpsLevel, onNext, popups);
}

bool AppRater::Ask(std::string_view askedKey, int level, int minimum, bool onNext, ui::PopupFactory& popups) {
    const bool online = App::MetagameStatus().IsConnected();
    if (Preferences::GetInt(askedKey) != 0 || Preferences::GetInt(RatedKey) != 0 || !online ||
        !AppRaterConfig::Get().Enabled || !onNext || level < minimum) {
        return false;
    }
    const bool askedBefore = AskedAnyRating();
    Preferences::SetInt(askedKey, 1);
    Preferences::Save();
    // The rating popup asks first whether the game is liked.
    Analytics::ShowReviewPopup(true, true);
    if (!askedBefore) {
        Analytics::FTUE().AdvancedTutorialStepEvent(analytics::FTUEAnalytics::AdvancedTutorialStep::FirstRatingRequest);
    }
    const Ref<menus::RatingPopup> popup = popups.Get<menus::RatingPopup>();
    popup->Dismissed.Subscribe(&*popup, [](ui::WindowView& view) {
        auto* rating = static_cast<menus::RatingPopup*>(&view);
        // A popup dismissed as the app shuts down has no services left to answer.
        if (!App::IsValid()) return;
        view.Dismissed.UnsubscribeAll(&view);
        if (rating->Result()) {
            Analytics::LikeGameYesSelected();
            Analytics::ReviewAppSelected("Review");
            Preferences::SetInt(RatedKey, 1);
            Preferences::Save();
            App::StorePresenter().Present();
        } else {
            // One popup asks both whether the game is liked and whether to rate it: a no answers both.
            Analytics::LikeGameNoSelected();
            Analytics::CancelReviewSelected("Decline", "");
        }
    });
    popup->Show(Localization::Get("RatingTitle"), Localization::Get("RatingNote"), Localization::Get("RatingAccept"),
                Localization::Get("RatingDecline"));
    return true;
}

void Notifications::ScheduleNotifications() {
    sdk::Notifications& platform = sdk::Get<sdk::Notifications>();
    platform.CancelAll();
    _scheduled.clear();
    const DateTime now = core::DeviceLocalNow();
    for (const Ref<INotificationScheduler>& scheduler : App::NotificationSchedulers()) {
        // A feature that is missing (switched off, or not built yet) leaves its place in the list empty.
        if (!scheduler) continue;
        for (const SimpleNotification& notification : scheduler->Notifications()) {
            // The schedulers give their fire times in universal time and the device's clock reads local time: the
            // two are compared as instants, or east of Greenwich a reminder due within the zone's offset (the daily
            // bonus at the next midnight) would be dropped, and west of it one already past would be kept.
            if (notification.FireTime.ToUnixMilliseconds() < now.ToUnixMilliseconds()) continue;
            _scheduled.push_back(notification);
            platform.Schedule({.id = notification.AnalyticsId,
                               .channel = "default",
                               .title = notification.Title,
                               .message = notification.Message,
                               .fireUnixSeconds = notification.FireTime.ToUnixSeconds()});
        }
    }
}

void Notifications::OpenSettings() {
    Log::Info("Notifications: the system's notification settings cannot be opened on this device");
}

void TurnOnNotificationsOfferInteractor::PresentConfirmationView(store::BuyResult, const Ref<menus::ButtonDialogPopup>&,
                                                                 const std::function<void()>& completed) {
    if (completed) completed();
}

core::SaveValue TurnOnNotificationsOfferInteractor::Save(const core::SaveDocument&) {
    return core::SaveObject();
}

void TurnOnNotificationsOfferInteractor::Load(const core::SaveValue&, const core::SaveDocument&) {}

}  // namespace karvex::support
