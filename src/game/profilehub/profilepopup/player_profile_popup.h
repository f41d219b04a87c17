#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/enum.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/clans/game_countries.h"
#include "game/clans/model/clan_records.h"
#include "game/pvp/arena_rank.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
}  // namespace karvex

namespace karvex::ui {
class AnimatedNumericalText;
class ScreenViewPresenter;
class SceneObjectsReferences;
}  // namespace karvex::ui

namespace karvex::bundles {
class BundleDownloadUtilView;
class BundleDownloadUtilViewController;
}  // namespace karvex::bundles

namespace karvex::menus {
class TutorialTooltipView;
}

namespace karvex::gear {
class PowerScoreTextView;
}

namespace karvex::metagame {
struct GetPlayerPublicProfileResponse;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::profilehub {

using clans::ClanRoles;

/// Another player's public profile as the game server gives it.
struct PlayerProfileInfoPopupViewControllerInput {
    std::string PlayerPublicId;
    std::string PlayerName;
    std::string ClanName;
    std::string ClanId;
    ClanRoles PlayerRole = ClanRoles::None;
    pvp::Patent Patent = pvp::Patent::CopperRaven;
    std::string CurrentWeaponCode;
    Ref<clans::FlagData> CountryFlag;
    std::int64_t TotalPowerScore = 0;
};

/// Slides the profile aside and the panel of actions out from behind it when there are actions to offer.
class PlayerProfileInfoAnimationView final : public Component {
public:
    void Describe(Fields& fields) override;

    void Show();
    /// Both back where they were made, at once.
    void Close();
    void CancelAnimations();
    Tween MoveContainer(RectTransform& container, float finalPosition);

private:
    void OnCreate() override;

    Ref<RectTransform> _popupContainer;
    Ref<RectTransform> _buttonsContainer;
    float _animationDuration = 0.55F;
    float _buttonsFinalPosition = 350;
    float _popupFinalPosition = -55;
    Ease _animationEase = Ease::InOutCubic;
    float _buttonsInitialPosition = 0;
    float _popupInitialPosition = 0;
    Tween _buttonsAnimation;
    Tween _popupAnimation;
};

/// The popup "PlayerProfileInfoPopup": another player's name, public id, patent, flag, power score, squad and weapon.
class PlayerProfileInfoPopup final : public ui::PopupView {
public:
    static constexpr const char* copiedClipboardLocalizationKey = "CopiedToClipboard";
    static constexpr const char* publicIdTutorialKey = "TutorialPlayerProfilePublicId";
    static constexpr const char* tutorialPreference = "tutorials.player_profile_popup.public_id";

    struct PlayerProfileInfoPopupInput {
        std::string PublicID;
        std::string PlayerName;
        std::string ClanName;
        std::string ClanId;
        ClanRoles PlayerRole = ClanRoles::None;
        pvp::Patent Patent = pvp::Patent::CopperRaven;
        Ref<clans::FlagData> CountryFlag;
        Ref<weapons::WeaponData> WeaponData;
        std::int64_t TotalPowerScore = 0;
        bool AbleToKick = false;
        bool AbleToPromote = false;
        bool AbleToDemote = false;
        bool AbleToReport = false;
        bool AbleToInvite = false;
        bool AbleToTransferOwnership = false;
    };

    Signal<> KickPlayer;
    Signal<> PromotePlayer;
    Signal<> DemotePlayer;
    Signal<> ReportPlayer;
    Signal<> InvitePlayer;
    Signal<> TransferOwnership;
    Signal<> WeaponClick;
    Signal<> Close;

    void Describe(Fields& fields) override;

    void ShowPlayer(const PlayerProfileInfoPopupInput& input);
    /// An empty message shows the default one.
    void ShowError(const std::string& code, const std::string& message);
    void ShowLoading();
    void HideLoading();
    void CopyPublicId();
    void SetAllListeners();
    void RemoveAllListeners();
    void DisableAllPanels();
    void DisableAllButtons();
    bool HasActionButtons() const;
    /// Makes the download widget in the weapon's holder the first time.
    void InitWeaponHolderIfNeeded();
    /// The download widget, once made.
    Ref<bundles::BundleDownloadUtilView> BundleDownloadView() const { return _bundleDownloadView; }
    /// The weapon comes with the call: its picture may be ready before the popup has been given the player.
    void SetWeaponImage(const Ref<weapons::WeaponData>& weapon);
    static bool HasSeenThePublicIdTutorial();
    static void SetHasSeenThePublicIdTutorial(bool seen);
    const PlayerProfileInfoPopupInput& Input() const { return _input; }

protected:
    void OnCreate() override;
    void OnWillShow() override;
    void OnDisable() override;

private:
    void SetupNameText();
    void SetupPatentImage();
    void SetupPowerScoreText();
    void SetupCountryFlagImage();
    void SetupClanTexts();
    void SetupActionButtons();
    void ShowTutorial();
    void PlaceTutorialTooltip();

    Ref<Label> _playerName;
    Ref<Label> _playerPublicId;
    Ref<Label> _clanName;
    Ref<Label> _clanRole;
    Ref<Label> _powerScoreLabel;
    Ref<gear::PowerScoreTextView> _powerScoreText;
    Ref<Label> _errorCode;
    Ref<Label> _errorMessage;
    Ref<Image> _countryFlag;
    Ref<Image> _patentIcon;
    Ref<Image> _weaponTexture;
    Ref<Button> _close;
    Ref<Button> _weapon;
    Ref<Button> _copy;
    Ref<Button> _kickPlayer;
    Ref<Button> _promotePLayer;
    Ref<Button> _demotePlayer;
    Ref<Button> _reportPlayer;
    Ref<Button> _invitePlayer;
    Ref<Button> _transferOwnership;
    Ref<SceneObject> _loadingPanel;
    Ref<SceneObject> _errorPanel;
    Ref<SceneObject> _informationPanel;
    Ref<SceneObject> _weaponPanel;
    Ref<RectTransform> _weaponBundleHolder;
    std::string _downloaderTemplate;
    /// Made with the download widget; absent before then, or when the named template carries no download view.
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadView;
    Ref<SceneObject> _buttonsContainer;
    Ref<PlayerProfileInfoAnimationView> _viewAnimation;
    /// Where the tooltip that points out the public id puts its arrow and its box.
    Ref<RectTransform> _playerPublicIdTooltipArrowReference;
    Ref<RectTransform> _playerPublicIdTooltipReference;
    /// The popups' own tutorial tooltip, taken when the tutorial first shows.
    Ref<menus::TutorialTooltipView> _tutorialTooltipView;
    PlayerProfileInfoPopupInput _input;
    bool _firstShowing = true;
};

/// Opens another player's public profile, fetched from the game server, and keeps late answers from showing.
class PlayerProfileInfoPopupViewController final : public Tracked {
public:
    PlayerProfileInfoPopupViewController(ui::ScreenViewPresenter& screenViewPresenter,
                                         const ui::SceneObjectsReferences& sceneObjectsReferences,
                                         ui::LazyViewReference<PlayerProfileInfoPopup> playerProfileInfoPopup);
    ~PlayerProfileInfoPopupViewController() override;

    /// With the public id and the name.
    Signal<const std::string&, const std::string&> ReportClicked;

    void Show(const std::string& publicId);
    bool WasDismissed(const std::string& publicId) const;
    static PlayerProfileInfoPopupViewControllerInput GetPlayerProfile(
        const metagame::GetPlayerPublicProfileResponse& payload, const std::string& publicId);

private:
    void FetchPlayerProfileData(const std::string& publicId);
    void ShowLoadingScreen();
    void OnPlayerProfileResponseReceived(bool success, const metagame::GetPlayerPublicProfileResponse& response);
    void ShowPlayer();
    void HideLoadingScreen();
    void ShowError(const std::string& errorCode);
    void Unsubscribe();
    void OnClosed();
    void OnReportClicked();
    void OnPlayerKicked();
    void OnPromotePlayer();
    void OnDemotePlayer();
    void OnTransferOwnership();
    void OnWeaponClick();
    void OnPlayerInvited();
    void DismissPopup();
    void ShowErrorAndRestore(const std::string& errorCode);

    Ref<ui::ScreenViewPresenter> _screenViewPresenter;
    /// Made again if its scene ended; it is none only once the popup factory that makes it has gone with the menus, so
    /// each use checks.
    ui::LazyViewReference<PlayerProfileInfoPopup> _playerProfileInfoPopup;
    Ref<weapons::WeaponData> _weaponData;
    /// Only while a weapon's picture is being fetched into a popup that has the download widget.
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _weaponDownload;
    PlayerProfileInfoPopupViewControllerInput _input;
    bool _dismissed = false;
    std::string _currentPlayerId;
};

}  // namespace karvex::profilehub
