#pragma once

#include <string>
#include <string_view>

#include "framework/analytics/parameters.h"

namespace karvex::remoteconfig {

/// Why the game refused to carry out a remote action.
struct RemoteActionsBlockingReasons {
    static constexpr const char* AnotherPopupAlreadyVisible = "another-popup-already-visible";
    static constexpr const char* InvalidCurrentScreen = "invalid-current-screen";
    static constexpr const char* ShowingPopupTool = "showing-popup-tool";
    static constexpr const char* ShowingGdprPopup = "showing-gdpr-popup";
    static constexpr const char* IsDisplayingRewards = "is-displaying-rewards";
    static constexpr const char* InvalidOffer = "invalid-offer";
    static constexpr const char* IsInGame = "is-in-game";
    static constexpr const char* AppInvalid = "app-invalid";
    static constexpr const char* PopupIsNull = "popup-is-null";
    static constexpr const char* MainOfferIsNull = "main-offer-is-null";
    static constexpr const char* OfferNotFound = "offer-not-found";
    static constexpr const char* EligibilityTagNotFound = "eligibility-tag-not-found";
};

/// Reports a remote action that the game refuses to carry out, or that failed in the game, to analytics and to the
/// crash reporter.
class RemoteActionsAnalytics {
public:
    /// "remote-actions::blocked-by-game", and the breadcrumb "Offer blocked: reason, type, action id".
    static void LogActionBlockedBy(const std::string& type, int actionId, const std::string& reason);
    /// "remote-actions::in-game-error", and the breadcrumb "Offer blocked: error, type".
    static void LogInGameError(const std::string& type, const std::string& error);
    static void LogBreadcrumb(const std::string& message);
    /// Through the game's analytics facade, as the game's other events.
    static void LogEvent(std::string_view eventId, const analytics::Parameters& parameters);
};

}  // namespace karvex::remoteconfig
