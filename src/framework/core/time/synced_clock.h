#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/core/time/remote_clocks.h"

namespace karvex::core {

/// Tells from the boot time whether the device restarted, or its clock was set, since the last validation.
class DateChangedDetector {
public:
    explicit DateChangedDetector(std::string_view preferenceKey);

    void ValidateDate();
    bool IsDateSameSinceLastValidation() const;
    DateTime GetUtcBootTime() const;

private:
    static constexpr TimeSpan _defaultTimeThreshold{0, 0, 10};

    std::string _preferenceKey;
    DateTime _lastTrustableBootTime;
};

/// The device's time plus an offset from the first remote clock to answer. The offset is kept for as long as the boot
/// time stays the same; without one, time stands still at the last valid moment.
class SyncedClock : public Component {
public:
    /// What sets one such clock apart from another; all literals.
    struct Names {
        std::string_view object;
        std::string_view offsetKey;
        std::string_view lastValidTimeKey;
        std::string_view bootTimeKey;
        std::string_view ntpErrorPrefix;
        std::string_view httpErrorPrefix;
    };

    /// Makes a hidden, persistent clock in `slot`, and restores what an earlier run validated. The signal outlives the
    /// clock; it is raised with each new state just before that state takes effect.
    static void Create(Ref<SyncedClock>& slot, const Names& names, Signal<bool>& onValidationChanged);

    DateTime UtcNow();
    bool Validated() const { return _validated; }
    DateTime LastValidTime();
    void SetLastValidTime(DateTime time);

    void SyncClock();
    /// Drops the validation when the boot time has moved.
    void CheckTime();
    void SaveLastValidTime();

    NtpClock& Ntp() { return *_ntpClock; }
    HttpClock& Http() { return *_httpClock; }

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnApplicationPause(bool paused) override;

    void RestoreOffset();
    void TakeOffsetFrom(const IRemoteClock& clock);
    void SetValidated(bool validated);

    Names _names;
    Signal<bool>* _onValidationChanged = nullptr;
    std::optional<NtpClock> _ntpClock;
    std::optional<HttpClock> _httpClock;
    std::optional<DateChangedDetector> _dateChangedDetector;
    TimeSpan _serverOffset;
    std::optional<DateTime> _latestValidTimeCache;
    bool _waitingClock = false;
    bool _validated = false;
};

}  // namespace karvex::core
