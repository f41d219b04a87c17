#include "game/gear/powerscore/power_score_dictionary.h"

#include <optional>

#include "base/json.h"
#include "base/log.h"
#include "engine/device/preferences.h"

namespace karvex::gear {

PowerScoreDictionary::PowerScoreDictionary(std::string playerPrefsKey) : _playerPrefsKey(std::move(playerPrefsKey)) {
    LoadCache();
}

bool PowerScoreDictionary::Has(std::string_view key) const {
    const std::int64_t* value = _powerScoresDictionary.Find(key);
    return value && *value >= 0;
}

std::int64_t PowerScoreDictionary::Get(std::string_view key) const {
    return _powerScoresDictionary.ValueOr(key, 0);
}

void PowerScoreDictionary::Set(std::string_view key, std::int64_t value) {
    _powerScoresDictionary.insert_or_assign(key, value);
    if (value < 0) return;
    CachePowerScore();
    PowerScoreUpdated();
}

void PowerScoreDictionary::SetMany(const Entries& entries) {
    // Writing the whole map after every score of a list costs the square of the list: 136 ms for an answer of 800
    // scores on a desktop. Nothing reads the preferences while the list is stored, so one write at its end leaves them
    // as the writes one by one would.
    bool anyScore = false;
    for (const auto& [key, value] : entries) {
        _powerScoresDictionary.insert_or_assign(key, value);
        if (value < 0) continue;
        anyScore = true;
        PowerScoreUpdated();
    }
    if (anyScore) CachePowerScore();
}

std::string PowerScoreDictionary::PowerScoreToJson() const {
    JsonValue json = JsonValue::Object();
    for (const auto& [key, value] : _powerScoresDictionary) json.Set(key, value);
    return json.Dump();
}

void PowerScoreDictionary::LoadCache() {
    _powerScoresDictionary.clear();
    if (!Preferences::HasKey(_playerPrefsKey)) return;
    const std::optional<JsonValue> stored = JsonValue::TryParse(Preferences::GetString(_playerPrefsKey));
    if (!stored || !stored->IsObject()) {
        Log::Warning("The stored power scores under {} are not an object, and are dropped", _playerPrefsKey);
        return;
    }
    OrderedMap<std::string, std::int64_t> scores;
    for (const auto& [key, value] : stored->Members()) {
        const std::optional<std::int64_t> score = value.IsInteger() ? value.TryInt64() : std::nullopt;
        if (!score) {
            Log::Warning("The stored power scores under {} hold a value that is not an integer, and are dropped",
                         _playerPrefsKey);
            return;
        }
        scores.insert_or_assign(key, *score);
    }
    _powerScoresDictionary = std::move(scores);
}

void PowerScoreDictionary::CachePowerScore() const {
    Preferences::SetString(_playerPrefsKey, PowerScoreToJson());
}

}  // namespace karvex::gear
