#pragma once

#include <string>
#include <string_view>

#include "framework/core/singleton.h"

namespace karvex::core {

/// The device's region, language and time zone, kept by the object that is made on first use: read when it is made,
/// and again on each pause and resume.
class Region : public AutoCreateSingleton<Region> {
public:
    static constexpr std::string_view SingletonName = "Vorn.Region";

    /// Such as "US".
    static std::string Id();
    /// Such as "en".
    static std::string Locale();
    static std::string TimeZone();
    static void UpdateInfo();

private:
    void OnCreate() override;
    void OnApplicationPause(bool paused) override;
    void Update();

    std::string _timeZone;
    std::string _id;
    std::string _locale;
};

}  // namespace karvex::core
