/*
 * Holds the base quality, context and runtime quality in force and carries out every change of
 * them in SetQualityAndContext. A derived class supplies the mapping to a runtime quality and may
 * extend the change record or the way it is applied. InitializeContextAndQuality has to come
 * before SetQuality and SetContext, which otherwise log an error and do nothing. Stored and
 * classified qualities are offered through separate lookups: the caller passes the result in,
 * except after a remote configuration that asks for a new classification.
 */
#pragma once

#include <fmt/core.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "game/graphics/quality/device_classifier.h"

namespace karvex::graphics {

namespace quality_module {

// The parts of the module that do not depend on a game's enumerations, compiled once in the module's source rather
// than in every file that includes this header.
void Log(std::string_view message);
void LogError(std::string_view message);
std::string PersistQualityKey();
std::optional<int> ReadPersistedQuality(const std::string& key);
void WritePersistedQuality(const std::string& key, std::optional<int> quality);
void SavePreferences();
int EngineQualityLevelCount();
void SetEngineQualityLevel(int level, bool applyExpensiveChanges);
Signal<>& RemoteConfigChanged();
DeviceClassifierConfig ReadDeviceClassifierConfig();
std::optional<int> ClassifyCurrentDevice(const IDeviceClassifier& classifier, const DeviceClassifierConfig& config);

}  // namespace quality_module

/// Where the chosen base quality is kept.
template <class TBaseQuality>
class IQualityPersistence {
public:
    // Virtual because the settings own their persistence through a pointer to this interface.
    virtual ~IQualityPersistence() = default;

    virtual std::optional<TBaseQuality> TryGetPersistedQuality() const = 0;
    /// An empty value forgets the choice.
    virtual void SetPersistedQuality(std::optional<TBaseQuality> quality, bool autoSave) = 0;
    virtual void Save() = 0;
    virtual std::string GetPersistQualityKey() const = 0;
};

/// Keeps it in the preferences, as its number.
template <class TBaseQuality>
class PlayerPrefsPersistence : public IQualityPersistence<TBaseQuality> {
public:
    /// The stored number as it is, without a range test.
    std::optional<TBaseQuality> TryGetPersistedQuality() const override {
        // The key is built anew on each call, so it follows the current classifier version.
        const std::optional<int> stored = quality_module::ReadPersistedQuality(GetPersistQualityKey());
        return stored ? std::optional(static_cast<TBaseQuality>(*stored)) : std::nullopt;
    }

    void SetPersistedQuality(std::optional<TBaseQuality> quality, bool autoSave) override {
        quality_module::WritePersistedQuality(GetPersistQualityKey(),
                                              quality ? std::optional(static_cast<int>(*quality)) : std::nullopt);
        if (autoSave) Save();
    }

    void Save() override { quality_module::SavePreferences(); }
    std::string GetPersistQualityKey() const override { return quality_module::PersistQualityKey(); }
};

/// The graphics quality in force: the device's or player's base quality and where the game is give the runtime
/// quality, whose number is the engine's quality level.
template <class TRuntimeQuality, class TRuntimeContext, class TBaseQuality>
class QualitySettings : public Tracked {
public:
    // One change from the old state to the new. It goes through ModifyQualityChange,
    // ShouldApplyQualityChange and ApplyQuality, and is then kept as the latest change.
    struct QualityChange {
        QualityChange(std::optional<TRuntimeQuality> previousRuntimeQuality,
                      std::optional<TRuntimeContext> previousRuntimeContext,
                      std::optional<TBaseQuality> previousBaseQuality, TRuntimeQuality newRuntimeQuality,
                      TRuntimeContext newRuntimeContext, TBaseQuality newBaseQuality, bool isInitializing,
                      bool applyExpensiveChanges)
            : PreviousRuntimeQuality(previousRuntimeQuality),
              PreviousRuntimeContext(previousRuntimeContext),
              PreviousBaseQuality(previousBaseQuality),
              NewRuntimeQuality(newRuntimeQuality),
              NewRuntimeContext(newRuntimeContext),
              NewBaseQuality(newBaseQuality),
              IsInitializing(isInitializing),
              ApplyExpensiveChanges(applyExpensiveChanges) {}
        /// A derived change record copies the base change and adds its own data.
        QualityChange(const QualityChange& other) = default;
        // Derived records, which may own more data, are destroyed through a pointer to this type.
        virtual ~QualityChange() = default;

        // SetQualityAndContext fills all three previous values, even for the first change, where
        // they are the zero values of the enumerations and not a state that was applied.
        std::optional<TRuntimeQuality> PreviousRuntimeQuality;
        std::optional<TRuntimeContext> PreviousRuntimeContext;
        std::optional<TBaseQuality> PreviousBaseQuality;
        TRuntimeQuality NewRuntimeQuality{};
        TRuntimeContext NewRuntimeContext{};
        TBaseQuality NewBaseQuality{};
        bool IsInitializing = false;
        bool ApplyExpensiveChanges = false;
    };

    /// Either may be null.
    explicit QualitySettings(
        std::unique_ptr<IQualityPersistence<TBaseQuality>> persistence =
            std::make_unique<PlayerPrefsPersistence<TBaseQuality>>(),
        std::unique_ptr<IDeviceClassifier> classifier = std::make_unique<DefaultDeviceClassifier>()) {
        _wasPersistenceSaved = true;
        Log("Initializing quality module");
        _persistence = std::move(persistence);
        _deviceClassifier = std::move(classifier);
        _allBaseQualities = EnumValues<TBaseQuality>();
        // TryGetIncreasedQuality and TryGetDecreasedQuality take neighbours in this list, so it
        // must be in ascending order.
        std::ranges::sort(_allBaseQualities);
        // Read once: later range tests in SetQualityAndContext use this count even if the engine's
        // own changes.
        _numEngineQualityLevels = quality_module::EngineQualityLevelCount();
        quality_module::RemoteConfigChanged().Unsubscribe(this, &QualitySettings::OnRemoteConfigChanged);
        // The handler is virtual, so an override in a derived class is the one that runs once the
        // object is complete.
        quality_module::RemoteConfigChanged().Subscribe(this, &QualitySettings::OnRemoteConfigChanged);
    }
    virtual ~QualitySettings() = default;

    // These three return the zero values of their enumerations until a first change has been
    // applied; Initialized tells whether setup has run.
    TRuntimeQuality CurrentRuntimeQuality() const { return _currentRuntimeQuality; }
    TRuntimeContext CurrentRuntimeContext() const { return _currentRuntimeContext; }
    TBaseQuality CurrentBaseQuality() const { return _currentBaseQuality; }
    /// Null before the first change.
    const QualityChange* LatestQualityChange() const { return _latestQualityChange.get(); }
    /// Null when the settings were made without one.
    const IDeviceClassifier* DeviceClassifier() const { return _deviceClassifier.get(); }
    const IQualityPersistence<TBaseQuality>* Persistence() const { return _persistence.get(); }
    bool WasPersistenceSaved() const { return _wasPersistenceSaved; }
    bool Initialized() const { return _initialized; }
    /// As the engine had them when the settings were made.
    int NumEngineQualityLevels() const { return _numEngineQualityLevels; }
    /// The next change of quality or context classifies the device again, once.
    bool ForceDeviceReclassification() const { return _forceDeviceReclassification; }
    /// Lowest first.
    const std::vector<TBaseQuality>& AllBaseQualities() const { return _allBaseQualities; }

    // The module's virtual operations, in their order.
    virtual TRuntimeQuality SelectRuntimeQuality(TBaseQuality baseQuality, TRuntimeContext runtimeContext) const = 0;

    virtual void InitializeContextAndQuality(TRuntimeContext initialContext, TBaseQuality initialQuality,
                                             bool applyExpensiveChanges) {
        SetQualityAndContext(initialQuality, initialContext, applyExpensiveChanges);
        // Set after the change, which is thereby marked as initializing and is applied even if it
        // equals the zero values held so far.
        _initialized = true;
    }

protected:
    // An override may return a derived record, and may prepare state of its own for ApplyQuality.
    // It runs before the range test and before ShouldApplyQualityChange, so also for a change that
    // ends up not being applied.
    virtual std::unique_ptr<QualityChange> ModifyQualityChange(const QualityChange& baseChange) {
        return std::make_unique<QualityChange>(baseChange);
    }

    virtual bool ShouldApplyQualityChange(const QualityChange& change) const {
        // Without this a first change to the zero values, such as Low in the Default context,
        // would look like no change and its effects would be left out.
        if (change.IsInitializing) return true;
        if (!change.PreviousRuntimeQuality || !change.PreviousRuntimeContext || !change.PreviousBaseQuality) {
            const auto name = [](auto value) { return value ? EnumName(*value) : std::string(); };
            LogError("Previous quality setting has a null value, review initialization code\n" +
                     fmt::format("(runtime quality = {0}, ", name(change.PreviousRuntimeQuality)) +
                     fmt::format("runtime context = {0}, ", name(change.PreviousRuntimeContext)) +
                     fmt::format("base quality = {0})", name(change.PreviousBaseQuality)));
        }
        // One difference is enough. In a game where Low and Mid share a menu level, going from Low
        // to Mid there keeps the runtime quality but is still applied, because the base quality
        // differs.
        return change.PreviousRuntimeQuality != change.NewRuntimeQuality ||
               change.PreviousRuntimeContext != change.NewRuntimeContext ||
               change.PreviousBaseQuality != change.NewBaseQuality;
    }

    // An override must call this one, or OnApplyQuality is not raised.
    virtual void ApplyQuality(const QualityChange& change) { OnApplyQuality(change); }

public:
    virtual graphics::DeviceClassifierConfig DeviceClassifierConfig() const {
        return quality_module::ReadDeviceClassifierConfig();
    }

protected:
    virtual void OnRemoteConfigChanged() {
        // Only marks the need; the quality in force stays until the next change. A newer
        // configuration without the flag takes back a mark that has not been used yet.
        _forceDeviceReclassification = DeviceClassifierConfig().ignorePersistedQuality;
    }

public:
    void SetQuality(TBaseQuality quality, bool applyExpensiveChanges) {
        // The current context is only a zero value before initialization, so going on would apply
        // a context that nobody chose.
        if (!_initialized) return LogError("Trying to call SetQuality before calling InitializeContextAndQuality");
        SetQualityAndContext(quality, _currentRuntimeContext, applyExpensiveChanges);
    }

    void SetContext(TRuntimeContext context, bool applyExpensiveChanges) {
        if (!_initialized) return LogError("Trying to call SetContext before calling InitializeContextAndQuality");
        SetQualityAndContext(_currentBaseQuality, context, applyExpensiveChanges);
    }

    // All changes pass through here. A runtime quality outside the engine's levels is logged and
    // leaves the current values and the engine's level as they were.
    void SetQualityAndContext(TBaseQuality quality, TRuntimeContext context, bool applyExpensiveChanges) {
        // The mark is cleared as it is read, so it serves one call. The device's quality then
        // replaces the one passed in, even when only the context was to change, and the value
        // numbered 0 is used when the device is not classified. The result is not written to the
        // persistence.
        if (std::exchange(_forceDeviceReclassification, false))
            quality = TryGetDeviceQuality().value_or(TBaseQuality{});
        const TRuntimeQuality runtime = SelectRuntimeQuality(quality, context);
        std::unique_ptr<QualityChange> change =
            ModifyQualityChange(QualityChange(_currentRuntimeQuality, _currentRuntimeContext, _currentBaseQuality,
                                              runtime, context, quality, !_initialized, applyExpensiveChanges));
        const int index = static_cast<int>(runtime);
        // The level count itself is already out of range: with five levels, 4 is accepted and 5
        // refused.
        if (index < 0 || index >= _numEngineQualityLevels) {
            return LogError(fmt::format("New runtime quality integer value ({0} = {1})", EnumName(runtime), index) +
                            fmt::format(" is out of range [0; {0})", _numEngineQualityLevels));
        }
        // Comes before the test for a difference, so the engine is set to the level even when the
        // settings hold the same values already.
        quality_module::SetEngineQualityLevel(index, applyExpensiveChanges);
        if (!ShouldApplyQualityChange(*change)) return;
        // Updated before ApplyQuality, so that listeners who ask the settings see the new values.
        // LatestQualityChange still gives the previous record while they run.
        _currentRuntimeQuality = runtime;
        _currentRuntimeContext = context;
        _currentBaseQuality = quality;
        ApplyQuality(*change);
        _latestQualityChange = std::move(change);
    }

    /// From the current base quality unless one is given; empty at the end of the scale.
    std::optional<TBaseQuality> TryGetIncreasedQuality(std::optional<TBaseQuality> from = {}) const {
        const TBaseQuality quality = from.value_or(_currentBaseQuality);
        std::optional<TBaseQuality> result;
        // Written as i + 1 < size so that an empty list does not wrap around. With Low, Mid and
        // High, Mid matches at 1 and gives High, while High is not compared and leaves the result
        // empty.
        for (std::size_t i = 0; i + 1 < _allBaseQualities.size(); ++i) {
            if (_allBaseQualities[i] == quality) result = _allBaseQualities[i + 1];
        }
        return result;
    }

    std::optional<TBaseQuality> TryGetDecreasedQuality(std::optional<TBaseQuality> from = {}) const {
        const TBaseQuality quality = from.value_or(_currentBaseQuality);
        std::optional<TBaseQuality> result;
        // Compares the upper of two neighbours and returns the lower: Mid matches at i = 0 and
        // gives Low. Low is not compared, so nothing lies below it.
        for (std::size_t i = 0; i + 1 < _allBaseQualities.size(); ++i) {
            if (_allBaseQualities[i + 1] == quality) result = _allBaseQualities[i];
        }
        return result;
    }

    // A stored or classified number that is no base quality counts as absent: the game's runtime quality would throw
    // for it.
    std::optional<TBaseQuality> TryGetPersistedQuality() const {
        return _persistence ? Checked(_persistence->TryGetPersistedQuality()) : std::nullopt;
    }

    // Stores the choice without applying it; SetQuality does that. False means that there is no
    // persistence.
    bool TrySetPersistedQuality(std::optional<TBaseQuality> quality, bool autoSave) {
        if (!_persistence) return false;
        _persistence->SetPersistedQuality(quality, true);
        _wasPersistenceSaved = false;
        if (autoSave) TrySavePersistence();
        return true;
    }

    bool TrySavePersistence() {
        if (!_persistence) return false;
        _persistence->Save();
        _wasPersistenceSaved = true;
        return true;
    }

    std::optional<TBaseQuality> TryGetDeviceQuality() const {
        if (!_deviceClassifier) return std::nullopt;
        // The configuration is read again for each classification, so the latest remote values
        // count.
        const std::optional<int> number =
            quality_module::ClassifyCurrentDevice(*_deviceClassifier, DeviceClassifierConfig());
        return number ? Checked(static_cast<TBaseQuality>(*number)) : std::nullopt;
    }

    // A stored choice wins over the device's class. A stored number that is no base quality, such
    // as 7 with three tiers, has become empty by then, so the device decides. Empty when neither
    // gives a quality.
    std::optional<TBaseQuality> TryGetPersistedOrDeviceQuality() const {
        const std::optional<TBaseQuality> persisted = TryGetPersistedQuality();
        return persisted ? persisted : TryGetDeviceQuality();
    }

protected:
    /// To the engine's log, after "<QualitySettings> ". The engine's log points at no object, so these take none.
    static void Log(std::string_view message) { quality_module::Log(message); }
    static void LogError(std::string_view message) { quality_module::LogError(message); }

private:
    // The number is cast first and tested here, so callers get a named quality or nothing.
    static std::optional<TBaseQuality> Checked(std::optional<TBaseQuality> quality) {
        return quality && IsDefined(*quality) ? quality : std::nullopt;
    }

    TRuntimeQuality _currentRuntimeQuality{};
    TRuntimeContext _currentRuntimeContext{};
    TBaseQuality _currentBaseQuality{};

public:
    // Raised by the base ApplyQuality with the record that becomes the latest change afterwards. A
    // listener that keeps a reference must drop it before the next applied change, which replaces
    // and destroys the record.
    Signal<const QualityChange&> OnApplyQuality;

private:
    std::unique_ptr<QualityChange> _latestQualityChange;
    std::unique_ptr<IDeviceClassifier> _deviceClassifier;
    std::unique_ptr<IQualityPersistence<TBaseQuality>> _persistence;
    bool _wasPersistenceSaved = true;
    bool _initialized = false;
    int _numEngineQualityLevels = 0;
    // Set by OnRemoteConfigChanged and used up by SetQualityAndContext.
    bool _forceDeviceReclassification = false;
    std::vector<TBaseQuality> _allBaseQualities;
};

KARVEX_ENUM(SimpleQuality, Low, Mid, High);
KARVEX_ENUM(SimpleRuntimeContext, Default);

/// For a game with one context, whose base quality is the engine's level. This game has settings of its own, so
/// nothing in it makes one.
class SimpleQualitySettings : public QualitySettings<SimpleQuality, SimpleRuntimeContext, SimpleQuality> {
public:
    SimpleQualitySettings() = default;
    explicit SimpleQualitySettings(std::unique_ptr<IDeviceClassifier> classifier);

    void InitializeSimpleQuality(SimpleQuality quality);
    // Base and runtime quality are the same enumeration, so Mid, number 1, is engine level 1. The
    // engine needs three levels for High to be accepted.
    SimpleQuality SelectRuntimeQuality(SimpleQuality baseQuality, SimpleRuntimeContext) const override {
        return baseQuality;
    }
};

}  // namespace karvex::graphics
