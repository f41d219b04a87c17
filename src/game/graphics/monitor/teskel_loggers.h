#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/graphics/monitor/teskel_stats.h"

namespace karvex {
class Fields;
}

namespace karvex::graphics {

/// One logger as the configuration asks for it.
struct LoggerData {
    std::string Logger;
    /// Histogram buckets for each unit of the reading.
    int HistogramPrecision = 1;
    /// The share of the target frame's length that a segment of the frame may take.
    float FrameTimeTargetPercentage = 0;

    void Describe(Fields& fields);
    bool operator==(const LoggerData&) const = default;
};

/// Samples one figure in each frame.
class ITeskelLogger {
public:
    virtual ~ITeskelLogger() = default;

    virtual float LogFrame() = 0;
    virtual std::unique_ptr<ITeskelStats> CreateTeskelStatsObject() const = 0;
    /// The logger's class name, which is also its name in the registry: the report's keys and the recordings name a
    /// logger by it, and a class's name cannot be read at run time here, so each logger carries its own.
    virtual const std::string& Name() const = 0;
};

/// The registry of loggers.
class TeskelModules {
public:
    /// A new one. Throws OutOfRangeError for an unknown name.
    static std::unique_ptr<ITeskelLogger> GetLogger(const LoggerData& data);

private:
    using LoggerGetter = std::unique_ptr<ITeskelLogger> (*)(const LoggerData&);

    /// By registry name, in the registry's order; each call makes a new logger.
    static const std::pair<std::string_view, LoggerGetter> _loggerGetters[12];
};

}  // namespace karvex::graphics
