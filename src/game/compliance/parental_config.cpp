/*
 * Keeps the player's blood setting as a stored level and reads it back as on or off. A regional
 * ban outranks the stored level, which outranks the configured default.
 */
#include "game/compliance/parental_config.h"

#include "framework/remoteconfig/typed_config.h"
#include "game/analytics/settings_analytics.h"
#include "game/app/app.h"
#include "game/compliance/blood_disabler.h"
#include "game/profile/custom_prefs.h"

namespace karvex::compliance {

namespace {

constexpr const char* LevelKey = "ParentalLevel";

struct Config : remoteconfig::ClientConfig<Config, "Parental"> {
    bool DefaultEnabled = true;
    int EnabledLevel = 1;
    int DisabledLevel = 0;

    int LevelFor(bool bloodOn) const { return bloodOn ? EnabledLevel : DisabledLevel; }

    void Describe(Fields& fields) {
        fields("DefaultEnabled", DefaultEnabled);
        fields("EnabledLevel", EnabledLevel);
        fields("DisabledLevel", DisabledLevel);
    }
};

}  // namespace

int ParentalConfig::GetLevel() {
    // The ban hides the stored choice without overwriting it, so the choice counts again once the
    // ban no longer applies.
    if (BloodDisabler().ShouldDisable()) return 0;
    const Config& config = Config::Get();
    return profile::CustomPrefs::GetIntOrPreference(LevelKey, config.LevelFor(config.DefaultEnabled));
}

bool ParentalConfig::BloodOn() {
    return GetLevel() > Config::Get().DisabledLevel;
}

void ParentalConfig::SetBloodOn(bool shown) {
    // Read before the write, or the comparison below would see the new value. Setting the same
    // value again still saves, but logs no event.
    const bool wasShown = BloodOn();
    profile::CustomPrefs::SetInt(LevelKey, Config::Get().LevelFor(shown));
    App::SaveGame();
    if (shown != wasShown) analytics::SettingsAnalytics::BloodOnChanged(shown);
}

}  // namespace karvex::compliance
