#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/date_time.h"

namespace karvex::backend {

/// One match on the match server: who may play in it, and whatever its routes keep while it lasts.
class Match {
public:
    Match(std::string id, std::vector<std::string> players, DateTime createdAt)
        : id(std::move(id)), players(std::move(players)), createdAt(createdAt) {}

    /// Whether the player is one of those the matchmaker put in it.
    bool Has(const std::string& playerId) const;

    /// The match routes' own record of the match, made with its defaults on first use. Always ask for the same type.
    template <class State>
    State& StateAs() {
        if (!_state.has_value()) _state.emplace<State>();
        return std::any_cast<State&>(_state);
    }

    const std::string id;
    /// The ids by which the players join, as the matchmaker sent them in its "matchFound" push.
    std::vector<std::string> players;
    const DateTime createdAt;

private:
    std::any _state;
};

/// The matches under way on the match server: a matchmaking route creates one, a match route ends it. They last only as
/// long as the stand-in.
class Matches {
public:
    /// "host:port" of the match server, as the game server hands it to the game.
    const std::string& Address() const { return _address; }

    /// A new match with a fresh id: "match-1", "match-2" and so on.
    Match& Create(std::vector<std::string> players, DateTime now);
    /// Null for a match that has ended or never was.
    Match* Find(const std::string& matchId);
    /// Forgets the match. Its players stay connected, but can no longer act in it.
    void End(const std::string& matchId);
    std::size_t Count() const { return _matches.size(); }

    void SetAddress(std::string address) { _address = std::move(address); }

    /// What the matchmaking routes keep between matches (a queue, say), made with its defaults on first use. Always ask
    /// for the same type.
    template <class Lobby>
    Lobby& LobbyAs() {
        if (!_lobby.has_value()) _lobby.emplace<Lobby>();
        return std::any_cast<Lobby&>(_lobby);
    }

private:
    std::string _address;
    std::any _lobby;
    std::map<std::string, Match> _matches;
    std::int64_t _created = 0;
};

}  // namespace karvex::backend
