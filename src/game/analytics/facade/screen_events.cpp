/*
 * Logs screen, popup and cross-reward events to analytics, and leaves breadcrumbs in monitoring
 * for screens and popups. LogScreenShow is the one place that moves the current and previous
 * screen names, which the two getters then hand out. Popups and cross-reward cards take the names
 * they are given and leave that state untouched.
 */
#include <fmt/core.h>

#include "engine/scene/global.h"
#include "engine/sdk/monitoring.h"
#include "game/analytics/analytics.h"
#include "game/analytics/facade/game_state.h"
#include "game/graphics/monitor/teskel_setup_manager.h"

namespace karvex::analytics {
namespace {

// The breadcrumb argument is a prefix that brings its own separator, so "PopupShow: " with popup
// "Shop" on screen "Main" becomes "PopupShow: Shop - Main".
void LogPopup(std::string_view event, std::string_view breadcrumb, std::string_view popupName,
              std::string_view screenName) {
    Analytics::ToolsAnalytics().LogEvent(event, {{"PopupName", popupName}, {"ScreenName", screenName}});
    sdk::Get<sdk::Monitoring>().LogBreadcrumb(fmt::format("{}{} - {}", breadcrumb, popupName, screenName));
}

void LogCrossReward(EventType event, std::string_view advertisedGameId) {
    Analytics::ToolsAnalytics().LogEvent(EnumName(event), {{"Advertised Game", advertisedGameId}});
}

}  // namespace

// Both names are empty at first, and the previous one stays empty after the first screen, as it
// then takes over an empty current name.
Global<std::optional<std::string>> Analytics::Screens::_currentScreen;
Global<std::optional<std::string>> Analytics::Screens::_previousScreen;

void Analytics::Screens::LogScreenShow(std::string_view screenName) {
    // Showing the same screen again must not make it its own predecessor: after A, B, B the
    // previous screen is still A. The old name has to be saved before the next statement
    // overwrites it.
    if (*_currentScreen != screenName) *_previousScreen = *_currentScreen;
    *_currentScreen = std::string(screenName);

    // Built after the update, so PreviousScreenName is the screen just left.
    const Parameters parameters{{"ScreenName", screenName},
                                {"PreviousScreenName", *_previousScreen},
                                {"IsConnected", IsConnectedToGameServer()}};
    // The monitor names a screen that is not there yet by the empty text.
    graphics::TeskelSetupManager::OnMenuScreenTransition(_previousScreen->value_or(""), screenName);
    ToolsAnalytics().LogEvent("ScreenShow2", parameters);
    sdk::Get<sdk::Monitoring>().LogBreadcrumb(fmt::format("ScreenShow: {}", screenName));
}

void Analytics::Screens::LogPopupShow(std::string_view popupName, std::string_view screenName) {
    LogPopup("PopupShow", "PopupShow: ", popupName, screenName);
}

void Analytics::Screens::LogPopupDismiss(std::string_view popupName, std::string_view screenName) {
    LogPopup("PopupDismiss", "PopupDismiss: ", popupName, screenName);
}

std::optional<std::string> Analytics::Screens::GetCurrentScreenSource() {
    return *_currentScreen;
}

std::optional<std::string> Analytics::Screens::GetPreviousSourceScreen() {
    return *_previousScreen;
}

void Analytics::CrossReward::ShowedAvailableCrossRewardCard(std::string_view advertisedGameId) {
    LogCrossReward(EventType::ShowedAvailableCrossRewardCard, advertisedGameId);
}

void Analytics::CrossReward::ClosedWithoutClicking(std::string_view advertisedGameId) {
    LogCrossReward(EventType::ClosedWithoutClicking, advertisedGameId);
}

void Analytics::CrossReward::ClickedCrossRewardCard(std::string_view advertisedGameId) {
    LogCrossReward(EventType::ClickedCrossRewardCard, advertisedGameId);
}

// The event is named after the enum value, ReceivedCrossReward, and not after this method.
void Analytics::CrossReward::RewardReceived(std::string_view advertisedGameId) {
    LogCrossReward(EventType::ReceivedCrossReward, advertisedGameId);
}

}  // namespace karvex::analytics
