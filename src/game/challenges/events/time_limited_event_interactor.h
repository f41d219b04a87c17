#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/ref.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "engine/scene/component.h"
#include "framework/core/save/saveable.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/support/notification_scheduler.h"

namespace karvex::bundles {
class CompositeBundleDownloader;
}
namespace karvex::campaign {
class LevelData;
class RepetitionLevelData;
}  // namespace karvex::campaign
namespace karvex::level {
class SceneryData;
}
namespace karvex::weapons {
class WeaponData;
}

namespace karvex::challenges {

class TimeLimitedEventData;
class TimeLimitedSubEventData;

/// The time-limited events on the device: which one is current and its current stage, whether the feature shows,
/// the prize weapons that it makes available and gives, the progress in save section 15, and a reminder a day before
/// the end.
class TimeLimitedEventInteractor final : public Component,
                                         public core::ISaveable,
                                         public support::INotificationScheduler {
public:
    /// Which of the shipped time-limited events run, until when, and where not: the client key "TimeLimitedEvent".
    struct Config : remoteconfig::ClientConfig<Config, "TimeLimitedEvent"> {
        struct SubEventConfig {
            /// Replaces the end of the stage at the same position; empty leaves it.
            std::string ExpiresAt;

            void Describe(Fields& fields);
            bool operator==(const SubEventConfig&) const = default;
        };

        struct EventConfig {
            /// The id of the shipped event that it switches on.
            std::string Type;
            std::vector<SubEventConfig> SubEvents;
            /// Device region codes.
            std::vector<std::string> BannedCountries;

            void Describe(Fields& fields);
            bool operator==(const EventConfig&) const = default;
        };

        bool Enabled = false;
        /// The furthest primary mission of the first city from which the events show without its first spec op.
        int LevelToShow = 10;
        std::vector<EventConfig> Events;

        /// The built-in values, one shared record: what the configuration reads as while the key is missing or the
        /// document does not parse, which leaves the feature off.
        static const Config& Default();

        void Describe(Fields& fields);
    };

    static constexpr const char* NotificationKey = "TimeLimitedEventOneDayLeftNotification";

    /// Any event level won.
    Signal<> OnLevelWon;
    /// The current event or its dates may have changed.
    Signal<> OnEventChanged;

    ~TimeLimitedEventInteractor() override;

    void Describe(Fields& fields) override;

    /// Once, from App, before any other use: gives every event level its kind, number, scenery and counters.
    void Setup();

    // The configuration.
    /// The configuration "TimeLimitedEvent", or `Config::Default()` while the key is missing.
    static const Config& GetConfig();
    bool IsEnabled();
    bool IsCountryBanned();
    Config::EventConfig GetCurrentEventConfig() const;
    static Config::EventConfig GetEventConfig(const std::string& type);

    // The current event.
    Ref<TimeLimitedEventData> CurrentEvent() const { return _currentEvent; }
    const std::vector<Ref<TimeLimitedEventData>>& AllEvents() const { return _events; }
    Ref<TimeLimitedEventData> GetEvent(const std::string& type) const;
    /// Whether the feature may show now.
    bool Enabled();
    bool IsExpired();
    bool IsSingleEvent() const;
    Ref<weapons::WeaponData> Weapon();
    Ref<campaign::RepetitionLevelData> Level();
    int CurrentMission();
    int LastUnlockedMission() { return CurrentMission(); }
    int MissionsCount() const { return _missionsCount; }
    DateTime CurrentSubEventExpiresAt();
    TimeSpan TimeLeftForCurrentSubEvent();
    TimeSpan TimeLeftForWholeEvent() const;
    bool HasEverEntered() const;
    void SetHasEverEntered(bool entered);
    bool IsRequirementMet() const;
    std::shared_ptr<bundles::CompositeBundleDownloader> GetDownloader() const;
    bool IsSceneryBeingUsed(const level::SceneryData& scenery) const;
    std::vector<Ref<campaign::LevelData>> AllLevels() const;
    int TotalPlayCount() const;

    // The event screen.
    void OnUIEntered();
    void OnUIExited();
    /// Gives the prize of the current stage once it is complete, once: true when it did.
    bool HasFirstTimeFinished();

    /// Every frame: the switched-on event whose last stage ends first.
    void UpdateCurrentEvent();

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;
    std::vector<support::SimpleNotification> Notifications() const override;

private:
    void OnStart() override;
    void OnUpdate() override { UpdateCurrentEvent(); }
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void PopulateSubeventsBounds();
    void OnRemoteConfigChanged();
    void UpdateWeaponsAvailability();
    /// Until a switched-on event is found the placeholder stands in. It is no event, so the queries of the current
    /// stage, its time, the configuration, the scenery and the feature's switch answer as for none rather than from its
    /// content; the few plain readings of the event itself (its stage count, its entered flag, its tier, its bundles)
    /// read the placeholder as authored.
    bool IsPlaceholderCurrent() const { return _currentEvent == _noEvent; }
    TimeLimitedSubEventData* CurrentSubEvent() const;

    int _missionsCount = 30;
    std::vector<Ref<TimeLimitedEventData>> _events;
    Ref<TimeLimitedEventData> _noEvent;
    std::vector<Ref<TimeLimitedEventData>> _enabledEvents;
    Ref<TimeLimitedEventData> _currentEvent;
    bool _subscribed = false;
};

}  // namespace karvex::challenges
