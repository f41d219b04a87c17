#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ordered_map.h"
#include "base/signal.h"

namespace karvex::gear {

/// Power scores by id, kept in the preferences so that they can be shown at once, offline too. A negative value is
/// no score: it marks an item whose own fetch is under way.
class PowerScoreDictionary {
public:
    using Entries = std::vector<std::pair<std::string, std::int64_t>>;

    /// Reads what the preferences hold; anything but an object of integers starts it empty.
    explicit PowerScoreDictionary(std::string playerPrefsKey);

    bool Has(std::string_view key) const;
    /// 0 when absent; a marker is given as it is.
    std::int64_t Get(std::string_view key) const;
    /// A score is written to the preferences and announced; a negative marker is only kept.
    void Set(std::string_view key, std::int64_t value);
    /// Stores each entry in turn and announces each score as `Set` does, but writes the preferences once, after them
    /// all.
    void SetMany(const Entries& entries);

    std::string PowerScoreToJson() const;
    const std::string& PlayerPrefsKey() const { return _playerPrefsKey; }
    const OrderedMap<std::string, std::int64_t>& Scores() const { return _powerScoresDictionary; }
    /// Replaces the map with what the preferences hold.
    void LoadCache();
    /// Writes the whole map to the preferences.
    void CachePowerScore() const;

private:
    std::string _playerPrefsKey;
    OrderedMap<std::string, std::int64_t> _powerScoresDictionary;

public:
    /// After each score stored; a marker is not announced.
    Signal<> PowerScoreUpdated;
};

}  // namespace karvex::gear
