/*
 * Keeps the running matches in a map whose nodes stay put, so what Create and Find hand out holds
 * until End erases that match.
 */
#include "backend/matches.h"

#include <fmt/core.h>
#include <algorithm>

namespace karvex::backend {

bool Match::Has(const std::string& playerId) const {
    return std::ranges::find(players, playerId) != players.end();
}

Match& Matches::Create(std::vector<std::string> players, DateTime now) {
    // The counter never goes back, so an ended match's id is not reused.
    std::string id = fmt::format("match-{}", ++_created);
    return _matches.try_emplace(id, id, std::move(players), now).first->second;
}

Match* Matches::Find(const std::string& matchId) {
    const auto match = _matches.find(matchId);
    return match == _matches.end() ? nullptr : &match->second;
}

void Matches::End(const std::string& matchId) {
    _matches.erase(matchId);
}

}  // namespace karvex::backend
