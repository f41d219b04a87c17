/*
 * Holds the objects behind a search and a match, and replaces the previous one whenever a new one
 * is asked for. The matchmaking handler has to be set before the first search. A match handler is
 * built around a fresh socket, and DisposeMatch, which every replacement and the destructor go
 * through, clears both it and the stored push.
 */
#include "game/pvp/arena/arena_factory.h"

#include "base/errors.h"
#include "framework/core/tasks/updatables_runner.h"
#include "game/app/app.h"
#include "game/metagame/connection/backoff_delayer.h"
#include "game/metagame/core/connectors_factory.h"
#include "game/pvp/match/arena_match_handler.h"
#include "game/pvp/match/arena_match_socket_handler.h"
#include "game/pvp/matchmaking/arena_matchmaker.h"
#include "game/pvp/matchmaking/matchmaking_handler.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::pvp {

ArenaFactory::ArenaFactory() = default;

ArenaFactory::~ArenaFactory() {
    DisposeMatch();
}

void ArenaFactory::SetPlayerMatchmakingHandler(std::unique_ptr<MatchmakingHandler> handler) {
    _matchmaking = std::move(handler);
}

std::shared_ptr<ArenaMatchmaker> ArenaFactory::NewMatchmaker() {
    if (!_matchmaking) throw InvalidOperationError("The matchmaking handler is not made yet");
    core::UpdatablesRunner& runner = App::UpdateRunner();
    // The runner holds a bare pointer, so the old matchmaker is taken off before the next
    // assignment can free it.
    if (_matchmaker) runner.Deregister(_matchmaker.get());
    _matchmaker = std::make_shared<ArenaMatchmaker>(*_matchmaking);
    runner.Register(_matchmaker.get());
    return _matchmaker;
}

ArenaMatchHandler& ArenaFactory::NewMatchHandler(const MatchFoundPush& push, const std::string& playerId,
                                                 const std::string& playerPublicId) {
    // Checked before anything is disposed, so a refused push leaves the current match as it was.
    if (!push.GameServerUrl || push.GameServerUrl->empty()) {
        throw ArgumentError("The match-found push names no match server");
    }
    DisposeMatch();
    auto delayer = std::make_unique<metagame::ExponentialBackoffDelayer>(App::RoutineHelper(), SocketBackoffBase,
                                                                         SocketBackoffMultiplier);
    auto socket = std::make_unique<ArenaMatchSocketHandler>(App::ConnectorsFactory().NewClient(*push.GameServerUrl),
                                                            std::move(delayer));
    // Stored after DisposeMatch, which would empty it.
    _matchFound = push;
    _matchHandler = std::make_unique<ArenaMatchHandler>(std::move(socket), playerId, playerPublicId, push.MatchId());
    return *_matchHandler;
}

void ArenaFactory::DisposeMatch() {
    _matchFound.reset();
    // Disposed at every way out of a match, and so also when there is none.
    if (!_matchHandler) return;
    // The client is reachable only through the handler, so a shared pointer is taken first and
    // keeps it alive until its disposal below, after the handler is gone.
    std::shared_ptr<net::IManagedSocketHandler> client;
    if (ArenaMatchSocketHandler* socket = _matchHandler->Socket()) client = socket->Client();
    _matchHandler.reset();
    if (client && App::IsValid()) App::ConnectorsFactory().SafeDisposeClient(*client);
}

}  // namespace karvex::pvp
