#include "game/graphics/monitor/teskel_loggers.h"

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>
#include <array>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "base/errors.h"
#include "base/fields.h"
#include "engine/device/device.h"
#include "engine/scene/time.h"
#include "game/graphics/monitor/segmented_frame_timer.h"

namespace karvex::graphics {
namespace {

enum class StatsKind { Default, FrameRate, FrameTime, BusySegment, IdleSegment };

/// A row of the registry.
struct LoggerKind {
    std::string_view name;
    StatsKind stats;
    double (*read)();
};

constexpr double Milliseconds = 1000;

/// Received and sent, over all interfaces. It is read in every frame, so it keeps off the heap. A double holds the
/// total exactly up to 2^53 bytes, and a total that falls, when an interface goes away, gives a negative reading rather
/// than one wrapped round to some 10^19 bytes.
double CurrentBytes() {
    std::array<char, 8192> table{};
    const int file = open("/proc/net/dev", O_RDONLY | O_CLOEXEC);
    if (file < 0) return 0;
    const bool wasRead = read(file, table.data(), table.size() - 1) > 0;
    close(file);
    std::uint64_t total = 0;
    for (const char* row = std::strchr(table.data(), ':'); wasRead && row; row = std::strchr(row + 1, ':')) {
        std::uint64_t received = 0;
        std::uint64_t sent = 0;
        std::sscanf(row + 1, "%" SCNu64 " %*u %*u %*u %*u %*u %*u %*u %" SCNu64, &received, &sent);
        total += received + sent;
    }
    return static_cast<double>(total);
}

double AllocatedBytes() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd);
}

double ReservedBytes() {
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.arena + heap.hblkhd);
}

double IdleSeconds() {
    return SegmentedFrameTimer::LastFrameRoundtripInterval() - SegmentedFrameTimer::LastTotalCPUInterval();
}

constexpr LoggerKind Registry[] = {
    {"FrameRateLogger", StatsKind::FrameRate, []() -> double { return 1 / Time::UnscaledDeltaTime(); }},
    {"FrameTimeLogger", StatsKind::FrameTime, [] { return Time::UnscaledDeltaTime() * Milliseconds; }},
    {"SegmentedUpdateTimeLogger", StatsKind::BusySegment,
     [] { return SegmentedFrameTimer::LastUpdateInterval() * Milliseconds; }},
    {"SegmentedRenderTimeLogger", StatsKind::BusySegment,
     [] { return SegmentedFrameTimer::LastRenderInterval() * Milliseconds; }},
    {"SegmentedOtherTimeLogger", StatsKind::BusySegment,
     [] { return SegmentedFrameTimer::LastOtherInterval() * Milliseconds; }},
    {"SegmentedIdleTimeLogger", StatsKind::IdleSegment, [] { return IdleSeconds() * Milliseconds; }},
    {"AllocatedMemoryLogger", StatsKind::Default, AllocatedBytes},
    {"UnusedMemoryLogger", StatsKind::Default, [] { return static_cast<double>(mallinfo2().fordblks); }},
    {"ReservedMemoryLogger", StatsKind::Default, ReservedBytes},
    // The heap of small objects: all that is in use but the large blocks that are mapped on their own.
    {"TotalGCLogger", StatsKind::Default, [] { return static_cast<double>(mallinfo2().uordblks); }},
    {"BatteryLogger", StatsKind::Default, []() -> double { return Device::BatteryLevel(); }},
    {"NetworkLogger", StatsKind::Default, CurrentBytes},
};

class RegisteredLogger : public ITeskelLogger {
public:
    RegisteredLogger(const LoggerKind& kind, LoggerData data) : _kind(kind), _data(std::move(data)) {
        if (kind.stats == StatsKind::BusySegment || kind.stats == StatsKind::IdleSegment)
            SegmentedFrameTimer::InitializeFrameLoopTimers();
    }

    const std::string& Name() const override { return _data.Logger; }
    float LogFrame() override { return static_cast<float>(_kind.read()); }

    std::unique_ptr<ITeskelStats> CreateTeskelStatsObject() const override {
        switch (_kind.stats) {
            case StatsKind::Default: return std::make_unique<DefaultStats>();
            case StatsKind::FrameRate: return std::make_unique<FrameRateStats>(_data.HistogramPrecision);
            case StatsKind::FrameTime: return std::make_unique<FrameTimeStats>(_data.HistogramPrecision, 1.0F, false);
            default:
                return std::make_unique<FrameTimeStats>(_data.HistogramPrecision, _data.FrameTimeTargetPercentage,
                                                        _kind.stats == StatsKind::IdleSegment);
        }
    }

private:
    const LoggerKind& _kind;
    LoggerData _data;
};

/// Reads the traffic since its last reading rather than the total.
class NetworkLogger : public RegisteredLogger {
public:
    using RegisteredLogger::RegisteredLogger;

    float LogFrame() override {
        const double total = CurrentBytes();
        return static_cast<float>(total - std::exchange(_previousBytes, total));
    }

private:
    double _previousBytes = CurrentBytes();
};

}  // namespace

void LoggerData::Describe(Fields& fields) {
    fields("logger", Logger);
    fields("histogramPrecision", HistogramPrecision);
    fields("frameTimeTargetPercentage", FrameTimeTargetPercentage);
}

std::unique_ptr<ITeskelLogger> TeskelModules::GetLogger(const LoggerData& data) {
    for (const LoggerKind& kind : Registry) {
        if (kind.name != data.Logger) continue;
        if (kind.read == CurrentBytes) return std::make_unique<NetworkLogger>(kind, data);
        return std::make_unique<RegisteredLogger>(kind, data);
    }
    throw OutOfRangeError("Received invalid logger " + data.Logger);
}

}  // namespace karvex::graphics
