#pragma once

#include <memory>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "framework/core/logging/tag_logger.h"
#include "game/app/services/routine_runner.h"

namespace karvex::app {

/// What a fetch of server data came to: each outcome is told through one of the two events. Those who only wait for
/// data that someone else fetches hold this much of the fetcher. The events are signals that the interface holds, as
/// every event of ours is, in place of a pair of add and remove operations: a listener subscribes to them directly.
class IDataFetchStatusReport {
public:
    virtual ~IDataFetchStatusReport() = default;

    Signal<> FetchSucceeded;
    Signal<> FetchFailed;

    virtual bool IsDataFetched() const = 0;
};

/// A report that also tells why the last fetch failed.
class IDataFetchStatusReportWithError : public virtual IDataFetchStatusReport {
public:
    /// Empty when the last answer was good.
    virtual std::string GetError() const = 0;
};

/// Fetches something from the game server, reports each outcome through one of its two events, and can be let go of.
class IDataFetcher : public virtual IDataFetchStatusReport {
public:
    virtual void Fetch() = 0;
    /// Drops every subscriber; answers still to come change nothing that others see.
    virtual void Dispose() = 0;
};

/// A fetcher that also tells why its last fetch failed.
class IDataFetcherWithError : public IDataFetcher, public IDataFetchStatusReportWithError {};

/// Repeats a failed fetch after 2, 4, 8... seconds of real time, until it succeeds.
class SimpleRetryDataFetcher : public Tracked {
public:
    /// Tells each retry that it schedules through the service's logger. The fetcher and the runner must outlive it.
    SimpleRetryDataFetcher(const core::TagLogger& logger, IDataFetcher& fetcher, IRoutineRunner& routineRunner);
    SimpleRetryDataFetcher(const SimpleRetryDataFetcher&) = delete;
    /// Disposes of it, as `Dispose` does.
    ~SimpleRetryDataFetcher() override;

    Signal<>& FetchSucceeded() { return _dataFetcherWithError.FetchSucceeded; }
    Signal<>& FetchFailed() { return _dataFetcherWithError.FetchFailed; }
    bool IsDataFetched() const { return _dataFetcherWithError.IsDataFetched(); }
    void Fetch() { _dataFetcherWithError.Fetch(); }
    /// Leaves the wrapped fetcher's events, disposes of it, and stops the pending retry.
    void Dispose();

private:
    void OnFetchFailed();
    void OnFetchSucceeded();
    Routine WaitAndFetch();

    core::TagLogger _logger;
    IDataFetcher& _dataFetcherWithError;
    IRoutineRunner& _routineRunner;
    RoutineHandle _waitAndFetchRoutine;
    /// Seconds.
    const float _initialWaitTime = 1;
    float _waitTime = _initialWaitTime;
    const float _timeIncreaseRate = 2;
};

}  // namespace karvex::app
