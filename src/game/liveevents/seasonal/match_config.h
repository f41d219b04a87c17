#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/global.h"

namespace karvex {
class Fields;
}

namespace karvex::liveevents {
struct LiveEvent;
}

namespace karvex::liveevents::seasonal {

/// What the menus hand to a seasonal match's scene: filled just before the level loads, cleared when the player
/// leaves the match. One holder a mode.
template <class ModeData, class Payload>
struct SeasonalGameplayStaticData {
    static std::string& EventId() { return *eventId; }
    /// The event being played. `Event`, not `LiveEvent`: named as the record's type, it would hide that type here.
    static std::shared_ptr<LiveEvent>& Event() { return *liveEvent; }
    /// The mode's play data (`HalloweenLiveEventData` or `ChristmasLiveEventData`), under one name for both modes;
    /// either mode's name is also its record's type.
    static std::shared_ptr<ModeData>& Data() { return *eventData; }
    static std::shared_ptr<Payload>& GameplayConfigPayload() { return *payload; }
    static void Clear() {
        eventId->clear();
        liveEvent->reset();
        eventData->reset();
        payload->reset();
    }

private:
    static inline Global<std::string> eventId;
    static inline Global<std::shared_ptr<LiveEvent>> liveEvent;
    static inline Global<std::shared_ptr<ModeData>> eventData;
    static inline Global<std::shared_ptr<Payload>> payload;
};

/// The player's record of both modes' match documents.
struct PlayerStatusConfigPayload {
    int maxHealth = 0;
    float headshotDamageMultiplier = 0;
    void Describe(Fields& fields);
};

/// Builds a match's configuration once from the mode's holder: the document read by `Parse`, then what the player
/// brings, laid over it by `Mode::AdjustForPlayer(config)` (health from the boosted gear rating, the rifle's damage,
/// the score multipliers).
template <class Mode, class Config, class Parse, class StaticData>
class SeasonalLiveEventConfigGetter {
public:
    void UpdateConfig() {
        _error.clear();
        _config = GetConfig();
    }
    /// Null before `UpdateConfig`, or when the document cannot be read.
    const Config* Get() const { return _config ? &*_config : nullptr; }
    const std::string& Error() const { return _error; }

private:
    /// The configuration of the document in the holder with the player's values laid over it; none, with the reason
    /// in `_error`, when there is no document or it cannot be read.
    std::optional<Config> GetConfig() {
        const auto& document = StaticData::GameplayConfigPayload();
        if (!document) {
            _error = "The match has no configuration";
            return std::nullopt;
        }
        Parse parse = Parse::FromPayload(*document);
        if (!parse.config) {
            _error = parse.error;
            return std::nullopt;
        }
        Mode::AdjustForPlayer(*parse.config);
        return std::move(parse.config);
    }

    std::optional<Config> _config;
    std::string _error;
};

/// One configuration record per kind of enemy, told apart by the record's `Field`; the first of a kind is kept.
/// Read with `Find`, which answers null for a kind the map lacks: an indexer would have no record to give then, and
/// the match leaves such a kind unplaced instead.
template <class Config, class Kind, Kind Config::* Field>
class KindConfigMap {
public:
    /// False when the kind is already there.
    bool Add(const Config& config) {
        if (Contains(config.*Field)) return false;
        _configs.push_back(config);
        return true;
    }
    const Config* Find(Kind kind) const {
        for (const Config& config : _configs) {
            if (config.*Field == kind) return &config;
        }
        return nullptr;
    }
    bool Contains(Kind kind) const { return Find(kind) != nullptr; }
    int Count() const { return static_cast<int>(_configs.size()); }

private:
    std::vector<Config> _configs;
};

}  // namespace karvex::liveevents::seasonal
