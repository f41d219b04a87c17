#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/date_time.h"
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
    T elem;
    int weight = 0;
};

/// Draws from the engine's shared random source, and empties `nodes` of what it takes.
template <class T>
std::vector<T> Generate(std::vector<Node<T>>& nodes) {
    std::vector<T> result;
    std::int64_t total = 0;
    for (const Node<T>& node : nodes) total += node.weight;
    while (total > 0 && !nodes.empty()) {
        const int r = Random::Range(0, static_cast<int>(total));
        std::size_t index = 0;
        std::int64_t sum = nodes[0].weight;
        while (sum < r && index + 1 < nodes.size()) sum += nodes[++index].weight;
        result.push_back(nodes[index].elem);
        total -= nodes[index].weight;
        nodes.erase(nodes.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return result;
}

}  // namespace RandomPermutationUtil

/// Counts down to a UTC time and says so once, when it is reached. The owner calls `Tick` each frame.
class TimedElement {
public:
    using Expired = std::function<void()>;

    void Init(DateTime expiresAtUtc, Expired expired);
    /// Moves the end and arms it again.
    void UpdateTimer(DateTime expiresAtUtc);
    /// The time left; zero once it is over.
    TimeSpan Remaining(DateTime nowUtc) const;
    void Tick(DateTime nowUtc);
    bool HasExpired() const { return _fired; }

private:
    DateTime _expiresAt;
    Expired _expired;
    bool _fired = false;
};

}  // namespace karvex::store
