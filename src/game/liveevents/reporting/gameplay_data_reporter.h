#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "framework/core/logging/tag_logger.h"
#include "game/liveevents/service/live_events_handler.h"
#include "game/liveevents/single_player_gameplay_data.h"

namespace karvex::metagame {
class IMetagameCommunication;
class IMetagameStatus;
}  // namespace karvex::metagame

namespace karvex::liveevents {

/// Where the records of campaign missions go.
class IClientGameplayDataReporter {
public:
    virtual ~IClientGameplayDataReporter() = default;
    virtual void SendCachedReports() = 0;
    virtual void Dispose() = 0;
    virtual void ReportSinglePlayerGameplayData(const SinglePlayerGameplayData& gameplayData) = 0;
};

/// While no event wants the records.
class NullClientGameplayDataReporter final : public IClientGameplayDataReporter {
public:
    void SendCachedReports() override {}
    void Dispose() override {}
    void ReportSinglePlayerGameplayData(const SinglePlayerGameplayData&) override {}
};

/// Sends a batch of records to the game server.
template <class T>
class IGameplayDataReportHandler {
public:
    virtual ~IGameplayDataReportHandler() = default;
    virtual void Report(std::vector<T> data, std::function<void(bool success)> callback) = 0;
};

class SinglePlayerGameplayDataReporterHandler final : public IGameplayDataReportHandler<SinglePlayerGameplayData> {
public:
    explicit SinglePlayerGameplayDataReporterHandler(metagame::IMetagameCommunication& communication)
        : _handler(communication) {}

    void Report(std::vector<SinglePlayerGameplayData> data, std::function<void(bool success)> callback) override;

private:
    LiveEventsHandler _handler;
};

/// Keeps at most 35 records of one kind while offline, the oldest dropped first, and stores them in the preferences
/// when it ends. A send is not retried. Built for `SinglePlayerGameplayData`.
template <class T>
class BufferedDataReporter {
public:
    static constexpr std::size_t maxBatchSize = 35;

    /// `onSent` hears of each batch that the server took, so that the events are fetched again with the batch's
    /// points: leaving a level fetches them before its report goes, and the hub would show the points without the
    /// mission just played until some later fetch.
    BufferedDataReporter(std::string dataId, const core::TagLogger& logger,
                         std::unique_ptr<IGameplayDataReportHandler<T>> gameplayDataReportHandler,
                         std::function<void()> onSent = {});

    void Report(T data, bool isOnline);
    void RolloutReport();
    void Dispose();

private:
    void Load();
    void Add(T data);
    void Send();
    void Store() const;

    core::TagLogger _logger;
    std::unique_ptr<IGameplayDataReportHandler<T>> _gameplayDataReportHandler;
    std::optional<std::vector<T>> _batch;
    std::string _playerPrefsKey;
    std::function<void()> _onSent;
};

extern template class BufferedDataReporter<SinglePlayerGameplayData>;

/// Reports the records of campaign missions when connected, and buffers them otherwise.
class ClientGameplayDataReporter final : public IClientGameplayDataReporter {
public:
    /// `onReported` runs after each report that the server took.
    ClientGameplayDataReporter(const core::TagLogger& logger, metagame::IMetagameCommunication& communication,
                               metagame::IMetagameStatus& status, std::function<void()> onReported = {});

    void SendCachedReports() override { _singlePlayerDataReporter.RolloutReport(); }
    void Dispose() override { _singlePlayerDataReporter.Dispose(); }
    void ReportSinglePlayerGameplayData(const SinglePlayerGameplayData& gameplayData) override;

private:
    core::TagLogger _logger;
    Ref<metagame::IMetagameStatus> _metagameStatus;
    BufferedDataReporter<SinglePlayerGameplayData> _singlePlayerDataReporter;
};

}  // namespace karvex::liveevents
