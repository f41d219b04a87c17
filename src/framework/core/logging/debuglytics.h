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

/// Breadcrumbs for crash reports; the one kind of logging that leaves the device in the retail edition.
class Debuglytics {
public:
    static void AddFirebaseWrapper(const Ref<IFirebaseWrapper>& wrapper);
    static void LogMessage(std::string_view eventName, std::string_view message);
};

}  // namespace karvex::core
