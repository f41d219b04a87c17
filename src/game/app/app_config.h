#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/remoteconfig/typed_config.h"
#include "game/campaign/model/banned_levels.h"

namespace karvex::app {

/// The product's fixed values: the "app" settings.
struct ProductSettings {
    static const ProductSettings& Get();
    void Describe(Fields& fields);

    /// 32 hexadecimal digits. Changing it makes every stored save unreadable.
    std::string saveKeyTable;
    std::string bundleId;
    std::string iosBundleId;
    std::string koreaBundleId;
    std::string appId;
    std::string koreaAppId;
    std::string storePageUrl;
    std::string appealUrl;
    std::string codeOfConductUrl;
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;
    std::string chinaPrivacyPolicyUrl;
    std::string chinaTermsOfServiceUrl;
    std::string privacyDashboardUrl;
};

/// The App's own record of the client remote configuration, which the App reads as `AppConfig::Get()` (a missing or
/// unreadable key gives the defaults). It is a struct of its own rather than nested in App, whose header nearly every
/// file includes, so that only the files that read it need the remote configuration's.
struct AppConfig : remoteconfig::ClientConfig<AppConfig, "App"> {
    std::string AppealURL = ProductSettings::Get().appealUrl;
    std::vector<campaign::BannedLevels::LevelBan> BannedLevels;
    std::string CodeOfConductURL = ProductSettings::Get().codeOfConductUrl;
    bool DefaultControlTouch = true;

    void Describe(Fields& fields);
};

/// Whether the screen is kept on during start-up and missions.
struct SleepTimeoutConfig : remoteconfig::ClientConfig<SleepTimeoutConfig, "SleepTimeout"> {
    bool enabled = false;

    void Describe(Fields& fields) { fields("enabled", enabled); }
};

/// Which parts of the game demand a newer version. Read afresh from each document rather than laid over what an
/// earlier one left: a document that drops the key, or one of its flags, lifts that demand again. A missing or
/// unreadable key gives `Default`, every flag false.
struct ForceUpdate {
    static constexpr std::string_view ConfigKey = "ForceUpdate";
    static const ForceUpdate Default;

    bool UpdateEnabled = false;
    bool ForceArenaUpdate = false;
    bool ForceZivazAruUpdate = false;

    static ForceUpdate Get();
    void Describe(Fields& fields);
    bool operator==(const ForceUpdate&) const = default;
};

/// The download-test switch, which nothing reads yet. A missing or unreadable key gives the record as constructed,
/// `Value` false, which stands for the default record.
struct RcDownloadTestConfig : remoteconfig::ClientConfig<RcDownloadTestConfig, "RcDownloadTestConfig"> {
    bool Value = false;

    void Describe(Fields& fields) { fields("Value", Value); }
};

}  // namespace karvex::app
