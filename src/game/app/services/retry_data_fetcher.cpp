#include "game/app/services/retry_data_fetcher.h"

namespace karvex::app {

SimpleRetryDataFetcher::SimpleRetryDataFetcher(const core::TagLogger& logger, IDataFetcher& fetcher,
                                               IRoutineRunner& routineRunner)
    : _logger(logger.WithTags({"retry-data-fetcher"})), _dataFetcherWithError(fetcher), _routineRunner(routineRunner) {
    _dataFetcherWithError.FetchFailed.Subscribe(this, &SimpleRetryDataFetcher::OnFetchFailed);
    _dataFetcherWithError.FetchSucceeded.Subscribe(this, &SimpleRetryDataFetcher::OnFetchSucceeded);
}

// Each service holds the wrapper for as long as it holds the wrapped fetcher, so the wrapper's end is its disposal too.
SimpleRetryDataFetcher::~SimpleRetryDataFetcher() {
    Dispose();
}

void SimpleRetryDataFetcher::Dispose() {
    _dataFetcherWithError.FetchFailed.Unsubscribe(this, &SimpleRetryDataFetcher::OnFetchFailed);
    _dataFetcherWithError.FetchSucceeded.Unsubscribe(this, &SimpleRetryDataFetcher::OnFetchSucceeded);
    _dataFetcherWithError.Dispose();
    _waitAndFetchRoutine.Stop();
}

void SimpleRetryDataFetcher::OnFetchFailed() {
    if (_waitAndFetchRoutine) return;
    _waitTime *= _timeIncreaseRate;
    // The tagged logger tells each retry that it schedules.
    _logger.LogWarning("The fetch failed; it is tried again in {0} s", _waitTime);
    _waitAndFetchRoutine = _routineRunner.StartRoutine(WaitAndFetch());
}

void SimpleRetryDataFetcher::OnFetchSucceeded() {
    // Stopping also forgets the pending retry. Kept set, it would make every later failure wait for a retry that
    // never comes, and the fetch would not be tried again.
    _waitAndFetchRoutine.Stop();
    _waitTime = _initialWaitTime;
}

Routine SimpleRetryDataFetcher::WaitAndFetch() {
    co_await RealSeconds(_waitTime);
    // Offline, the fetch fails before it returns, and that failure has to find no retry pending.
    _waitAndFetchRoutine = {};
    _dataFetcherWithError.Fetch();
}

}  // namespace karvex::app
