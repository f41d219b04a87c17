#pragma once

#include <memory>

#include "base/enum.h"
#include "framework/core/logging/logger.h"

namespace karvex::core {

/// Which builds a development logger was meant to write in.
KARVEX_ENUM(Verbosity, EditorOnly = 0, StagingBuild = 1);

/// The loggers of lines meant for development builds only, which the game's own builds discard.
class LoggerFactory {
public:
    /// A new logger whose lines go nowhere. The engine has no log handler to put under a logger, so a logger over the
    /// handler that drops everything is the null logger itself.
    static std::shared_ptr<ILogger> NullLogger();
    /// The same, whatever the verbosity.
    static std::shared_ptr<ILogger> GetLogger(Verbosity verbosity);
};

}  // namespace karvex::core
