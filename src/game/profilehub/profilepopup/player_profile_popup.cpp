#include "game/profilehub/profilepopup/player_profile_popup.h"

#include <algorithm>
#include <utility>

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/device/device.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"
#include "framework/localization/localization.h"
#include "framework/net/socket/routes.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/animated_numbers.h"
#include "framework/ui/toasts/toast_service.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/views/download_util.h"
#include "game/clans/flag_picture.h"
#include "game/clans/model/clan_utils.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/windows/clans_view.h"
#include "game/compliance/china_name_override.h"
#include "game/gear/powerscore/power_score_config.h"
#include "game/gear/powerscore/power_score_views.h"
#include "game/leaderboards/scoped/name_markup.h"
#include "game/menus/menus_screen.h"
#include "game/menus/onboarding/tutorial_tooltip_view.h"
#include "game/menus/screens/weapon_screens.h"
#include "game/menus/widgets/patent_util.h"
#include "game/metagame/handlers/player_handler.h"
#include "game/metagame/profile/player_holder.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profilehub {

using localization::Localization;

KARVEX_COMPONENT(PlayerProfileInfoPopup);
KARVEX_COMPONENT(PlayerProfileInfoAnimationView);

namespace {

/// The text of "OperationError" after its first '|'.
std::string DefaultErrorMessage() {
    const std::string text = Localization::Get("OperationError");
    const std::size_t bar = text.find('|');
    return bar == std::string::npos ? text : text.substr(bar + 1);
}

/// Shows or hides the line that holds a label, its icon with it: the squad line's icon would otherwise stand alone,
/// naming no squad, on the profile of a player who has none.
void ShowLineOf(Label& label, bool shown) {
    if (const Ref<Transform> line = label.GetTransform().Parent()) line->GetSceneObject().SetActive(shown);
}

}  // namespace

void PlayerProfileInfoAnimationView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("popupContainer", _popupContainer);
    fields.Required("buttonsContainer", _buttonsContainer);
    fields("animationDuration", _animationDuration);
    fields("buttonsFinalPosition", _buttonsFinalPosition);
    fields("popupFinalPosition", _popupFinalPosition);
    fields("animationEase", _animationEase);
}

void PlayerProfileInfoAnimationView::OnCreate() {
    _buttonsInitialPosition = _buttonsContainer->AnchoredPosition().x;
    _popupInitialPosition = _popupContainer->AnchoredPosition().x;
}

void PlayerProfileInfoAnimationView::Show() {
    // A showing over one still sliding takes the containers on from where they are, with one tween each.
    CancelAnimations();
    _buttonsAnimation = MoveContainer(*_buttonsContainer, _buttonsFinalPosition);
    _popupAnimation = MoveContainer(*_popupContainer, _popupFinalPosition);
}

void PlayerProfileInfoAnimationView::Close() {
    CancelAnimations();
    for (const auto& [container, x] :
         {std::pair(_buttonsContainer, _buttonsInitialPosition), std::pair(_popupContainer, _popupInitialPosition)}) {
        container->SetAnchoredPosition({x, container->AnchoredPosition().y});
    }
}

void PlayerProfileInfoAnimationView::CancelAnimations() {
    _buttonsAnimation.Kill();
    _popupAnimation.Kill();
}

Tween PlayerProfileInfoAnimationView::MoveContainer(RectTransform& container, float finalPosition) {
    // The tween holds the container weakly, as it may still run while the popup's parts go.
    Ref<RectTransform> moved(&container);
    return tween::To(
               this, [moved] { return moved ? moved->AnchoredPosition().x : 0.0F; },
               [moved](float x) {
                   if (moved) moved->SetAnchoredPosition({x, moved->AnchoredPosition().y});
               },
               finalPosition, _animationDuration)
        .SetEase(_animationEase);
}

void PlayerProfileInfoPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("playerName", _playerName);
    fields.Required("playerPublicId", _playerPublicId);
    fields.Required("clanName", _clanName);
    fields.Required("clanRole", _clanRole);
    fields.Required("powerScoreLabel", _powerScoreLabel);
    fields.Required("powerScoreText", _powerScoreText);
    fields.Required("errorCode", _errorCode);
    fields.Required("errorMessage", _errorMessage);
    fields.Required("countryFlag", _countryFlag);
    fields.Required("patentIcon", _patentIcon);
    fields.Required("weaponTexture", _weaponTexture);
    fields.Required("close", _close);
    fields.Required("weapon", _weapon);
    fields.Required("copy", _copy);
    fields.Required("kickPlayer", _kickPlayer);
    fields.Required("promotePLayer", _promotePLayer);
    fields.Required("demotePlayer", _demotePlayer);
    fields.Required("reportPlayer", _reportPlayer);
    fields.Required("invitePlayer", _invitePlayer);
    fields.Required("transferOwnership", _transferOwnership);
    fields.Required("loadingPanel", _loadingPanel);
    fields.Required("errorPanel", _errorPanel);
    fields.Required("informationPanel", _informationPanel);
    fields.Required("weaponPanel", _weaponPanel);
    fields.Required("weaponBundleHolder", _weaponBundleHolder);
    fields("downloaderTemplate", _downloaderTemplate);
    fields.Required("buttonsContainer", _buttonsContainer);
    fields.Required("viewAnimation", _viewAnimation);
    fields.Required("playerPublicIdTooltipArrowReference", _playerPublicIdTooltipArrowReference);
    fields.Required("playerPublicIdTooltipReference", _playerPublicIdTooltipReference);
}

void PlayerProfileInfoPopup::OnCreate() {
    PopupView::OnCreate();
    SetAllListeners();
    // Added once, here, rather than with the others: those are set again after a cancelled ownership transfer, and a
    // second listener on the close button would raise `Close` twice for one press.
    _close->Clicked.Subscribe(this, [this] { Close(); });
    _copy->Clicked.Subscribe(this, &PlayerProfileInfoPopup::CopyPublicId);
    DisableAllPanels();
}

void PlayerProfileInfoPopup::OnWillShow() {
    PopupView::OnWillShow();
    if (!std::exchange(_firstShowing, false) && IsShowing()) return;
    DisableAllPanels();
    DisableAllButtons();
}

void PlayerProfileInfoPopup::OnDisable() {
    // The tooltip is the popups' and would stay over the screen.
    if (_tutorialTooltipView && _tutorialTooltipView->IsShowing()) _tutorialTooltipView->Dismiss(true);
    _weaponTexture->SetEnabled(false);
    _viewAnimation->Close();
    _firstShowing = true;
    PopupView::OnDisable();
}

void PlayerProfileInfoPopup::SetAllListeners() {
    RemoveAllListeners();
    _kickPlayer->Clicked.Subscribe(this, [this] { KickPlayer(); });
    _promotePLayer->Clicked.Subscribe(this, [this] { PromotePlayer(); });
    _demotePlayer->Clicked.Subscribe(this, [this] { DemotePlayer(); });
    _reportPlayer->Clicked.Subscribe(this, [this] { ReportPlayer(); });
    _invitePlayer->Clicked.Subscribe(this, [this] { InvitePlayer(); });
    _transferOwnership->Clicked.Subscribe(this, [this] { TransferOwnership(); });
    _weapon->Clicked.Subscribe(this, [this] { WeaponClick(); });
}

void PlayerProfileInfoPopup::RemoveAllListeners() {
    for (const Ref<Button>& button :
         {_kickPlayer, _promotePLayer, _demotePlayer, _reportPlayer, _invitePlayer, _transferOwnership, _weapon}) {
        button->Clicked.UnsubscribeAll(this);
    }
}

void PlayerProfileInfoPopup::DisableAllPanels() {
    for (const Ref<SceneObject>& panel : {_informationPanel, _weaponPanel, _loadingPanel, _errorPanel})
        panel->SetActive(false);
}

void PlayerProfileInfoPopup::DisableAllButtons() {
    _buttonsContainer->SetActive(false);
}

void PlayerProfileInfoPopup::ShowLoading() {
    _loadingPanel->SetActive(true);
}

void PlayerProfileInfoPopup::HideLoading() {
    _loadingPanel->SetActive(false);
}

void PlayerProfileInfoPopup::ShowError(const std::string& code, const std::string& message) {
    Show();
    _errorPanel->SetActive(true);
    _errorCode->SetText(code);
    _errorMessage->SetText(message.empty() ? DefaultErrorMessage() : message);
}

void PlayerProfileInfoPopup::ShowPlayer(const PlayerProfileInfoPopupInput& input) {
    Show();
    _input = input;
    SetupNameText();
    _playerPublicId->SetText(Localization::Format("PublicIdX", _input.PublicID));
    SetupPatentImage();
    SetupPowerScoreText();
    SetupCountryFlagImage();
    SetupClanTexts();
    SetupActionButtons();
    _informationPanel->SetActive(true);
    _weaponPanel->SetActive(true);
    if (!HasSeenThePublicIdTutorial()) ShowTutorial();
}

void PlayerProfileInfoPopup::InitWeaponHolderIfNeeded() {
    if (_weaponBundleHolder->GetTransform().ChildCount() > 0) return;
    const std::string name =
        _downloaderTemplate.empty() ? std::string(bundles::BundleDownloadUtilView::TemplateName) : _downloaderTemplate;
    const Ref<SceneObject> widget =
        Instantiate(Resources::Load<SceneObject>(name), Ref(&_weaponBundleHolder->GetTransform()));
    _bundleDownloadView = widget->GetComponent<bundles::BundleDownloadUtilView>();
    if (_bundleDownloadView) _bundleDownloadView->Init(_weaponBundleHolder);
}

void PlayerProfileInfoPopup::SetWeaponImage(const Ref<weapons::WeaponData>& weapon) {
    Ref<Texture> picture = weapon->StandardizedThumbnail();
    if (!picture) picture = weapon->Thumbnail();
    _weaponTexture->SetTexture(picture);
    _weaponTexture->SetEnabled(true);
}

void PlayerProfileInfoPopup::SetupNameText() {
    // Another player's name: the toolkit's colour, bold and italic stay, any other tag is shown as text.
    _playerName->SetText(leaderboards::NameToRichText(
        compliance::ChinaNameOverride::PlayerNameFromPublicId(_input.PublicID, _input.PlayerName)));
}

void PlayerProfileInfoPopup::SetupPatentImage() {
    _patentIcon->SetTexture(menus::PatentUtil::GetPatentTexture(_input.Patent));
}

void PlayerProfileInfoPopup::SetupPowerScoreText() {
    const bool show = _input.TotalPowerScore > 0 && gear::PowerScoreConfig::Get().enabled;
    // The score's view is its whole line, so that its icon goes with it rather than standing alone.
    _powerScoreText->GetSceneObject().SetActive(show);
    _powerScoreLabel->GetSceneObject().SetActive(show);
    if (!show) return;
    _powerScoreText->ScoreText().StringFormat("{0:N0}");
    _powerScoreText->ScoreText().SetNonAnimatedValue(_input.TotalPowerScore);
}

void PlayerProfileInfoPopup::SetupCountryFlagImage() {
    clans::ShowFlagPicture(_countryFlag, _input.CountryFlag);
}

void PlayerProfileInfoPopup::SetupClanTexts() {
    const bool hasClan = !_input.ClanId.empty();
    _clanRole->GetSceneObject().SetActive(hasClan);
    _clanName->GetSceneObject().SetActive(hasClan);
    ShowLineOf(*_clanName, hasClan);
    if (!hasClan) return;
    _clanRole->SetText(leaderboards::StripStyleCodes(clans::ClanUtils::GetLocalizedRole(_input.PlayerRole)));
    // Unlike the player's name, the clan's shows plain: its colour and weight codes are left out.
    _clanName->SetText(leaderboards::NameToRichText(leaderboards::StripStyleCodes(
        compliance::ChinaNameOverride::ClanNameFromClanId(_input.ClanId, _input.ClanName))));
}

bool PlayerProfileInfoPopup::HasActionButtons() const {
    return _input.AbleToKick || _input.AbleToPromote || _input.AbleToDemote || _input.AbleToReport ||
           _input.AbleToInvite || _input.AbleToTransferOwnership;
}

void PlayerProfileInfoPopup::SetupActionButtons() {
    if (!HasActionButtons()) return;
    _kickPlayer->GetSceneObject().SetActive(_input.AbleToKick);
    _promotePLayer->GetSceneObject().SetActive(_input.AbleToPromote);
    _demotePlayer->GetSceneObject().SetActive(_input.AbleToDemote);
    _reportPlayer->GetSceneObject().SetActive(_input.AbleToReport);
    _invitePlayer->GetSceneObject().SetActive(_input.AbleToInvite);
    _transferOwnership->GetSceneObject().SetActive(_input.AbleToTransferOwnership);
    _buttonsContainer->SetActive(true);
    _viewAnimation->Show();
}

void PlayerProfileInfoPopup::CopyPublicId() {
    Device::SetClipboard(_input.PublicID);
    App::ServicesProvider().GetToastService().Toast(Localization::Get(copiedClipboardLocalizationKey));
}

bool PlayerProfileInfoPopup::HasSeenThePublicIdTutorial() {
    return Preferences::GetInt(tutorialPreference, 0) != 0;
}

void PlayerProfileInfoPopup::SetHasSeenThePublicIdTutorial(bool seen) {
    Preferences::SetInt(tutorialPreference, seen ? 1 : 0);
    Preferences::Save();
}

void PlayerProfileInfoPopup::ShowTutorial() {
    // The factory that holds this popup, the menu presenter's: the popup is not handed the presenter.
    const Ref<ui::PopupFactory> popups = GetComponentInParent<ui::PopupFactory>();
    if (!_tutorialTooltipView)
        _tutorialTooltipView = popups->GetOrCreateView<menus::TutorialTooltipView>("TutorialTooltipView");
    menus::TutorialTooltipView& tooltip = *_tutorialTooltipView;
    tooltip.Show();
    // Over this popup, whichever place of the popups' stack it took.
    tooltip.GetOrAddComponent<Panel>().SetDepth(PanelDepth() + 1);
    tooltip.SetCloseOnBackgroundTouch(true);
    tooltip.ShowBackground();
    tooltip.Highlight({Ref<SceneObject>(&_playerPublicId->GetSceneObject())});
    // Written now, though the text may be placed only once the popup has come in: a second profile shown before then
    // does not start the tooltip again.
    SetHasSeenThePublicIdTutorial(true);
    // The box goes where the id stands once the popup has come in.
    if (IsTransitioning()) {
        Shown.Subscribe(this, &PlayerProfileInfoPopup::PlaceTutorialTooltip);
    } else {
        PlaceTutorialTooltip();
    }
}

void PlayerProfileInfoPopup::PlaceTutorialTooltip() {
    Shown.Unsubscribe(this, &PlayerProfileInfoPopup::PlaceTutorialTooltip);
    // A touch may have closed the tooltip while the popup was still coming in.
    if (!_tutorialTooltipView || !_tutorialTooltipView->IsShowing()) return;
    WidgetSystem::UpdateNow();
    _tutorialTooltipView->ShowTooltip(Localization::Get(publicIdTutorialKey), *_playerPublicIdTooltipArrowReference,
                                      *_playerPublicIdTooltipReference);
}

// The controller

// The scene's references are those every opener holds; the clans' view that the clan actions go through is not among
// them, as the framework's references cannot name a clan type, so the actions find it with `ClansView::Ensure`.
PlayerProfileInfoPopupViewController::PlayerProfileInfoPopupViewController(
    ui::ScreenViewPresenter& screenViewPresenter, const ui::SceneObjectsReferences&,
    ui::LazyViewReference<PlayerProfileInfoPopup> playerProfileInfoPopup)
    : _screenViewPresenter(&screenViewPresenter), _playerProfileInfoPopup(std::move(playerProfileInfoPopup)) {}

PlayerProfileInfoPopupViewController::~PlayerProfileInfoPopupViewController() {
    if (_weaponDownload) _weaponDownload->Dispose();
    if (_playerProfileInfoPopup.Initialized()) Unsubscribe();
}

void PlayerProfileInfoPopupViewController::Unsubscribe() {
    const Ref<PlayerProfileInfoPopup> popup = _playerProfileInfoPopup.Value();
    if (!popup) return;
    for (Signal<>* event :
         {&popup->Close, &popup->ReportPlayer, &popup->KickPlayer, &popup->PromotePlayer, &popup->DemotePlayer,
          &popup->WeaponClick, &popup->InvitePlayer, &popup->TransferOwnership}) {
        event->UnsubscribeAll(this);
    }
}

void PlayerProfileInfoPopupViewController::Show(const std::string& publicId) {
    const Ref<PlayerProfileInfoPopup> popup = _playerProfileInfoPopup.Value();
    if (!popup) return;
    // Each showing subscribes once: a dismissal that did not pass through the close button leaves none behind.
    Unsubscribe();
    popup->Close.Subscribe(this, &PlayerProfileInfoPopupViewController::OnClosed);
    popup->ReportPlayer.Subscribe(this, &PlayerProfileInfoPopupViewController::OnReportClicked);
    popup->KickPlayer.Subscribe(this, &PlayerProfileInfoPopupViewController::OnPlayerKicked);
    popup->PromotePlayer.Subscribe(this, &PlayerProfileInfoPopupViewController::OnPromotePlayer);
    popup->DemotePlayer.Subscribe(this, &PlayerProfileInfoPopupViewController::OnDemotePlayer);
    popup->WeaponClick.Subscribe(this, &PlayerProfileInfoPopupViewController::OnWeaponClick);
    popup->InvitePlayer.Subscribe(this, &PlayerProfileInfoPopupViewController::OnPlayerInvited);
    popup->TransferOwnership.Subscribe(this, &PlayerProfileInfoPopupViewController::OnTransferOwnership);
    _dismissed = false;
    _currentPlayerId = publicId;
    FetchPlayerProfileData(publicId);
}

bool PlayerProfileInfoPopupViewController::WasDismissed(const std::string& publicId) const {
    return _dismissed || publicId != _currentPlayerId;
}

void PlayerProfileInfoPopupViewController::FetchPlayerProfileData(const std::string& publicId) {
    ShowLoadingScreen();
    App::MetagamePlayerHolder().GetPlayerPublicProfile(
        publicId, Guard(this, [this, publicId](bool success, const metagame::GetPlayerPublicProfileResponse& response) {
            if (WasDismissed(publicId)) return;
            OnPlayerProfileResponseReceived(success, response);
        }));
}

void PlayerProfileInfoPopupViewController::ShowLoadingScreen() {
    const Ref<PlayerProfileInfoPopup> popup = _playerProfileInfoPopup.Value();
    popup->Show();
    // Every fetch starts from hidden panels, not only a first showing: the error of a failed profile would otherwise
    // stay over the next player's, shown in the same popup.
    popup->DisableAllPanels();
    popup->DisableAllButtons();
    popup->ShowLoading();
}

void PlayerProfileInfoPopupViewController::HideLoadingScreen() {
    if (const Ref<PlayerProfileInfoPopup> popup = _playerProfileInfoPopup.Value()) popup->HideLoading();
}

void PlayerProfileInfoPopupViewController::OnPlayerProfileResponseReceived(
    bool success, const metagame::GetPlayerPublicProfileResponse& response) {
    if (success) {
        _input = GetPlayerProfile(response, _currentPlayerId);
        ShowPlayer();
    } else {
        ShowError(response.code);
    }
    HideLoadingScreen();
}

PlayerProfileInfoPopupViewControllerInput PlayerProfileInfoPopupViewController::GetPlayerProfile(
    const metagame::GetPlayerPublicProfileResponse& payload, const std::string& publicId) {
    PlayerProfileInfoPopupViewControllerInput input;
    input.PlayerPublicId = publicId;
    input.PlayerName = payload.name;
    input.ClanName = payload.clanName;
    input.ClanId = payload.clanId;
    input.PlayerRole = ClanRoles::None;
    // A role that names no role, in any case, counts as none.
    for (const ClanRoles role : EnumValues<ClanRoles>()) {
        if (!payload.clanRole.empty() && ToLower(payload.clanRole) == ToLower(EnumName(role))) input.PlayerRole = role;
    }
    // A patent number beyond the ranks we know shows the nearest one, not a rank of no picture.
    input.Patent = static_cast<pvp::Patent>(std::clamp(payload.patent, 0, static_cast<int>(pvp::Patent::GoldenSkull)));
    input.CurrentWeaponCode = payload.weaponId;
    input.CountryFlag = clans::GameCountries::GetFlagByCountryCode(payload.countryCode);
    input.TotalPowerScore = payload.totalPowerScore;
    return input;
}

void PlayerProfileInfoPopupViewController::ShowPlayer() {
    const Ref<PlayerProfileInfoPopup> popup = _playerProfileInfoPopup.Value();
    popup->InitWeaponHolderIfNeeded();
    const pvp::MultiplayerPlayerData& localPlayer = App::PvpManager().Player();
    const bool isLocal = _input.PlayerPublicId == localPlayer.publicId;
    PlayerProfileInfoPopup::PlayerProfileInfoPopupInput shown;
    shown.AbleToReport = !isLocal && ReportClicked.HasSubscribers();
    const ClanRoles localRole = App::ClansInteractor().LocalPlayerRole();
    if (!_input.ClanId.empty() && _input.ClanId == localPlayer.clanId) {
        const ClanRoles shownRole = _input.PlayerRole;
        shown.AbleToKick = shownRole < localRole && localRole > ClanRoles::Member;
        shown.AbleToPromote = shown.AbleToKick && shownRole < ClanRoles::Official;
        shown.AbleToDemote = shown.AbleToKick && shownRole >= ClanRoles::Official;
        shown.AbleToTransferOwnership = !isLocal && localRole == ClanRoles::Owner && shownRole < ClanRoles::Owner;
    }
    shown.AbleToInvite = false;
    const Ref<core::ItemData> item = App::User().Inventory().FindUniqueId(_input.CurrentWeaponCode);
    _weaponData = item ? Ref<weapons::WeaponData>(item.As<weapons::WeaponData>()) : Ref<weapons::WeaponData>();
    if (!_weaponData) _weaponData = App::User().SelectedWeapon();
    if (_weaponDownload) _weaponDownload->Dispose();
    _weaponDownload.reset();
    // A profile with no weapon of its own selected has no picture to fetch, nor does a holder whose template made no
    // download widget.
    if (_weaponData && popup->BundleDownloadView()) {
        _weaponDownload = std::make_unique<bundles::BundleDownloadUtilViewController>();
        const Ref<weapons::WeaponData> weapon = _weaponData;
        _weaponDownload->Init(
            popup->BundleDownloadView(),
            App::BundleDownloaderFactory().CreateWeaponStandardizedTextureDownloader(*weapon),
            // The picture may arrive after the popup has closed.
            [popup, weapon] {
                if (popup) popup->SetWeaponImage(weapon);
            },
            {}, "playerprofileinfopopup");
    }
    shown.PublicID = _input.PlayerPublicId;
    shown.PlayerName = _input.PlayerName;
    shown.ClanName = _input.ClanName;
    shown.ClanId = _input.ClanId;
    shown.PlayerRole = _input.PlayerRole;
    shown.Patent = _input.Patent;
    shown.CountryFlag = _input.CountryFlag;
    shown.WeaponData = _weaponData;
    shown.TotalPowerScore = _input.TotalPowerScore;
    popup->ShowPlayer(shown);
}

void PlayerProfileInfoPopupViewController::ShowError(const std::string& errorCode) {
    if (const Ref<PlayerProfileInfoPopup> popup = _playerProfileInfoPopup.Value()) popup->ShowError(errorCode, "");
}

void PlayerProfileInfoPopupViewController::OnClosed() {
    Unsubscribe();
    ReportClicked.Clear();
    _dismissed = true;
    if (const Ref<PlayerProfileInfoPopup> popup = _playerProfileInfoPopup.Value()) popup->Dismiss();
}

void PlayerProfileInfoPopupViewController::OnReportClicked() {
    if (ReportClicked.HasSubscribers()) ReportClicked(_input.PlayerPublicId, _input.PlayerName);
}

void PlayerProfileInfoPopupViewController::DismissPopup() {
    if (const Ref<PlayerProfileInfoPopup> popup = _playerProfileInfoPopup.Value()) popup->Dismiss();
}

void PlayerProfileInfoPopupViewController::OnPlayerKicked() {
    clans::ClansView::Ensure()->RevogeOtherPlayerMembership(_input.PlayerName, _input.PlayerPublicId,
                                                            Guard(this, [this](bool success) {
                                                                if (success) DismissPopup();
                                                            }));
}

void PlayerProfileInfoPopupViewController::OnPromotePlayer() {
    clans::ClansView::Ensure()->PromoteUser(
        _input.PlayerName, _input.PlayerPublicId, _input.PlayerRole,
        Guard(this,
              [this](bool success) { success ? DismissPopup() : ShowError(net::KarvexStatusCodes::CodeUnknown); }),
        {});
}

void PlayerProfileInfoPopupViewController::OnDemotePlayer() {
    clans::ClansView::Ensure()->DemoteUser(
        _input.PlayerName, _input.PlayerPublicId, _input.PlayerRole,
        Guard(this,
              [this](bool success) { success ? DismissPopup() : ShowError(net::KarvexStatusCodes::CodeUnknown); }),
        {});
}

void PlayerProfileInfoPopupViewController::ShowErrorAndRestore(const std::string& errorCode) {
    ShowError(errorCode);
    // The buttons take their handlers back for the next showing of the reused popup.
    if (const Ref<PlayerProfileInfoPopup> popup = _playerProfileInfoPopup.Value()) popup->SetAllListeners();
}

void PlayerProfileInfoPopupViewController::OnTransferOwnership() {
    const Ref<PlayerProfileInfoPopup> popup = _playerProfileInfoPopup.Value();
    if (!popup) return;
    popup->RemoveAllListeners();
    clans::ClansView::Ensure()->TransferClanOwnership(
        _input.PlayerPublicId, _input.PlayerName,
        Guard(this,
              [this](bool success) {
                  if (success) {
                      // As after a refusal: the reused popup's buttons work again at its next showing.
                      if (const Ref<PlayerProfileInfoPopup> shown = _playerProfileInfoPopup.Value())
                          shown->SetAllListeners();
                      DismissPopup();
                  } else {
                      ShowErrorAndRestore(net::KarvexStatusCodes::CodeInternal);
                  }
              }),
        Guard(this, [this] {
            if (const Ref<PlayerProfileInfoPopup> shown = _playerProfileInfoPopup.Value()) shown->SetAllListeners();
        }));
}

void PlayerProfileInfoPopupViewController::OnWeaponClick() {
    if (const Ref<PlayerProfileInfoPopup> popup = _playerProfileInfoPopup.Value()) popup->Dismiss();
    // The presenter is held weakly and may have gone with its scene; a presenter without the arsenal's screen opens
    // nothing.
    if (!_screenViewPresenter || !_weaponData) return;
    const auto arsenal =
        _screenViewPresenter->GetScreenViewController<menus::ArsenalScreenViewController>(menus::MenusScreen::Arsenal);
    if (!arsenal) return;
    // The weapon is chosen before the arsenal is presented, so that it opens on it rather than on the one it held.
    arsenal->SelectWeapon(*_weaponData);
    _screenViewPresenter->PresentScreenViewController(arsenal);
}

void PlayerProfileInfoPopupViewController::OnPlayerInvited() {
    if (const Ref<PlayerProfileInfoPopup> popup = _playerProfileInfoPopup.Value()) popup->Dismiss();
}

}  // namespace karvex::profilehub
