/*
 * Gives each caller a newly made null logger.
 */
#include "framework/core/logging/logger_factory.h"

namespace karvex::core {

std::shared_ptr<ILogger> LoggerFactory::NullLogger() {
    // Unqualified, the name would mean this member function, not the class.
    return std::make_shared<core::NullLogger>();
}

std::shared_ptr<ILogger> LoggerFactory::GetLogger(Verbosity /*verbosity*/) {
    return NullLogger();
}

}  // namespace karvex::core
