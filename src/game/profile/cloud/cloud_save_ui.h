#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/ui/popups/popup_view.h"
#include "game/home/banner_conflict.h"
#include "game/home/startup/startup_popup_queue.h"
#include "game/profile/cloud/cloud_save.h"

namespace karvex::platform {
class ISocialInteractor;
}

namespace karvex::profile {

class UIProfileProgress;

/// The one popup through which the player meets cloud save: at the start of a session, and when restoring an account.
/// The menus show it through the start-up queue (home::CloudSaveStartupPopup).
class CloudSaveUI : public ui::PopupView {
public:
    static constexpr std::string_view TemplateName = "CloudSaveUI";

    /// It has something to ask, and wants to be shown.
    Signal<CloudSaveUI&> Ready;

    void Describe(Fields& fields) override;

    static bool NeedBeConnectedToFetch() { return false; }
    /// The popup as an entry of the start-up queue.
    std::unique_ptr<home::IPopup> CreatePopup();
    /// Automatic sign-in exists only for the store sign-in of another phone system, never here.
    static bool IsAutoConnectEnabledOniOS() { return false; }

    // The buttons' and the download's texts, in the player's language.
    static std::string OkString();
    static std::string KeepCurrentString();
    static std::string DownloadString();
    static std::string UpdateString();
    static std::string PlayOfflineString();
    static std::string StartANewGameString();
    static std::string RecoverString();
    static std::string DownloadSuccessString();
    /// Compares with the cloud at the start of a session, and otherwise only uploads.
    void Fetch(bool isSessionStart);

    // For the options.
    void Init(Ref<UIProfileProgress> facebookProfile, Ref<UIProfileProgress> socialPlatformProfile);
    void RefreshProfileUI();
    /// Each fills its account's panel once while the account is logged in, then runs the callback.
    void RefreshFBUI(std::function<void()> callback = {});
    void RefreshSocialPlatformUI(std::function<void()> callback = {});
    void RestoreFromFacebook(const std::string& fbId);
    void RestoreFromSocialPlatform(const std::string& playId);

private:
    /// One of the banner's buttons: its text and what it does.
    struct Choice {
        std::string text;
        home::BannerConflict::Action pressed;
    };

    /// What the popup knows of one kind of outside account: its link, and the options' panel for it, one for the
    /// social network and one for the store sign-in.
    struct Account {
        using LookUp = void (CloudSave::*)(const std::string& accountId, CloudSave::LookupResult result);

        Ref<CloudSavePlatformBase> link;
        /// Which of the popup's two panels is this account's.
        Ref<UIProfileProgress> CloudSaveUI::* panel;
        const char* checkingKey;
        LookUp lookUp;
        /// The account's platform as the player knows it.
        std::function<std::string()> platformName;
    };

    // What the popup works with. The cloud save is reached as `App::CloudSave()`: a member of that name would hide the
    // class `CloudSave` that the popup's declarations use.
    const Ref<UIProfileProgress>& FbProfileUi() const { return _fbProfileUI; }
    const Ref<UIProfileProgress>& SocialPlatformProfileUi() const { return _socialPlatformProfileUI; }
    static platform::ISocialInteractor& SocialPlatform();

    void OnCreate() override;
    void Initialize();
    /// Drops what `Initialize` subscribed to; the next fetch subscribes again. Nothing calls it when the popup is
    /// destroyed: every subscription is held under the popup, and ends with it.
    void Clear();
    void Follow(Account& account);

    Choice Button(std::string text, void (CloudSaveUI::*action)());
    Choice DismissButton(std::string text);
    void Confirm(const std::string& message, Choice confirm);
    /// Offers the download if this version can run the cloud's game, and the update if not.
    void Ask(const std::string& question, Choice left, Choice download, bool isAppUpToDate);

    void StartFetching();
    void OnFetched();
    void AskToFastForward(const CloudSaveFetchResult& result);
    void Restore(Account& account, const std::string& accountId);
    void OnRestoreLookup(const Account& account, const CloudSaveLookup& lookup);
    void RefreshPanel(Account& account, std::function<void()> next);
    static std::string SocialPlatformName();

    void Upload();
    void UpdateApp();
    void StartANewGame();
    void KeepCurrent();
    void OverrideCloud();
    void DismissAndFetch();
    void DownloadOwn();
    void DownloadOther();
    void OnDownloaded(std::optional<SaveObjectUserPair> download, std::string_view failureKey);
    void Install();

    Ref<home::BannerConflict> _bannerConflict;
    /// The options' panels of the social network's and the store sign-in's account. None until the options menu gives
    /// them through `Init` (the popup shown at the start of a session has none), and gone once that menu closes, which
    /// may come before an account's lookup answers; so each use checks its panel.
    Ref<UIProfileProgress> _fbProfileUI;
    Ref<UIProfileProgress> _socialPlatformProfileUI;
    bool _restoring = false;
    bool _isInitialized = false;
    /// The downloaded root and its profile id, waiting for the player to install them.
    std::optional<SaveObjectUserPair> _downloadedObject;
    Account _facebook{.panel = &CloudSaveUI::_fbProfileUI,
                      .checkingKey = "CloudSaveCheckingFacebook",
                      .lookUp = &CloudSave::GetFacebookProfileMetadata,
                      .platformName = [] { return std::string("Facebook"); }};
    Account _socialPlatform{.panel = &CloudSaveUI::_socialPlatformProfileUI,
                            .checkingKey = "CloudSaveCheckingSocialPlatform",
                            .lookUp = &CloudSave::GetSocialPlatformProfileMetadata,
                            .platformName = SocialPlatformName};
};

}  // namespace karvex::profile
