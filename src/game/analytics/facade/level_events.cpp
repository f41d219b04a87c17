#include "game/analytics/analytics.h"

namespace karvex::analytics {

void Analytics::PlayLevel(const campaign::LevelData& level) {
    // TODO(analytics): remember the level last played.
}

void Analytics::StartLevel(const campaign::LevelData& level) {
    // TODO(analytics): send the start events.
}

void Analytics::StartLevelAfterBriefing(const campaign::LevelData& level) {
    // TODO(analytics): send the start events of the briefing stage.
}

void Analytics::WinLevel(const campaign::LevelData& level) {
    // TODO(analytics): send the win events and count the grind.
}

void Analytics::CompletedLevel(const campaign::LevelData& level) {
    // TODO(analytics): send the first-completion events.
}

void Analytics::LoseLevel(const campaign::LevelData& level, std::string_view failMessage) {
    // TODO(analytics): send the loss events.
}

void Analytics::LogPPStatus(const campaign::LevelData& level) {
    // TODO(analytics): send the progression status and reset its markers.
}

void Analytics::OutOfEnergy() {
    // TODO(analytics): send the out-of-energy events.
}

void Analytics::LogEndSessionEvents() {
    // TODO(analytics): send "SessionEnd".
}

}  // namespace karvex::analytics
