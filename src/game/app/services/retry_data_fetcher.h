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

/// The retry rule that every retrying fetcher keeps, with the fields they list, in their order: after a failure of the
/// wrapped fetcher it waits 2, 4, 8... seconds of real time, without limit, and fetches again; a success stops a
/// pending wait and starts again from the first. The fetcher that derives from it says how its events reach its
/// subscribers.
template <class Fetcher>
class RetryRule : public Tracked {
public:
    RetryRule(const RetryRule&) = delete;
    RetryRule& operator=(const RetryRule&) = delete;

protected:
    /// Subscribes its failure handler and then its success handler to the wrapped fetcher, so they run before any
    /// handler subscribed later. The fetcher and the runner must outlive it.
    RetryRule(const core::TagLogger& logger, Fetcher& fetcher, IRoutineRunner& routineRunner);
    /// The wait routine calls back into the fetcher, so it must not outlive it, disposed or not.
    ~RetryRule() override { _waitAndFetchRoutine.Stop(); }

    /// Leaves the wrapped fetcher's events, disposes of it, and stops the pending retry.
    void DisposeRule();
    /// Run after the rule has handled each outcome of the wrapped fetcher.
    virtual void AfterFailure() {}
    virtual void AfterSuccess() {}

    core::TagLogger _logger;
    Fetcher& _dataFetcherWithError;
    IRoutineRunner& _routineRunner;
    RoutineHandle _waitAndFetchRoutine;
    /// Seconds.
    const float _initialWaitTime = 1;
    float _waitTime = _initialWaitTime;
    const float _timeIncreaseRate = 2;

private:
    void OnFetchFailed();
    void OnFetchSucceeded();
    Routine WaitAndFetch();
};

extern template class RetryRule<IDataFetcher>;
extern template class RetryRule<IDataFetcherWithError>;

/// Repeats a failed fetch after 2, 4, 8... seconds of real time, until it succeeds. Its events are the wrapped
/// fetcher's own, so a subscriber hears every outcome, retries included.
class SimpleRetryDataFetcher : public RetryRule<IDataFetcher> {
public:
    /// Keeps the service's logger with its own tag added. The fetcher and the runner must outlive it.
    SimpleRetryDataFetcher(const core::TagLogger& logger, IDataFetcher& fetcher, IRoutineRunner& routineRunner)
        : RetryRule(logger, fetcher, routineRunner) {}
    /// Disposes of it, as `Dispose` does: each service holds the wrapper for as long as it holds the wrapped fetcher.
    ~SimpleRetryDataFetcher() override { Dispose(); }

    Signal<>& FetchSucceeded() { return _dataFetcherWithError.FetchSucceeded; }
    Signal<>& FetchFailed() { return _dataFetcherWithError.FetchFailed; }
    bool IsDataFetched() const { return _dataFetcherWithError.IsDataFetched(); }
    /// Neither resets the wait nor cancels a pending retry.
    void Fetch() { _dataFetcherWithError.Fetch(); }
    void Dispose() { DisposeRule(); }
};

/// The same rule for a fetcher that is handed out as a fetcher with an error in place of the one it wraps.
// Our events are signals that the interface holds, not a pair of add and remove operations that could pass a
// subscription on to the wrapped fetcher; so it relays the wrapped fetcher's events through its own, each after the
// rule's handler, which is where a subscription passed on would have run.
class RelayingRetryDataFetcher : public RetryRule<IDataFetcherWithError>, public IDataFetcherWithError {
public:
    RelayingRetryDataFetcher(const core::TagLogger& logger, IDataFetcherWithError& fetcher,
                             IRoutineRunner& routineRunner)
        : RetryRule(logger, fetcher, routineRunner) {}

    void Fetch() override { _dataFetcherWithError.Fetch(); }
    bool IsDataFetched() const override { return _dataFetcherWithError.IsDataFetched(); }
    std::string GetError() const override { return _dataFetcherWithError.GetError(); }
    /// Also drops its own subscribers: they stand for subscribers of the wrapped fetcher, whose disposal drops its own.
    void Dispose() override {
        DisposeRule();
        FetchSucceeded.Clear();
        FetchFailed.Clear();
    }

private:
    void AfterFailure() override { FetchFailed(); }
    void AfterSuccess() override { FetchSucceeded(); }
};

}  // namespace karvex::app
