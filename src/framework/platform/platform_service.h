#pragma once

#include "base/enum.h"

namespace karvex::platform {

KARVEX_ENUM(PlatformLogLevel, Suppress = -1, Fatal, Error, Warn, Info, Debug, Trace);

/// What every service of the platform layer has in common. The log level is kept here rather than left to each
/// service: every one of them stores it as set and none reads it, so one copy of that serves them all.
class IPlatformService {
public:
    virtual ~IPlatformService() = default;

    PlatformLogLevel LogLevel() const { return _logLevel; }
    void SetLogLevel(PlatformLogLevel level) { _logLevel = level; }
    virtual bool IsInitialized() const = 0;

private:
    PlatformLogLevel _logLevel = PlatformLogLevel::Fatal;
};

}  // namespace karvex::platform
