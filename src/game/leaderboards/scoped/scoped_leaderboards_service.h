#pragma once

#include <map>
#include <memory>
#include <utility>

#include "framework/core/logging/tag_logger.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/service_listeners.h"

namespace karvex::metagame {
class IMetagameCommunication;
}

namespace karvex::leaderboards {

/// The game service of a leaderboard of three scopes, written once for the power leaderboards and the legendary
/// trophies one: it holds an orchestrator a kind from its creation on, and asks nothing until a screen fetches one.
/// `Traits` gives the `Kind`, the `Handler` that lists the kinds and the `Orchestrator`.
template <class Traits>
class ScopedLeaderboardsService : public core::IService, public app::IServiceMetagameListener {
public:
    using LeaderboardKind = typename Traits::Kind;
    using Orchestrator = typename Traits::Orchestrator;

    ~ScopedLeaderboardsService() override { Dispose(); }

    void OnMetagameConnectOnce() override {}
    void OnMetagameDisconnect() override {}
    /// Disposes every orchestrator and empties the map; the destructor runs it, as the services are disposed of
    /// by their destruction.
    virtual void Dispose() {
        for (const auto& [kind, orchestrator] : _dataFetchers) orchestrator->Dispose();
        _dataFetchers.clear();
    }

protected:
    ScopedLeaderboardsService(core::TagLogger logger, metagame::IMetagameCommunication& communication)
        : _logger(std::move(logger)) {
        InitializeFetchers(communication);
    }

    /// The kind's orchestrator; null after `Dispose`.
    Orchestrator* OrchestratorOf(LeaderboardKind kind) const {
        const auto found = _dataFetchers.find(kind);
        return found == _dataFetchers.end() ? nullptr : found->second.get();
    }
    const std::map<LeaderboardKind, std::unique_ptr<Orchestrator>>& DataFetchers() const { return _dataFetchers; }

private:
    /// One orchestrator a kind, in the kinds' order.
    void InitializeFetchers(metagame::IMetagameCommunication& communication) {
        for (const LeaderboardKind kind : Traits::Handler::GetLeaderboardKindValues())
            _dataFetchers[kind] = std::make_unique<Orchestrator>(communication, _logger, kind);
    }

    core::TagLogger _logger;
    std::map<LeaderboardKind, std::unique_ptr<Orchestrator>> _dataFetchers;
};

}  // namespace karvex::leaderboards
