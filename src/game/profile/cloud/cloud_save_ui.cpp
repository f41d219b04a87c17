/*
 * Puts the outcome of a cloud fetch or of an account lookup before the player, and carries out the
 * choice made. When a fetch ends, OnFetched writes the question on _bannerConflict and raises
 * Ready; Restore shows the popup first and asks once the lookup answers. A download waits in
 * _downloadedObject until the player confirms it, and Install then hands it to the cloud save.
 * Both accounts share one path through Account, which names the link, the panel and the lookup to
 * use. Initialize makes the subscriptions that Clear drops, so entry points that rely on them call
 * it again.
 */
#include "game/profile/cloud/cloud_save_ui.h"

#include "base/guard.h"
#include "framework/localization/localization.h"
#include "framework/platform/social/social_interactor.h"
#include "game/analytics/analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/app/app.h"
#include "game/profile/cloud/ui_profile_progress.h"
#include "game/profilehub/facebook.h"
#include "game/support/store_presenter.h"

namespace karvex::profile {

namespace {

using analytics::Analytics;
using localization::Localization;
using ResultType = CloudSaveFetchResult::CloudSaveFetchResultType;

/// The question, or its form for a game that must be updated first.
std::string Question(const std::string& key, const CloudSaveFetchResult& result) {
    // With an outdated game "CloudSaveConflict" becomes "CloudSaveConflictOutOfDate". The server
    // metadata is read without a test, so this is only for results that carry it, CanFastForward
    // and Conflict.
    return Localization::Format(result.isAppUpToDate ? key : key + "OutOfDate", result.serverMetadata->LevelString());
}

// Does nothing without a panel. A failed lookup passes null rather than its metadata, which is
// then only this device's own.
void ShowOn(const Ref<UIProfileProgress>& panel, const CloudSaveLookup& lookup) {
    if (panel) panel->OnProfileRestored(lookup.success ? &lookup.metadata : nullptr, lookup.isRemoteMetadata);
}

/// The platform's name in the player's language, looked up by the name without its spaces.
std::string DisplayName(const std::string& platformName) {
    // A platform called "My Games" is looked up as "MyGames". When that text is missing or empty,
    // the name is shown as it came, with its spaces.
    std::string key = platformName;
    std::erase(key, ' ');
    const std::string text = Localization::Exists(key) ? Localization::Get(key) : std::string();
    return text.empty() ? platformName : text;
}

}  // namespace

KARVEX_COMPONENT(CloudSaveUI);

void CloudSaveUI::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("bannerConflict", _bannerConflict);
    fields.Method("Upload", &CloudSaveUI::Upload);
}

void CloudSaveUI::OnCreate() {
    PopupView::OnCreate();
    Initialize();
}

// The panels are read again at each signal and refresh, so this may be called before or after
// Initialize, and again to change them.
void CloudSaveUI::Init(Ref<UIProfileProgress> facebookProfile, Ref<UIProfileProgress> socialPlatformProfile) {
    _fbProfileUI = std::move(facebookProfile);
    _socialPlatformProfileUI = std::move(socialPlatformProfile);
}

void CloudSaveUI::Initialize() {
    // A second call returns here, so no handler is subscribed twice and no answer is handled
    // twice. Clear resets the flag, which lets the next call subscribe anew.
    if (std::exchange(_isInitialized, true)) return;
    CloudSave& cloudSave = App::CloudSave();
    cloudSave.Initialize();
    cloudSave.Ready.Subscribe(this, &CloudSaveUI::OnFetched);
    // The links are set before Follow, which dereferences them.
    _facebook.link = &cloudSave.CsFacebook();
    _socialPlatform.link = &cloudSave.CsSocialPlatform();
    Follow(_facebook);
    Follow(_socialPlatform);
    App::Facebook().SessionStateChanged.Subscribe(this, [this] {
        if (FbProfileUi() && !_facebook.link->IsLoggedIn()) FbProfileUi()->Hide();
    });
    SocialPlatform().OnAuthenticationChanged().Subscribe(this, [this](bool signedIn) {
        if (SocialPlatformProfileUi() && !signedIn) SocialPlatformProfileUi()->Hide();
    });
}

void CloudSaveUI::Clear() {
    // Without an earlier Initialize there is nothing to drop. The links and the panels are kept;
    // only the subscriptions go.
    if (!std::exchange(_isInitialized, false)) return;
    CloudSave& cloudSave = App::CloudSave();
    cloudSave.Ready.UnsubscribeAll(this);
    cloudSave.CsFacebook().OnMetadataSent.UnsubscribeAll(this);
    cloudSave.CsSocialPlatform().OnMetadataSent.UnsubscribeAll(this);
    App::Facebook().SessionStateChanged.UnsubscribeAll(this);
    SocialPlatform().OnAuthenticationChanged().UnsubscribeAll(this);
}

void CloudSaveUI::Follow(Account& account) {
    // The account is captured by reference and its panel is looked up at each signal, so a panel
    // given later through Init is still found.
    account.link->OnMetadataSent.Subscribe(this, [this, &account](const CloudSaveProfileMetadata& metadata) {
        const Ref<UIProfileProgress>& panel = this->*account.panel;
        // The metadata sent is that of this device's profile, hence false for remote. After a
        // logout the panel is left alone, even if a send made before it succeeds.
        if (panel && account.link->IsLoggedIn()) panel->OnProfileRestored(&metadata, false);
    });
}

// clang-format off
std::string CloudSaveUI::OkString() { return Localization::Get("Ok"); }
std::string CloudSaveUI::KeepCurrentString() { return Localization::Get("KeepCurrent"); }
std::string CloudSaveUI::DownloadString() { return Localization::Get("Download"); }
std::string CloudSaveUI::UpdateString() { return Localization::Get("Update"); }
std::string CloudSaveUI::PlayOfflineString() { return Localization::Get("PlayOffline"); }
std::string CloudSaveUI::StartANewGameString() { return Localization::Get("StartANewGame"); }
std::string CloudSaveUI::RecoverString() { return Localization::Get("Recover"); }
std::string CloudSaveUI::DownloadSuccessString() { return Localization::Get("CloudSaveDownloadSuccess"); }
// clang-format on

CloudSaveUI::Choice CloudSaveUI::Button(std::string text, void (CloudSaveUI::*action)()) {
    // The actions return nothing while a press answers a bool, so the wrapper runs the action and
    // then answers true.
    return {std::move(text), [guarded = Guard(this, action)] {
                guarded();
                return true;
            }};
}

CloudSaveUI::Choice CloudSaveUI::DismissButton(std::string text) {
    return {std::move(text), [guarded = Guard(this, [this] { Dismiss(); })] {
                guarded();
                return true;
            }};
}

void CloudSaveUI::Confirm(const std::string& message, Choice confirm) {
    _bannerConflict->SetupAsConfirm(message, confirm.text, std::move(confirm.pressed));
}

// A game too old to run the cloud's save never gets the download button: the right choice becomes
// Update and the given download choice is dropped. The left choice stays the same either way.
void CloudSaveUI::Ask(const std::string& question, Choice left, Choice download, bool isAppUpToDate) {
    Choice right = isAppUpToDate ? std::move(download) : Button(UpdateString(), &CloudSaveUI::UpdateApp);
    _bannerConflict->SetupAsConflict(question, left.text, std::move(left.pressed), right.text,
                                     std::move(right.pressed));
}

void CloudSaveUI::Fetch(bool isSessionStart) {
    Initialize();
    // Only a session start asks the cloud how this device stands, and its answer comes through
    // OnFetched. At other times the game is handed over for upload, with no question from here.
    if (isSessionStart) {
        StartFetching();
    } else {
        App::UploadGame();
    }
}

std::unique_ptr<home::IPopup> CloudSaveUI::CreatePopup() {
    return std::make_unique<home::Popup>(Ref<ui::PopupView>(this));
}

void CloudSaveUI::StartFetching() {
    // While a restore's lookup runs, its popup must stay open for the answer; a fetch would begin
    // by dismissing it.
    if (!_restoring) DismissAndFetch();
}

void CloudSaveUI::OnFetched() {
    // A level is not interrupted by a question. The subscriptions are dropped too, so later
    // fetches go unheard until Initialize is called again.
    if (App::IsInGame()) return Clear();
    const CloudSaveFetchResult result = App::CloudSave().FetchResult();
    // Only CanFastForward and Conflict leave the switch by a break, so Ready is raised just when a
    // question stands on the banner. UpToDate and Offline need no decision, and Ahead uploads
    // without asking.
    switch (result.type) {
        case ResultType::UpToDate:
        case ResultType::Offline: return;
        case ResultType::Ahead: return Upload();
        case ResultType::CanFastForward: AskToFastForward(result); break;
        case ResultType::Conflict:
            Ask(Question("CloudSaveConflict", result), Button(KeepCurrentString(), &CloudSaveUI::KeepCurrent),
                Button(DownloadString(), &CloudSaveUI::DownloadOwn), result.isAppUpToDate);
            break;
    }
    Ready(*this);
}

void CloudSaveUI::AskToFastForward(const CloudSaveFetchResult& result) {
    // A local version of 0 means that this device has never synchronised, so the choice is between
    // a new game and recovering the cloud's. Otherwise the player may go on offline or take the
    // newer copy.
    if (App::CloudSave().IsFreshInstall()) {
        Ask(Question("CloudSaveNewOrRecover", result), Button(StartANewGameString(), &CloudSaveUI::StartANewGame),
            Button(RecoverString(), &CloudSaveUI::DownloadOwn), result.isAppUpToDate);
    } else {
        Ask(Question("CloudSaveYouMadeProgress", result), DismissButton(PlayOfflineString()),
            Button(OkString(), &CloudSaveUI::DownloadOwn), result.isAppUpToDate);
    }
}

void CloudSaveUI::RestoreFromFacebook(const std::string& fbId) {
    Restore(_facebook, fbId);
}

void CloudSaveUI::RestoreFromSocialPlatform(const std::string& playId) {
    Restore(_socialPlatform, playId);
}

void CloudSaveUI::Restore(Account& account, const std::string& accountId) {
    // A popup that is already open keeps its question, and this restore is dropped without a
    // lookup.
    if (IsShowing()) return;
    // A fetch answered during a level drops the popup's subscriptions; a restore needs them back as a fetch does.
    Initialize();
    Show();
    // Set before the lookup starts and cleared by OnRestoreLookup, so StartFetching holds back for
    // the whole time between.
    _restoring = true;
    _bannerConflict->SetupAsInfo(Localization::Get(account.checkingKey));
    (App::CloudSave().*account.lookUp)(
        accountId, Guard(this, [this, &account](const CloudSaveLookup& lookup) { OnRestoreLookup(account, lookup); }));
}

void CloudSaveUI::OnRestoreLookup(const Account& account, const CloudSaveLookup& lookup) {
    ShowOn(this->*account.panel, lookup);
    _restoring = false;
    Analytics::CloudSaveFacebookRestoreResponse(lookup.success);
    // Failure is tested first, because a failed lookup is not remote either and would otherwise be
    // told as "no other profiles". With none found, OK goes on to fetch the player's own profile;
    // with one found, the player chooses between the two games.
    if (!lookup.success) {
        Confirm(Localization::Get("CloudSaveFindingFailed"), DismissButton(OkString()));
    } else if (!lookup.isRemoteMetadata) {
        Confirm(Localization::Get("CloudSaveNoOtherProfiles"), Button(OkString(), &CloudSaveUI::DismissAndFetch));
    } else {
        const std::string level = lookup.metadata.LevelString();
        // The two texts take different arguments: the platform's name and the level for a profile
        // this game can run, the level alone for one that needs an update.
        Ask(lookup.isUpdated
                ? Localization::Format("CloudSaveAnotherProgress", DisplayName(account.platformName()), level)
                : Localization::Format("CloudSaveAnotherProgressOutOfDate", level),
            Button(KeepCurrentString(), &CloudSaveUI::KeepCurrent),
            Button(DownloadString(), &CloudSaveUI::DownloadOther), lookup.isUpdated);
    }
}

void CloudSaveUI::RefreshProfileUI() {
    // The social network's panel goes first when it is to be filled; when it is not (no login, or filled already)
    // its refresh only runs the callback, so the store's panel is then refreshed alone.
    RefreshFBUI(Guard(this, [this] { RefreshSocialPlatformUI(); }));
}

void CloudSaveUI::RefreshFBUI(std::function<void()> callback) {
    RefreshPanel(_facebook, std::move(callback));
}

void CloudSaveUI::RefreshSocialPlatformUI(std::function<void()> callback) {
    RefreshPanel(_socialPlatform, std::move(callback));
}

void CloudSaveUI::RefreshPanel(Account& account, std::function<void()> next) {
    // The options may ask before any fetch and after a fetch answered during a level dropped the subscriptions; the
    // panels follow the links' sends only while they are in place.
    Initialize();
    // The callback may be empty, and calling an empty std::function throws, so it is wrapped once
    // for both ways out.
    const auto done = [next = std::move(next)] {
        if (next) next();
    };
    const std::optional<std::string> accountId = account.link->LoggedInId();
    const Ref<UIProfileProgress>& panel = this->*account.panel;
    // The callback runs even when there is nothing to look up. RefreshProfileUI relies on that to
    // get to the store's panel when the social network's is skipped.
    if (!accountId || !panel || panel->IsRestored()) return done();
    (App::CloudSave().*account.lookUp)(*accountId, [panel, done](const CloudSaveLookup& lookup) {
        // The panel is filled before the callback, so a refresh chained behind this one starts
        // after this account's answer is shown, whether the lookup succeeded or not.
        ShowOn(panel, lookup);
        done();
    });
}

platform::ISocialInteractor& CloudSaveUI::SocialPlatform() {
    return App::SocialInteractor();
}

std::string CloudSaveUI::SocialPlatformName() {
    return SocialPlatform().SocialPlatformName();
}

void CloudSaveUI::Upload() {
    App::UploadGame();
    Dismiss();
}

// The cloud's game is not downloaded here, and the local one is left as it is while the player
// goes to the store.
void CloudSaveUI::UpdateApp() {
    App::StorePresenter().Present();
    Dismiss();
}

void CloudSaveUI::StartANewGame() {
    App::SetUserId(App::UserId());
    App::CloudSave().Reset();
    Dismiss();
}

// Overwriting the cloud takes a second consent: the same banner now asks whether to override.
// Refusing only dismisses the popup, and nothing is uploaded unless OverrideCloud is pressed.
void CloudSaveUI::KeepCurrent() {
    App::SetUserId(App::UserId());
    Choice dontOverride = DismissButton(Localization::Get("CloudSaveDontOverride"));
    Choice doOverride = Button(Localization::Get("CloudSaveOverride"), &CloudSaveUI::OverrideCloud);
    _bannerConflict->SetupAsConflict(Localization::Get("CloudSaveOverrideCloudData"), dontOverride.text,
                                     std::move(dontOverride.pressed), doOverride.text, std::move(doOverride.pressed));
}

void CloudSaveUI::OverrideCloud() {
    App::UploadLocalData(true);
    Dismiss();
}

void CloudSaveUI::DismissAndFetch() {
    // Dismissed before the fetch starts, so that this cannot close a question the fetch brings up.
    Dismiss();
    App::CloudSave().Fetch();
}

void CloudSaveUI::DownloadOwn() {
    const auto onDownloaded = [this](std::optional<SaveObjectUserPair> download) {
        OnDownloaded(std::move(download), "CloudSaveDownloadFailedTryAgainLater");
    };
    // Rewrites the banner at every report, so 42 percent reads as the progress text followed by
    // "42 / 100".
    const auto onProgress = [this](int done, int total) {
        _bannerConflict->SetupAsInfo(
            fmt::format("{} {} / {}", Localization::Get("CloudSaveDownloadingProgress"), done, total));
    };
    // Replaces the question at once, before the first report of progress arrives.
    _bannerConflict->SetupAsInfo(Localization::Get("CloudSaveDownloadingProgress"));
    App::CloudSave().Download(Guard(this, onDownloaded), Guard(this, onProgress));
}

void CloudSaveUI::DownloadOther() {
    _bannerConflict->SetupAsInfo(Localization::Get("CloudSaveDownloadingOther"));
    Analytics::CloudSaveDownloadProfile();
    App::CloudSave().DownloadOther(Guard(this, [this](std::optional<SaveObjectUserPair> download) {
        // Whether there is a download is read before the move on the next line hands it on.
        Analytics::CloudSaveDownloadProfileResponse(download.has_value());
        OnDownloaded(std::move(download), "CloudSaveDownloadFailed");
    }));
}

// Success only stores the download; the local game stays untouched until the player presses OK and
// Install runs. A failure also clears whatever was held, and its button just dismisses the popup.
void CloudSaveUI::OnDownloaded(std::optional<SaveObjectUserPair> download, std::string_view failureKey) {
    _downloadedObject = std::move(download);
    if (_downloadedObject) {
        Confirm(DownloadSuccessString(), Button(OkString(), &CloudSaveUI::Install));
    } else {
        Confirm(Localization::Get(failureKey), DismissButton(OkString()));
    }
}

void CloudSaveUI::Install() {
    // The exchange empties the member, so one download is installed at most once. It must hold a
    // value, as value() throws on an empty optional; OnDownloaded offers this action only after
    // storing one.
    SaveObjectUserPair download = std::exchange(_downloadedObject, std::nullopt).value();
    // Sent before the install, because the download is moved away there and a successful install
    // restarts the game.
    Analytics::FTUE().AdditionalStepEvent(analytics::FTUEAnalytics::AdditionalStep::UserReinstalled, download.SaveId);
    // The popup is not dismissed first: on success the restart takes it with its scene, and a failed install (a save
    // that could not be written) then still has it open to say so.
    if (!App::CloudSave().Install(std::move(download))) OnDownloaded(std::nullopt, "CloudSaveDownloadFailed");
}

}  // namespace karvex::profile
