#include "game/graphics/monitor/teskel_loggers.h"

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/errors.h"
#include "base/fields.h"
#include "engine/device/device.h"
#include "engine/scene/time.h"
#include "game/graphics/monitor/segmented_frame_timer.h"

namespace karvex::graphics {
namespace {

constexpr double Milliseconds = 1000;

/// What every logger has: its registry name, which is its class's. The loggers share this base, and those with the same
/// kind of statistics one more, only so that each does not repeat them.
class NamedLogger : public ITeskelLogger {
public:
    explicit NamedLogger(std::string name) : _name(std::move(name)) {}

    const std::string& Name() const override { return _name; }

private:
    std::string _name;
};

/// A figure of the heap, or of the device, summed up by its average, minimum and maximum.
class DefaultStatsLogger : public NamedLogger {
public:
    using NamedLogger::NamedLogger;

    std::unique_ptr<ITeskelStats> CreateTeskelStatsObject() const override { return std::make_unique<DefaultStats>(); }
};

class FrameRateLogger : public NamedLogger {
public:
    explicit FrameRateLogger(const LoggerData& data)
        : NamedLogger("FrameRateLogger"), _histogramPrecision(data.HistogramPrecision) {}

    float LogFrame() override { return static_cast<float>(1 / Time::UnscaledDeltaTime()); }
    std::unique_ptr<ITeskelStats> CreateTeskelStatsObject() const override {
        return std::make_unique<FrameRateStats>(_histogramPrecision);
    }

private:
    int _histogramPrecision;
};

class FrameTimeLogger : public NamedLogger {
public:
    explicit FrameTimeLogger(const LoggerData& data)
        : NamedLogger("FrameTimeLogger"), _histogramPrecision(data.HistogramPrecision) {}

    float LogFrame() override { return static_cast<float>(Time::UnscaledDeltaTime() * Milliseconds); }
    std::unique_ptr<ITeskelStats> CreateTeskelStatsObject() const override {
        return std::make_unique<FrameTimeStats>(_histogramPrecision, 1.0F, false);
    }

private:
    int _histogramPrecision;
};

/// One segment of the last finished frame, measured against its share of the target frame's length.
class SegmentedTimeLogger : public NamedLogger {
public:
    SegmentedTimeLogger(std::string name, const LoggerData& data, bool higherIsBetter)
        : NamedLogger(std::move(name)),
          _histogramPrecision(data.HistogramPrecision),
          _frameTimeTargetPercentage(data.FrameTimeTargetPercentage),
          _higherIsBetter(higherIsBetter) {
        SegmentedFrameTimer::InitializeFrameLoopTimers();
    }

    std::unique_ptr<ITeskelStats> CreateTeskelStatsObject() const override {
        return std::make_unique<FrameTimeStats>(_histogramPrecision, _frameTimeTargetPercentage, _higherIsBetter);
    }

private:
    int _histogramPrecision;
    float _frameTimeTargetPercentage;
    bool _higherIsBetter;
};

class SegmentedUpdateTimeLogger : public SegmentedTimeLogger {
public:
    explicit SegmentedUpdateTimeLogger(const LoggerData& data)
        : SegmentedTimeLogger("SegmentedUpdateTimeLogger", data, false) {}

    float LogFrame() override { return static_cast<float>(SegmentedFrameTimer::LastUpdateInterval() * Milliseconds); }
};

class SegmentedRenderTimeLogger : public SegmentedTimeLogger {
public:
    explicit SegmentedRenderTimeLogger(const LoggerData& data)
        : SegmentedTimeLogger("SegmentedRenderTimeLogger", data, false) {}

    float LogFrame() override { return static_cast<float>(SegmentedFrameTimer::LastRenderInterval() * Milliseconds); }
};

class SegmentedOtherTimeLogger : public SegmentedTimeLogger {
public:
    explicit SegmentedOtherTimeLogger(const LoggerData& data)
        : SegmentedTimeLogger("SegmentedOtherTimeLogger", data, false) {}

    float LogFrame() override { return static_cast<float>(SegmentedFrameTimer::LastOtherInterval() * Milliseconds); }
};

/// The wait for the frame: more of it is better.
class SegmentedIdleTimeLogger : public SegmentedTimeLogger {
public:
    explicit SegmentedIdleTimeLogger(const LoggerData& data)
        : SegmentedTimeLogger("SegmentedIdleTimeLogger", data, true) {}

    float LogFrame() override {
        return static_cast<float>(
            (SegmentedFrameTimer::LastFrameRoundtripInterval() - SegmentedFrameTimer::LastTotalCPUInterval()) *
            Milliseconds);
    }
};

class AllocatedMemoryLogger : public DefaultStatsLogger {
public:
    AllocatedMemoryLogger() : DefaultStatsLogger("AllocatedMemoryLogger") {}

    float LogFrame() override { return static_cast<float>(Device::Heap().allocated); }
};

class UnusedMemoryLogger : public DefaultStatsLogger {
public:
    UnusedMemoryLogger() : DefaultStatsLogger("UnusedMemoryLogger") {}

    float LogFrame() override {
        const Device::HeapUse heap = Device::Heap();
        return static_cast<float>(heap.reserved - heap.allocated);
    }
};

class ReservedMemoryLogger : public DefaultStatsLogger {
public:
    ReservedMemoryLogger() : DefaultStatsLogger("ReservedMemoryLogger") {}

    float LogFrame() override { return static_cast<float>(Device::Heap().reserved); }
};

/// The heap of small objects: all that is in use but the large blocks that are mapped on their own. The game has no
/// collected heap of its own, and reading this forces nothing.
class TotalGCLogger : public DefaultStatsLogger {
public:
    TotalGCLogger() : DefaultStatsLogger("TotalGCLogger") {}

    float LogFrame() override { return static_cast<float>(Device::Heap().pooled); }
};

class BatteryLogger : public DefaultStatsLogger {
public:
    BatteryLogger() : DefaultStatsLogger("BatteryLogger") {}

    float LogFrame() override { return Device::BatteryLevel(); }
};

/// Reads the traffic since its last reading rather than the total.
class NetworkLogger : public DefaultStatsLogger {
public:
    NetworkLogger() : DefaultStatsLogger("NetworkLogger") {}

    /// Received and sent, over all interfaces. This is all of their traffic rather than IPv4's alone: the device's
    /// counters of an interface do not tell one version of IP from the other.
    static std::uint64_t CurrentBytes() { return Device::NetworkBytes(); }

    float LogFrame() override {
        const std::uint64_t total = CurrentBytes();
        const std::uint64_t previous = std::exchange(_previousBytes, total);
        // The difference is taken in double rather than unsigned: a total that falls, when an interface goes away,
        // gives a negative reading rather than one wrapped round to some 10^19 bytes.
        return static_cast<float>(static_cast<double>(total) - static_cast<double>(previous));
    }

private:
    std::uint64_t _previousBytes = CurrentBytes();
};

template <class Logger>
std::unique_ptr<ITeskelLogger> Make(const LoggerData& data) {
    if constexpr (std::is_constructible_v<Logger, const LoggerData&>) {
        return std::make_unique<Logger>(data);
    } else {
        return std::make_unique<Logger>();
    }
}

}  // namespace

const std::pair<std::string_view, TeskelModules::LoggerGetter> TeskelModules::_loggerGetters[12] = {
    {"FrameRateLogger", Make<FrameRateLogger>},
    {"FrameTimeLogger", Make<FrameTimeLogger>},
    {"SegmentedUpdateTimeLogger", Make<SegmentedUpdateTimeLogger>},
    {"SegmentedRenderTimeLogger", Make<SegmentedRenderTimeLogger>},
    {"SegmentedOtherTimeLogger", Make<SegmentedOtherTimeLogger>},
    {"SegmentedIdleTimeLogger", Make<SegmentedIdleTimeLogger>},
    {"AllocatedMemoryLogger", Make<AllocatedMemoryLogger>},
    {"UnusedMemoryLogger", Make<UnusedMemoryLogger>},
    {"ReservedMemoryLogger", Make<ReservedMemoryLogger>},
    {"TotalGCLogger", Make<TotalGCLogger>},
    {"BatteryLogger", Make<BatteryLogger>},
    {"NetworkLogger", Make<NetworkLogger>},
};

void LoggerData::Describe(Fields& fields) {
    fields("logger", Logger);
    fields("histogramPrecision", HistogramPrecision);
    fields("frameTimeTargetPercentage", FrameTimeTargetPercentage);
}

std::unique_ptr<ITeskelLogger> TeskelModules::GetLogger(const LoggerData& data) {
    for (const auto& [name, getter] : _loggerGetters) {
        if (name == data.Logger) return getter(data);
    }
    throw OutOfRangeError("Received invalid logger " + data.Logger);
}

}  // namespace karvex::graphics
