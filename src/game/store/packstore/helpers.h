#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/random.h"
#include "game/store/currency.h"

namespace karvex::store {

/// The localized, upper-cased title of a currency amount: "1,200 DIAMONDS".
namespace LocalizedCurrenciesTitle {
/// Empty, and logged, for a currency that has no such title.
std::string Generate(std::int64_t amount, Currency type);
}  // namespace LocalizedCurrenciesTitle

/// Every element once, in a random order where a heavier one tends to come first.
namespace RandomPermutationUtil {

template <class T>
struct Node {
    T Elem;
    int Weight = 0;
};

/// Draws from the engine's shared random source, and empties `nodes` of what it takes.
template <class T>
std::vector<T> Generate(std::vector<Node<T>>& nodes) {
    std::vector<T> result;
    std::int64_t total = 0;
    for (const Node<T>& node : nodes) total += node.Weight;
    // With weights of zero or more the draw always stops inside the list; the bounds keep a negative weight from a
    // hand-made table from walking past its end.
    while (total > 0 && !nodes.empty()) {
        const int r = Random::Range(0, static_cast<int>(total));
        std::size_t index = 0;
        std::int64_t sum = nodes[0].Weight;
        while (sum < r && index + 1 < nodes.size()) sum += nodes[++index].Weight;
        result.push_back(nodes[index].Elem);
        total -= nodes[index].Weight;
        nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return result;
}

}  // namespace RandomPermutationUtil

/// The countdown helpers of the store's timed cards, panels and popups.
namespace TimedElementUtil {

/// Counts down to a UTC time and raises `TimeoutAction` once when it is reached, as long as someone listens.
class TimedElement {
public:
    TimedElement() = default;
    explicit TimedElement(DateTime resetTimeUtc);

    /// Raised once per reset time, from the first `UpdateClock` at or after it.
    Signal<> TimeoutAction;

    DateTime ResetTime() const { return _resetTime; }
    /// Moves the end and arms the timeout again.
    void SetResetTime(DateTime resetTimeUtc);
    void UpdateTimer(DateTime resetTimeUtc) { SetResetTime(resetTimeUtc); }
    /// The time left, read from the trusted clock; zero once it is over, when the timeout is raised.
    TimeSpan UpdateClock();
    /// Whether the timeout has been raised for the current end; a new end arms it again.
    bool HasTriggered() const { return _hasTriggered; }

    /// The next midnight, UTC, of the trusted clock.
    static DateTime GetNextDayUtc();

private:
    bool _hasTriggered = false;
    DateTime _resetTime;
};

}  // namespace TimedElementUtil

class TimedElementView;

/// Serves the countdown of a card, a panel or a popup: keeps its `TimedElement` and lets the view poll it each frame.
class TimedElementViewController {
public:
    TimedElementViewController() = default;
    TimedElementViewController(const TimedElementViewController&) = delete;
    TimedElementViewController& operator=(const TimedElementViewController&) = delete;
    ~TimedElementViewController();

    void Init(const Ref<TimedElementView>& view, DateTime resetTime, std::function<void()> timeoutAction);
    /// A new end, armed again: the panel's deals changed.
    void UpdateTimer(DateTime resetTimeUtc);

private:
    /// Made anew by every `Init`, for its reset time and with its timeout action.
    std::unique_ptr<TimedElementUtil::TimedElement> _timedElement;
    Ref<TimedElementView> _view;
};

}  // namespace karvex::store
