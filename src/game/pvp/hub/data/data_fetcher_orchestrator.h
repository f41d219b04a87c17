#pragma once

#include <functional>
#include <vector>

#include "base/ref.h"
#include "game/app/services/retry_data_fetcher.h"

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::pvp {

/// Runs a set of fetchers as one batch. The batch succeeds once every registered fetcher has reported success in it
/// (a fetcher that reports twice still counts once) and fails at the first failure. It is a fetcher itself, so one
/// orchestrator can be registered into another.
class DataFetcherOrchestrator final : public app::IDataFetcher, public Tracked {
public:
    DataFetcherOrchestrator() = default;
    DataFetcherOrchestrator(const DataFetcherOrchestrator&) = delete;
    ~DataFetcherOrchestrator() override;

    /// Ignored while a batch runs. The fetcher must outlive the orchestrator or be disposed with it.
    void RegisterDataFetcher(app::IDataFetcher& fetcher);
    /// Ignored while a batch runs.
    void Fetch() override;
    bool IsDataFetched() const override { return _dataIsFetched; }
    /// Whether every registered fetcher has reported success in the current or last batch. Nothing in the game asks
    /// it (the hub reads `IsDataFetched`); it answers for a batch still running, which that does not.
    bool IsAllDataFetched() const;
    /// Whether a batch runs; the tests watch it.
    bool IsFetching() const { return _isFetching; }
    /// Ends a running batch silently and forgets the last batch's outcome; the fetchers keep their data.
    void InvalidateCache();
    /// Drops the subscribers of both events and disposes every registered fetcher.
    void Dispose() override;

    /// How many fetchers take part; the tests read it.
    std::size_t FetcherCount() const { return _dataFetchers.size(); }

private:
    struct Entry {
        app::IDataFetcher* fetcher = nullptr;
        bool succeeded = false;
    };

    void OnFetcherSucceeded(std::size_t index);
    void OnFetcherFailed();
    void Detach();

    int _successfulFetchCount = 0;
    bool _isFetching = false;
    bool _dataIsFetched = false;
    std::vector<Entry> _dataFetchers;
};

/// Branches on whether the game server is connected.
class ConnectionChecker {
public:
    explicit ConnectionChecker(const metagame::IMetagameStatus& metagameStatus) : _metagameStatus(metagameStatus) {}

    std::function<void()> Connected;
    std::function<void()> NotConnected;

    void Check() const;
    void Dispose();

private:
    const metagame::IMetagameStatus& _metagameStatus;
};

}  // namespace karvex::pvp
