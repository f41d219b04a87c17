#pragma once

#include <string>

namespace karvex::core {

/// Has a name for logs and developers.
class INamed {
public:
    virtual ~INamed() = default;
    virtual const std::string& Name() const = 0;
};

/// Has an id that saves and servers know it by.
class IUniquelyIdentified {
public:
    virtual ~IUniquelyIdentified() = default;
    virtual const std::string& UniqueId() const = 0;
};

/// Has a title in the player's language.
class ITitled {
public:
    virtual ~ITitled() = default;
    virtual std::string Title() const = 0;
};

/// Has a title for reports, where the player's title alone would be ambiguous.
class IReportTitled {
public:
    virtual ~IReportTitled() = default;
    virtual std::string ReportTitle() const = 0;
};

}  // namespace karvex::core
