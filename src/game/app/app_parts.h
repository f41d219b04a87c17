#pragma once

#include <string>

#include "framework/core/audio/audio_clip_info.h"
#include "game/app/app.h"
#include "game/app/holdings.h"

namespace karvex::clans {
class ClanStoreItemsData;
}
namespace karvex::metagame {
class ConnectionRequiredPresenter;
}
namespace karvex::profile {
class ProfileData;
}

namespace karvex::app {

class Loading;

/// What the "App" template sets.
struct AppTemplate {
    std::string mainSceneName = "Main";
    std::string menusSceneName = "Menus";
    /// Shown by the connection-required guard with its error popup.
    Ref<Loading> loading;
    Ref<metagame::ConnectionRequiredPresenter> connectionRequiredPresenter;
    /// A longer pause starts a new session.
    float pausedMinutesThreshold = 30;
    Ref<profile::ProfileData> userProfileData;
    core::AudioClipInfo startMissionAudio;
    /// Registered with the store when the first scene is up.
    Ref<clans::ClanStoreItemsData> clanStoreItemsData;
};

/// The state of one App, shared by the source files that implement it.
struct AppParts : AppTemplate {
    /// Throws when there is no App.
    static AppParts& Current() { return Held(); }

    /// The rules in force.
    struct Rules {
        bool useNewRepetitionRequirement = false;
        bool blockUseWeaponTiers = true;
        bool superiorTierWeaponsOnlyBuyableWithHard = true;
    } rules;
    /// The notifications that the player wants in this run.
    struct NotificationWishes {
        bool _notifyNewVersion = true;
        bool _notifyEnergyRecharge = true;
        bool _notifyStoreDeliver = true;
        bool _notifyDailyBonus = true;
    } wishes;
    /// The platform's attribution service once the App has taken it; the platform owns it.
    platform::IAdjust* attribution = nullptr;

    Holdings holdings;
};

/// Builds everything that App hands out, and loads the save.
void CreateParts(App& app, AppParts& parts);

}  // namespace karvex::app
