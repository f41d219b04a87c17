#include "game/app/save/game_save.h"

#include <algorithm>

#include "base/log.h"
#include "engine/device/preferences.h"
#include "framework/core/app/build_info.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/logging/debuglytics.h"
#include "framework/core/save/unread_parts.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/app/app_parts.h"
#include "game/app/holdings.h"
#include "game/app/player_settings.h"
#include "game/app/save/save_collected.h"
#include "game/app/save/save_files.h"
#include "game/app/session.h"
#include "game/app/stopwatch.h"
#include "game/bundles/bundles.h"
#include "game/campaign/model/save_records.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/gear/gear_manager.h"
#include "game/level/controller/level_controller.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/metagame/core/environment.h"
#include "game/profile/cloud/cloud_save.h"
#include "game/profile/custom_prefs.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/profile/profile_data.h"
#include "game/profile/tutorial.h"
#include "game/profilehub/facebook.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/store/iap/iap_id_chooser.h"
#include "game/store/store.h"

namespace karvex::app {

namespace {

using analytics::Analytics;

/// Set before the application is told to quit; nothing is saved after that.
Global<bool> forceQuit;
Global<bool> logCloudRecover;
/// Set when a cloud copy replaced the local save, which stays the backup for as long as the game runs on.
Global<bool> keepReplacedSave;

std::string PlatformName() {
    if (core::RuntimeInfo::IsAndroid()) return "Android";
    return core::RuntimeInfo::IsIos() ? "iOS" : "Linux";
}

void AddOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::ranges::find(names, name) == names.end()) names.push_back(name);
}

void DeletePreferencesButEnvironment() {
    using metagame::EnvironmentChooser;
    const EnvironmentChooser::Environment environment = EnvironmentChooser::CurrentEnvironment();
    const std::string localAddress = EnvironmentChooser::LocalAddress();
    const std::string stagServerNumber = EnvironmentChooser::StagServerNumber();
    Preferences::DeleteAll();
    EnvironmentChooser::SetCurrentEnvironment(environment);
    EnvironmentChooser::SetLocalAddress(localAddress);
    EnvironmentChooser::SetStagServerNumber(stagServerNumber);
    Preferences::Save();
}

}  // namespace

bool GameSave::IsLoaded() {
    const GameSave* save = Holdings::Find<GameSave>();
    return save && save->_loaded;
}

void GameSave::LoadGame() {
    // Only the parts of this load count: a run that ended before its first write leaves its own behind.
    core::UnreadParts::Take();
    const auto copy = SaveFiles::ReadBestCopy(App::SaveFilePath(), SaveFiles::FallbackPaths(), App::SaveGameKey());
    if (copy) {
        Load(copy->document.Root(), copy->document);
        if (copy->isFallback) Analytics::RestoredLostProgress();
        if (std::exchange(*logCloudRecover, false)) Analytics::SaveRestoredFromCloud();
    } else {
        // A save that is there but cannot be read is renamed rather than left for the new game's first write to
        // replace, so that the player's progress can still be recovered from it. A backup left alone, by a write
        // that ended between its steps, also tells of a player whose save was lost rather than of a new one.
        const bool wasLost = SaveFiles::SetAside() || Preferences::HasKey(Session::TotalTimeKey);
        NewGame();
        if (wasLost) {
            Analytics::SaveGameReset("ReadError");
        } else {
            Analytics::CreatedNewGame();
        }
    }
    _loaded = true;
    // Whatever comes into the player's inventory or leaves it, a collected reward or a claim, is saved with the next
    // frame outside active play, rather than whenever the feature that gave it next asks for a save.
    App::User().Inventory().ItemAmountChanged.Subscribe([] { App::SaveGame(); });
}

// A section that its feature cannot read is logged and passed over, and the others are read all the same. Were the
// error to end the load, it would end App's creation with it, leaving the game on its loading screen at every start,
// since every start reads the same save: a damaged or foreign section, from another version or a cloud copy, would cost
// the player every other part of the game.
void GameSave::Load(const core::SaveObject& root, const core::SaveDocument& document) {
    _asRead = document;
    App::GearManager().InitStore();
    CreateProfile();
    std::vector<std::string> claimed;
    if (root.Has(SaveTag::CustomPrefs)) {
        LoadSection(SaveTag::CustomPrefs, [&] { profile::CustomPrefs::Load(root[SaveTag::CustomPrefs]); });
        claimed.emplace_back(EnumName(SaveTag::CustomPrefs));
    }
    // A section that the save does not hold (an older save, a feature since added) keeps its defaults.
    for (const auto& [tag, saveable] : SaveSections()) {
        if (!saveable || !root.Has(tag)) continue;
        LoadSection(tag, [&] { saveable->Load(root[tag], document); });
        claimed.emplace_back(EnumName(tag));
    }
    for (const auto& [name, section] : root) {
        if (std::ranges::find(claimed, name) == claimed.end()) _unclaimed.Set(name, section);
    }

    PlayerSettings& settings = Holdings::Get<PlayerSettings>();
    settings._isTouchControlsDetermined = root.Has(SaveTag::UseTouchControl);
    settings.useTouchControls = root.Get(SaveTag::UseTouchControl, AppConfig().DefaultControlTouch).AsBool();
    for (const core::SaveValue& platform : root[SaveTag::Platforms].AsArray()) {
        if (platform.IsString()) AddOnce(_platforms, platform.AsString());
    }
    if (App::HasBuildNumberChanged()) App::User().RefillEnergy();
}

void GameSave::LoadSection(SaveTag tag, FunctionRef<void()> load) {
    core::UnreadParts::Load(fmt::format("section {}", EnumName(tag)), load);
}

void GameSave::NewGame() {
    _isNewGame = true;
    App::GearManager().InitStore();
    App::PvpManager().Player().isNewPlayer = true;
    CreateProfile();
    Holdings::Get<Session>().MarkAsFirstSession();
    Holdings::Get<PlayerSettings>().useTouchControls = AppConfig().DefaultControlTouch;
    App::CloudSave().ResetLocalMetadata();
}

profile::Profile& GameSave::CreateProfile() {
    AppParts& app = AppParts::Current();
    auto& user = app.holdings.Make<profile::Profile>(
        *app.userProfileData, App::TimeLimitedEventInteractor().AllLevels(), App::Store(), store::IapIdChooserFactory(),
        App::SinglePlayerProgressionRepository());
    app.holdings.Make<profile::TutorialProfile>(user.Regions()[0]);
    return user;
}

core::SaveDocument GameSave::CreateDocument() {
    core::SaveDocument document;
    Save(document.Root(), document);
    return document;
}

void GameSave::Save(core::SaveObject& root, const core::SaveDocument& document) {
    root.Set(SaveTag::CustomPrefs, profile::CustomPrefs::Save());
    for (const auto& [tag, saveable] : SaveSections()) {
        if (saveable) root.Set(tag, saveable->Save(document));
    }
    root.Set(SaveTag::UseTouchControl, App::UseTouchControl());
    root.Set(SaveTag::BuildNumber, core::BuildInfo::BuildNumber());
    AddOnce(_platforms, PlatformName());
    root.Set(SaveTag::Platforms, core::SaveArray::Of(_platforms));
    for (const auto& [name, section] : _unclaimed) {
        if (!root.Has(name)) root.Set(name, section);
    }
}

void GameSave::SaveGameOncePerFrame() {
    const bool evenInPlay = std::exchange(_saveEvenInPlay, false);
    if (std::exchange(_saveNextFrame, false) && (evenInPlay || !level::LevelController::IsOnGamePlay())) {
        ForceSaveGame();
    }
    if (_unsavedNotice == Notice::Due) TellThatProgressIsNotSaved();
}

// Once a run, in the menus, where the player can take it in: the game plays on either way.
void GameSave::TellThatProgressIsNotSaved() {
    if (!App::IsInitialized() || App::IsInGame()) return;
    const Ref<menus::MenusUiControl> menus = menus::MenusUiControl::Find();
    if (!menus) return;
    menus->ViewPresenter().PopupFactory().Get<menus::DialogPopup>()->SetInfo("ProgressNotSaved", true).Show();
    _unsavedNotice = Notice::Given;
}

void GameSave::ForceSaveGame() {
    // Before the save is loaded, writing would put a new player's state over the player's own.
    if (*forceQuit || !_loaded) return;
    const Stopwatch creating;
    const core::SaveDocument document = CreateDocument();
    const int createTime = creating.Milliseconds();
    const Stopwatch writing;
    SaveFiles::SetAsideWhatBlocksWriting();
    // A part of the save that its feature could not read is written from then on as the feature stands, so the save
    // as it was read is kept beside it first, and what the part held can still be recovered. Parts that are read
    // later, when their feature first asks, are caught at the write after that.
    if (core::UnreadParts::Take() && _asRead) {
        SaveFiles::KeepAside(*_asRead, App::SaveGameKey());
        _asRead.reset();
    }
    // A write that fails leaves the previous file; the player is told once, since everything won from then on would
    // otherwise be lost without a word when the game closes.
    if (!document.Save(App::SaveFilePath(), App::SaveGameKey(), *keepReplacedSave) && _unsavedNotice == Notice::None) {
        _unsavedNotice = Notice::Due;
    }
    core::Debuglytics::LogMessage("SaveGame",
                                  fmt::format("Create {0}ms, write {1}ms", createTime, writing.Milliseconds()));
}

bool GameSave::Install(const core::SaveDocument& document) {
    // Without a cipher, since the user id, and with it the key, is about to change.
    // The local save becomes the backup, and stays it while the game runs on the downloaded one.
    if (!document.Save(App::SaveFilePath(), {}, *keepReplacedSave)) return false;
    *keepReplacedSave = true;
    _loaded = false;
    return true;
}

void App::SaveGame() {
    if (GameSave* save = Holdings::Find<GameSave>()) save->RequestSave();
}

bool App::SaveNextFrame() {
    const GameSave* save = Holdings::Find<GameSave>();
    return save && save->SaveNextFrame();
}

void App::SetSaveNextFrame(bool save) {
    Holdings::Get<GameSave>().SetSaveNextFrame(save);
}

void App::ForceSaveGame() {
    if (GameSave* save = Holdings::Find<GameSave>()) save->ForceSaveGame();
}

core::SaveDocument App::CreateGameSaveDocument() {
    return Holdings::Get<GameSave>().CreateDocument();
}

std::string App::SaveFilePath() {
    return SaveFiles::MainPath();
}

std::string App::SaveGameKey() {
    return SaveFiles::SaveGameKeyFromUserId(UserId());
}

void App::UploadGame(bool solvingConflict) {
    CloudSave().Upload(CreateGameSaveDocument().Root(), User().XPLevel(), solvingConflict);
}

void App::UploadLocalData(bool solvingConflict) {
    CloudSave().UploadLocalData(CreateGameSaveDocument().Root(), User().XPLevel(), solvingConflict);
}

void App::SetCloudSaveLogging() {
    *logCloudRecover = true;
}

// The user id changes only once the document is installed: changed before a failed install, it would tie the local
// save to the cloud profile that the player chose but did not get, and the next upload would overwrite that profile
// with it. Nor may the next load then report a restore from the cloud. The tutorial's group moves to "C" after the
// install for the same reason: a copy that was not installed leaves the local game as it was, its group with it.
bool App::SaveAndReset(const core::SaveDocument* document, const std::string& saveId) {
    if (!document || !Holdings::Get<GameSave>().Install(*document)) {
        Log::Error("Could not load game");
        *logCloudRecover = false;
        return false;
    }
    SetUserId(saveId);
    profile::TutorialConfig::Get().BurnTest();
    Restart();
    return true;
}

void App::ResetAllData() {
    Facebook().Logout();
    DeletePreferencesButEnvironment();
    Bundles().ClearCache();
    ResetUserId();
    SaveFiles::DeleteAll();
    // Until the restart or the quit that follows, a requested save, a pause or a quit would write the wiped game back
    // under the new user id, and the fresh start would load it.
    Holdings::Get<GameSave>().StopSaving();
}

void App::ResetAllDataAndQuit() {
    ResetAllData();
    QuitApplication();
}

void SaveCollected() {
    if (GameSave* save = Holdings::Find<GameSave>()) save->RequestSaveEvenInPlay();
}

void App::QuitApplication() {
    *forceQuit = true;
    Application::Quit();
}

}  // namespace karvex::app
