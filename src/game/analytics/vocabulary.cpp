/*
 * Builds the analytics names that depend on a run-time value by placing it, unchanged, in a fixed
 * pattern.
 */
#include "game/analytics/vocabulary.h"

#include <fmt/core.h>

namespace karvex::analytics {

std::string FeatureNames::BuyEnergy(std::string_view energyType) {
    return fmt::format("BuyEnergy.{}", energyType);
}

// An event type of "Race" gives "Event.Race.Milestone".
std::string FeatureNames::EventMilestone(std::string_view eventType) {
    return fmt::format("Event.{}.Milestone", eventType);
}

std::string FeatureNames::EventLeaderboard(std::string_view eventType) {
    return fmt::format("Event.{}.Leaderboard", eventType);
}

std::string FeatureNames::EventPayToKeepWinStreak(std::string_view eventType) {
    return fmt::format("Event.{}.PayToKeepWinStreak", eventType);
}

// The day is written as given, without padding or shifting: 3 gives "LoginRewards.Day3".
std::string FeatureNames::LoginRewards(int day) {
    return fmt::format("LoginRewards.Day{0}", day);
}

std::string FeatureActions::SpecialOfferSource(std::string_view source) {
    return fmt::format("SpecialOffer.{0}", source);
}

std::string TransactionSource::Event(std::string_view eventType) {
    return fmt::format("Event.{}", eventType);
}

// The tab is joined with an underscore, where the other patterns use a dot: "Gems" gives
// "Store_Gems".
std::string TransactionSource::StoreTab(std::string_view tabName) {
    return fmt::format("Store_{}", tabName);
}

}  // namespace karvex::analytics
