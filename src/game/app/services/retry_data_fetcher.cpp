#include "game/app/services/retry_data_fetcher.h"

namespace karvex::app {

template <class Fetcher>
RetryRule<Fetcher>::RetryRule(const core::TagLogger& logger, Fetcher& fetcher, IRoutineRunner& routineRunner)
    : _logger(logger.WithTags({"retry-data-fetcher"})), _dataFetcherWithError(fetcher), _routineRunner(routineRunner) {
    _dataFetcherWithError.FetchFailed.Subscribe(this, &RetryRule::OnFetchFailed);
    _dataFetcherWithError.FetchSucceeded.Subscribe(this, &RetryRule::OnFetchSucceeded);
}

template <class Fetcher>
void RetryRule<Fetcher>::DisposeRule() {
    _dataFetcherWithError.FetchFailed.Unsubscribe(this, &RetryRule::OnFetchFailed);
    _dataFetcherWithError.FetchSucceeded.Unsubscribe(this, &RetryRule::OnFetchSucceeded);
    _dataFetcherWithError.Dispose();
    _waitAndFetchRoutine.Stop();
}

template <class Fetcher>
void RetryRule<Fetcher>::OnFetchFailed() {
    if (!_waitAndFetchRoutine) {
        // Retries are not logged: offline, a line every few seconds would say only that the game is offline.
        _waitTime *= _timeIncreaseRate;
        _waitAndFetchRoutine = _routineRunner.StartRoutine(WaitAndFetch());
    }
    AfterFailure();
}

template <class Fetcher>
void RetryRule<Fetcher>::OnFetchSucceeded() {
    // Stopping also forgets the pending retry. Kept set, as the routine's own reference would be, it would make every
    // later failure wait for a retry that never comes, and the fetch would not be tried again.
    _waitAndFetchRoutine.Stop();
    _waitTime = _initialWaitTime;
    AfterSuccess();
}

template <class Fetcher>
Routine RetryRule<Fetcher>::WaitAndFetch() {
    co_await RealSeconds(_waitTime);
    // Offline, the fetch fails before it returns, and that failure has to find no retry pending.
    _waitAndFetchRoutine = {};
    _dataFetcherWithError.Fetch();
}

template class RetryRule<IDataFetcher>;
template class RetryRule<IDataFetcherWithError>;

}  // namespace karvex::app
