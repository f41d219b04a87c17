/*
 * Sends subscription events, all through LogSubscriptionEvent, which combines counters kept in
 * Preferences with the last type, source, popup name and SKU. Those four are remembered from the
 * setters, so a caller sets them before logging and they stay in force for later events until set
 * again. The public Log methods only choose the event type.
 */
#include "engine/device/preferences.h"
#include "engine/scene/application.h"
#include "engine/scene/global.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/level/controller/level_controller.h"
#include "game/profile/profile.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::analytics {
namespace {

// Returns the stored new value, so a caller can report it without a second read.
int Increment(std::string_view key) {
    const int value = Preferences::GetInt(key) + 1;
    Preferences::SetInt(key, value);
    return value;
}

}  // namespace

Global<SubscriptionType> Analytics::_lastSubscriptionType{SubscriptionType::NotSpecified};
Global<SubscriptionSource> Analytics::_lastSubscriptionSource{SubscriptionSource::NotSpecified};
Global<SubscriptionPopupName> Analytics::_lastSubscriptionPopupName{SubscriptionPopupName::NotSpecified};
Global<std::string> Analytics::_lastSubscriptionSKU;

void Analytics::LogSubscriptionEvent(EventType type) {
    const std::string event(EnumName(type));
    // App::User() is read further down and needs a live application. Nothing is counted or sent
    // otherwise, so the counters stay in step with the events.
    if (!App::IsValid() || Application::IsQuitting()) return;
    // Multiplayer subscriptions keep their own view and decline counters; every other type,
    // NotSpecified included, shares the second pair.
    const bool multiplayer = *_lastSubscriptionType == SubscriptionType::MultiplayerSubscription;
    const std::string_view viewsKey =
        multiplayer ? _subscriptionMultiplayerViewsSaveString : _subscriptionViewsSaveString;
    const std::string_view declinesKey =
        multiplayer ? _subscriptionMultiplayerDeclinesSaveString : _subscriptionDeclinesSaveString;
    // Counting comes before the parameters are read, so a print includes itself in OffersViewed
    // and a decline itself in TotalDeclines. With 2 views stored, the next print reports 3, and a
    // click after it reports 3 as well.
    if (type == EventType::SubscriptionPrint) Increment(viewsKey);
    if (type == EventType::SubscriptionDeclined) Increment(declinesKey);

    Parameters parameters{{"OffersViewed", Preferences::GetInt(viewsKey)},
                          {"TotalDeclines", Preferences::GetInt(declinesKey)}};
    // The level is optional here: without a controller the event is sent without LevelStatus.
    if (const Ref<level::LevelController> level = level::LevelController::Instance()) {
        parameters["LevelStatus"] = std::string(EnumName(level->MissionResult()));
    }
    parameters["ConsecutiveLosses"] = App::User().NumberOfConsecutiveLosses();
    parameters["SubscriptionType"] = std::string(EnumName(*_lastSubscriptionType));
    parameters["SubscriptionSource"] = std::string(EnumName(*_lastSubscriptionSource));
    parameters["SubscriptionPopupName"] = std::string(EnumName(*_lastSubscriptionPopupName));
    // An acceptance names the product of the click before it, as the click does.
    if (type == EventType::SubscriptionClick || type == EventType::SubscriptionAccepted)
        parameters["sku_code"] = *_lastSubscriptionSKU;
    if (type == EventType::SubscriptionCollectedDailyReward) {
        // Writes the new total to Preferences and reports it in one step, so the first reward
        // after a stored 9 is sent as 10.
        parameters["TotalRewardsCollected"] = Increment(_subscriptionTotalRewardsCollected);
        const DayOfWeek day = subscriptions::MultiplayerSubscriptionInteractor::CurrentDayOfWeek();
        // Saturday and Sunday are told apart, while the five other days are merged into one value.
        parameters["DayOfWeekRewardCollected"] = day == DayOfWeek::Saturday ? "Saturday"
                                                 : day == DayOfWeek::Sunday ? "Sunday"
                                                                            : "Weekday";
    }
    AddCurrentLevelDesc(parameters);
    ToolsAnalytics().LogEvent(event, parameters);
}

void Analytics::SetLastSubscriptionType(SubscriptionType type) {
    *_lastSubscriptionType = type;
}

void Analytics::SetLastSubscriptionSource(SubscriptionSource source) {
    *_lastSubscriptionSource = source;
}

void Analytics::SetLastSubscriptionPopupName(SubscriptionPopupName name) {
    *_lastSubscriptionPopupName = name;
}

// The SKU is kept as an own copy, so the caller's text need not outlive the call. It has to be set
// before the click is logged, and the acceptance reuses it.
void Analytics::SetLastSubscriptionSKU(std::string_view sku) {
    *_lastSubscriptionSKU = sku;
}

void Analytics::LogSubscriptionPrint() {
    LogSubscriptionEvent(EventType::SubscriptionPrint);
}

void Analytics::LogSubscriptionClick() {
    LogSubscriptionEvent(EventType::SubscriptionClick);
}

void Analytics::LogSubscriptionAccepted() {
    LogSubscriptionEvent(EventType::SubscriptionAccepted);
}

void Analytics::LogSubscriptionDeclined() {
    LogSubscriptionEvent(EventType::SubscriptionDeclined);
}

void Analytics::LogSubscriptionCollectedDailyReward() {
    LogSubscriptionEvent(EventType::SubscriptionCollectedDailyReward);
}

// Changes no counter; it reports the totals as the last print and decline left them.
void Analytics::LogSubscriptionNextStep() {
    LogSubscriptionEvent(EventType::SubscriptionNextStep);
}

}  // namespace karvex::analytics
