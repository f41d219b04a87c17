#pragma once

#include <string_view>

#include "base/ref.h"

namespace karvex::core {

/// The log of a second crash reporter, which not every edition has.
class IFirebaseWrapper {
public:
    virtual ~IFirebaseWrapper() = default;

    virtual bool Initialized() const = 0;
    virtual void Log(std::string_view content) = 0;
};

/// Breadcrumbs of the run for the app-performance monitor, and for the crash reporter's log once the application has
/// handed its wrapper over; the one kind of logging that leaves the device in the retail edition.
class Debuglytics {
public:
    static void AddFirebaseWrapper(const Ref<IFirebaseWrapper>& wrapper);
    static void LogMessage(std::string_view eventName, std::string_view message);
};

}  // namespace karvex::core
