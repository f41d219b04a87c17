/*
 * Binds the configuration records to the settings and remote documents that fill them. Each
 * Describe pairs a key with its field, so renaming a quoted key stops stored values from reaching
 * that field.
 */
#include "game/app/app_config.h"

#include "engine/device/settings.h"

namespace karvex::app {

const ProductSettings& ProductSettings::Get() {
    // Read on the first call and then kept; the URL defaults of every AppConfig come through here.
    static Global<ProductSettings> settings{[] { return Settings::Read<ProductSettings>("app"); }};
    return *settings;
}

void ProductSettings::Describe(Fields& fields) {
    fields("saveKeyTable", saveKeyTable);
    fields("bundleId", bundleId);
    fields("iosBundleId", iosBundleId);
    fields("koreaBundleId", koreaBundleId);
    fields("appId", appId);
    fields("koreaAppId", koreaAppId);
    fields("storePageUrl", storePageUrl);
    fields("appealUrl", appealUrl);
    fields("codeOfConductUrl", codeOfConductUrl);
    fields("privacyPolicyUrl", privacyPolicyUrl);
    fields("termsOfServiceUrl", termsOfServiceUrl);
    fields("chinaPrivacyPolicyUrl", chinaPrivacyPolicyUrl);
    fields("chinaTermsOfServiceUrl", chinaTermsOfServiceUrl);
    fields("privacyDashboardUrl", privacyDashboardUrl);
}

// AppealURL and CodeOfConductURL start from the product settings, and a document that has these
// keys replaces them.
void AppConfig::Describe(Fields& fields) {
    fields("AppealURL", AppealURL);
    fields("BannedLevels", BannedLevels);
    fields("CodeOfConductURL", CodeOfConductURL);
    fields("DefaultControlTouch", DefaultControlTouch);
}

// Defined outside the struct because ForceUpdate is still incomplete inside its own body.
const ForceUpdate ForceUpdate::Default{};

ForceUpdate ForceUpdate::Get() {
    return remoteconfig::RemoteConfig::Get<ForceUpdate>(ConfigKey, Default);
}

void ForceUpdate::Describe(Fields& fields) {
    fields("UpdateEnabled", UpdateEnabled);
    fields("ForceArenaUpdate", ForceArenaUpdate);
    fields("ForceZivazAruUpdate", ForceZivazAruUpdate);
}

}  // namespace karvex::app
