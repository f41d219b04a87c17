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

/// Where the chosen base quality is kept, as its number. It takes the number rather than the game's enumeration, so
/// that the module's untyped part holds it; the typed module turns the number into its base quality.
class IQualityPersistence {
public:
    virtual ~IQualityPersistence() = default;

    virtual std::optional<int> TryGetPersistedQuality() const = 0;
    /// An empty value forgets the choice.
    virtual void SetPersistedQuality(std::optional<int> quality, bool autoSave) = 0;
    virtual void Save() = 0;
    virtual std::string GetPersistQualityKey() const = 0;
};

/// Keeps it in the preferences.
class PlayerPrefsPersistence : public IQualityPersistence {
public:
    std::optional<int> TryGetPersistedQuality() const override;
    void SetPersistedQuality(std::optional<int> quality, bool autoSave) override;
    void Save() override;
    std::string GetPersistQualityKey() const override;
};

/// The part of the quality settings that does not depend on a game's enumerations, kept apart from the typed module so
/// that its body is compiled once rather than in every file that includes the module.
class QualitySettingsBase : public Tracked {
public:
    /// Either may be null.
    explicit QualitySettingsBase(
        std::unique_ptr<IQualityPersistence> persistence = std::make_unique<PlayerPrefsPersistence>(),
        std::unique_ptr<IDeviceClassifier> classifier = std::make_unique<DefaultDeviceClassifier>());
    virtual ~QualitySettingsBase();

    bool Initialized() const { return _initialized; }
    bool WasPersistenceSaved() const { return _wasPersistenceSaved; }
    /// The next change of quality or context classifies the device again, once.
    bool ForceDeviceReclassification() const { return _forceDeviceReclassification; }
    /// As the engine had them when the settings were made.
    int NumEngineQualityLevels() const { return _numEngineQualityLevels; }
    /// Null when the settings were made without one.
    const IQualityPersistence* Persistence() const { return _persistence.get(); }
    const IDeviceClassifier* DeviceClassifier() const { return _deviceClassifier.get(); }
    bool TrySavePersistence();
    /// Named with "Get" because the configuration's type has the plain name.
    virtual DeviceClassifierConfig GetDeviceClassifierConfig() const;

protected:
    /// To the engine's log, after "<QualitySettings> ". The engine's log points at no object, so these take none.
    static void Log(std::string_view message);
    static void LogError(std::string_view message);

    virtual void OnRemoteConfigChanged();
    /// Logs the refusal, and answers false, until the module is initialised.
    bool MayCall(std::string_view refusal) const;
    /// False, with an error, when the engine has no such level.
    bool SwitchEngineLevel(int level, const std::string& name, bool applyExpensiveChanges) const;
    std::optional<int> PersistedNumber() const;
    std::optional<int> DeviceNumber() const;
    bool Persist(std::optional<int> quality, bool autoSave);

    bool _initialized = false;
    bool _forceDeviceReclassification = false;

private:
    std::unique_ptr<IQualityPersistence> _persistence;
    std::unique_ptr<IDeviceClassifier> _deviceClassifier;
    bool _wasPersistenceSaved = true;
    int _numEngineQualityLevels = 0;
};

/// The graphics quality in force: the device's or player's base quality and where the game is give the runtime
/// quality, whose number is the engine's quality level.
template <class TRuntimeQuality, class TRuntimeContext, class TBaseQuality>
class QualitySettings : public QualitySettingsBase {
public:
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
        virtual ~QualityChange() = default;

        std::optional<TRuntimeQuality> PreviousRuntimeQuality;
        std::optional<TRuntimeContext> PreviousRuntimeContext;
        std::optional<TBaseQuality> PreviousBaseQuality;
        TRuntimeQuality NewRuntimeQuality{};
        TRuntimeContext NewRuntimeContext{};
        TBaseQuality NewBaseQuality{};
        bool IsInitializing = false;
        bool ApplyExpensiveChanges = false;
    };

    using QualitySettingsBase::QualitySettingsBase;

    Signal<const QualityChange&> OnApplyQuality;

    TRuntimeQuality CurrentRuntimeQuality() const { return _runtimeQuality; }
    TRuntimeContext CurrentRuntimeContext() const { return _runtimeContext; }
    TBaseQuality CurrentBaseQuality() const { return _baseQuality; }
    /// Null before the first change.
    const QualityChange* LatestQualityChange() const { return _latestChange.get(); }

    /// Lowest first. An enumeration's values never change, so the list is worked out when asked rather than kept.
    static std::vector<TBaseQuality> AllBaseQualities() {
        std::vector<TBaseQuality> qualities = EnumValues<TBaseQuality>();
        std::ranges::sort(qualities);
        return qualities;
    }

    // The module's own virtual operations, in their order. The configuration's getter and the handler of its change
    // are virtual in the untyped part, which reads the configuration without the game's enumerations, and so come
    // before these.
    virtual TRuntimeQuality SelectRuntimeQuality(TBaseQuality baseQuality, TRuntimeContext runtimeContext) const = 0;

    virtual void InitializeContextAndQuality(TRuntimeContext initialContext, TBaseQuality initialQuality,
                                             bool applyExpensiveChanges) {
        SetQualityAndContext(initialQuality, initialContext, applyExpensiveChanges);
        _initialized = true;
    }

    void SetQuality(TBaseQuality quality, bool applyExpensiveChanges) {
        if (MayCall("Trying to call SetQuality before calling InitializeContextAndQuality"))
            SetQualityAndContext(quality, _runtimeContext, applyExpensiveChanges);
    }

    void SetContext(TRuntimeContext context, bool applyExpensiveChanges) {
        if (MayCall("Trying to call SetContext before calling InitializeContextAndQuality"))
            SetQualityAndContext(_baseQuality, context, applyExpensiveChanges);
    }

    void SetQualityAndContext(TBaseQuality quality, TRuntimeContext context, bool applyExpensiveChanges) {
        if (std::exchange(_forceDeviceReclassification, false))
            quality = TryGetDeviceQuality().value_or(TBaseQuality{});
        const TRuntimeQuality runtime = SelectRuntimeQuality(quality, context);
        std::unique_ptr<QualityChange> change =
            ModifyQualityChange(QualityChange(_runtimeQuality, _runtimeContext, _baseQuality, runtime, context, quality,
                                              !_initialized, applyExpensiveChanges));
        if (!SwitchEngineLevel(static_cast<int>(runtime), EnumName(runtime), applyExpensiveChanges)) return;
        if (!ShouldApplyQualityChange(*change)) return;
        _runtimeQuality = runtime;
        _runtimeContext = context;
        _baseQuality = quality;
        ApplyQuality(*change);
        _latestChange = std::move(change);
    }

    /// From the current base quality unless one is given; empty at the end of the scale.
    std::optional<TBaseQuality> TryGetIncreasedQuality(std::optional<TBaseQuality> from = {}) const {
        return Neighbour(from, 1);
    }
    std::optional<TBaseQuality> TryGetDecreasedQuality(std::optional<TBaseQuality> from = {}) const {
        return Neighbour(from, -1);
    }

    // A stored or configured number that is no base quality counts as absent.
    std::optional<TBaseQuality> TryGetPersistedQuality() const { return Checked(PersistedNumber()); }
    std::optional<TBaseQuality> TryGetDeviceQuality() const { return Checked(DeviceNumber()); }
    std::optional<TBaseQuality> TryGetPersistedOrDeviceQuality() const {
        const std::optional<TBaseQuality> persisted = TryGetPersistedQuality();
        return persisted ? persisted : TryGetDeviceQuality();
    }

    /// An empty value forgets the choice.
    bool TrySetPersistedQuality(std::optional<TBaseQuality> quality, bool autoSave) {
        return Persist(quality ? std::optional(static_cast<int>(*quality)) : std::nullopt, autoSave);
    }

protected:
    virtual std::unique_ptr<QualityChange> ModifyQualityChange(const QualityChange& baseChange) {
        return std::make_unique<QualityChange>(baseChange);
    }

    virtual bool ShouldApplyQualityChange(const QualityChange& change) const {
        if (change.IsInitializing) return true;
        if (!change.PreviousRuntimeQuality || !change.PreviousRuntimeContext || !change.PreviousBaseQuality) {
            const auto name = [](auto value) { return value ? EnumName(*value) : std::string(); };
            LogError("Previous quality setting has a null value, review initialization code\n" +
                     fmt::format("(runtime quality = {0}, ", name(change.PreviousRuntimeQuality)) +
                     fmt::format("runtime context = {0}, ", name(change.PreviousRuntimeContext)) +
                     fmt::format("base quality = {0})", name(change.PreviousBaseQuality)));
        }
        return change.PreviousRuntimeQuality != change.NewRuntimeQuality ||
               change.PreviousRuntimeContext != change.NewRuntimeContext ||
               change.PreviousBaseQuality != change.NewBaseQuality;
    }

    virtual void ApplyQuality(const QualityChange& change) { OnApplyQuality(change); }

private:
    static std::optional<TBaseQuality> Checked(std::optional<int> number) {
        if (!number || !IsDefined(static_cast<TBaseQuality>(*number))) return std::nullopt;
        return static_cast<TBaseQuality>(*number);
    }

    /// The quality one step up (1) or down (-1) the scale from the given one.
    std::optional<TBaseQuality> Neighbour(std::optional<TBaseQuality> from, int step) const {
        const std::vector<TBaseQuality> all = AllBaseQualities();
        const TBaseQuality quality = from.value_or(_baseQuality);
        std::optional<TBaseQuality> result;
        for (std::size_t i = 0; i + 1 < all.size(); ++i) {
            if (step > 0 && all[i] == quality) result = all[i + 1];
            if (step < 0 && all[i + 1] == quality) result = all[i];
        }
        return result;
    }

    TRuntimeQuality _runtimeQuality{};
    TRuntimeContext _runtimeContext{};
    TBaseQuality _baseQuality{};
    std::unique_ptr<QualityChange> _latestChange;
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
    SimpleQuality SelectRuntimeQuality(SimpleQuality baseQuality, SimpleRuntimeContext) const override {
        return baseQuality;
    }
};

}  // namespace karvex::graphics
