#include "game/home/topbar/profile_button.h"

#include "base/guard.h"
#include "engine/render/texture.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/remoteconfig/typed_config.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/gear/powerscore/power_score_config.h"
#include "game/gear/powerscore/power_score_service.h"
#include "game/gear/powerscore/power_score_views.h"
#include "game/menus/widgets/patent_util.h"
#include "game/profile/profile.h"
#include "game/profilehub/nest/nest_frame.h"
#include "game/pvp/arena_rank.h"

namespace karvex::home {

KARVEX_COMPONENT(ProfileButtonView);

using profilehub::DezivesNestConfig;

void ProfileButtonView::Describe(Fields& fields) {
    fields.Required("profileButton", _profileButton);
    fields.Required("patentIconImage", _patentIconImage);
    fields.Required("playerNameText", _playerNameText);
    fields.Required("playerLevelText", _playerLevelText);
    fields.Required("playerExpFill", _playerExpFill);
    fields.Required("powerScoreRow", _powerScoreRow);
    fields.Required("playerPowerScoreTextView", _playerPowerScoreTextView);
    fields.Required("clickableIndicator", _clickableIndicator);
}

void ProfileButtonView::OnCreate() {
    _profileButton->Clicked.Subscribe(this, [this] { OnProfileClicked(); });
    _playerExpFill->SetFillAmount(0);
}

void ProfileButtonView::OnDestroy() {
    OnProfileClicked.Clear();
    OnProfileEnabled.Clear();
}

void ProfileButtonView::SetPatent(const Ref<Texture>& texture) {
    // A patent whose picture is not in the game keeps the insignia shown, rather than an empty frame.
    if (texture) _patentIconImage->SetTexture(texture);
}

void ProfileButtonView::UpdatePlayerName(const std::string& playerName) {
    // Our labels set text left to right, unshaped: a name in Arabic goes on shaped and in display order.
    _playerNameText->SetText(localization::NameForDisplay(playerName));
}

void ProfileButtonView::SetLevelText(int xpLevel) {
    _playerLevelText->SetText(localization::Localization::Format("XpLevelNew", xpLevel));
}

// The fill tweens end with the view, but the bar, an object of the view's tree, may be destroyed before it while the
// view is torn down; so each step checks the bar.
void ProfileButtonView::FillTo(float fill) {
    const float from = _playerExpFill->FillAmount();
    const Ref<Image> bar = _playerExpFill;
    _levelFillAnimation = tween::FromTo<float>(this, from, fill, 1.0F, [bar](float value) {
        if (bar) bar->SetFillAmount(value);
    });
}

void ProfileButtonView::UpdateLevelLabel(int xpLevel, bool animateLevelUp) {
    if (!animateLevelUp) {
        if (!_animatingLevelUp) SetLevelText(xpLevel);
        // A level heard while the level-up fill runs is the one shown when it ends: the level it started for may be
        // behind the player's by then.
        _pendingLevel = xpLevel;
        return;
    }
    // The bar fills up first, and the new level shows when it is full.
    _animatingLevelUp = true;
    _pendingLevel = xpLevel;
    _levelFillAnimation.Kill();
    const Ref<Image> bar = _playerExpFill;
    _levelFillAnimation = tween::FromTo<float>(this, bar->FillAmount(), 1.0F, 1.0F, [bar](float value) {
                              if (bar) bar->SetFillAmount(value);
                          }).OnComplete(Guard(this, [this] {
        _animatingLevelUp = false;
        SetLevelText(_pendingLevel);
    }));
}

void ProfileButtonView::UpdateLevelFill(int experience, int userXpToNextLevel) {
    // A level table without a threshold for the next level (the last level) gives no share to divide out: the bar
    // then stays empty rather than filling with a division by zero.
    const float fill =
        userXpToNextLevel > 0 ? static_cast<float>(experience) / static_cast<float>(userXpToNextLevel) : 0;
    if (_animatingLevelUp) {
        // After the level-up fill: drop to the new share of the next level.
        const Ref<Image> bar = _playerExpFill;
        tween::After(this, 1.0F, [bar, fill] {
            if (bar) bar->SetFillAmount(fill);
        });
        return;
    }
    _levelFillAnimation.Kill();
    FillTo(fill);
}

void ProfileButtonView::SetupPowerScore(std::int64_t totalPowerScore) {
    _powerScoreRow->SetActive(true);
    _playerPowerScoreTextView->Setup(totalPowerScore, false);
}

void ProfileButtonView::UpdatePowerScore(std::int64_t totalPowerScore) {
    _playerPowerScoreTextView->UpdateScore(totalPowerScore);
}

bool ProfileButtonView::ShowsPowerScore() const {
    return _powerScoreRow && _powerScoreRow->ActiveSelf();
}

std::int64_t ProfileButtonView::ShownPowerScore() const {
    return _playerPowerScoreTextView ? _playerPowerScoreTextView->CachedPowerScore() : 0;
}

void ProfileButtonView::HidePowerScore() {
    _powerScoreRow->SetActive(false);
}

void ProfileButtonView::SetInteractable(bool interactable) {
    _profileButton->SetInteractable(interactable);
    _clickableIndicator->GetSceneObject().SetActive(interactable);
}

ProfileButtonViewController::ProfileButtonViewController(Ref<ui::ScreenViewPresenter> screenViewPresenter,
                                                         Ref<ProfileButtonView> view)
    : _screenViewPresenter(std::move(screenViewPresenter)),
      _viewProfileButtonView(std::move(view)),
      // None while the application's services are not built yet; the power-score row then stays hidden.
      _powerScoreService(app::Holdings::Find<gear::PowerScoreService>()) {
    _viewProfileButtonView->OnProfileEnabled.Subscribe(this, &ProfileButtonViewController::OnPresent);
    Subscribe();
    OnPresent();
}

ProfileButtonViewController::~ProfileButtonViewController() {
    OnDismiss();
}

menus::MenusScreen ProfileButtonViewController::ProfileScreen() {
    return DezivesNestConfig::Get().Enabled ? menus::MenusScreen::DezivesNest : menus::MenusScreen::ClanScreen;
}

void ProfileButtonViewController::Subscribe() {
    // Every activation of the button presents it again: it follows each event once.
    if (std::exchange(_isSubscribed, true)) return;
    if (_powerScoreService) _powerScoreService->TotalPowerScoreUpdated.Subscribe(this, [this] { UpdatePowerScore(); });
    profile::Profile& user = App::User();
    user.PatentChanged.Subscribe(this, &ProfileButtonViewController::UpdatePatent);
    user.PlayerNameChanged().Subscribe(this, &ProfileButtonViewController::UpdatePlayerName);
    user.XPLevelChanged.Subscribe(this, &ProfileButtonViewController::UpdateLevelLabel);
    user.XPChanged.Subscribe(this, &ProfileButtonViewController::UpdateLevelFill);
}

bool ProfileButtonViewController::IsButtonHidden() const {
    return !_viewProfileButtonView || !_viewProfileButtonView->GetSceneObject().ActiveInHierarchy();
}

void ProfileButtonViewController::OnPresent() {
    // The top bar's dismissal let go of the profile's events; a bar shown again follows them again, or its name, level
    // and patent would stand still until the next showing.
    Subscribe();
    profile::Profile& user = App::User();
    if (!IsButtonHidden()) _viewProfileButtonView->SetPatent(menus::PatentUtil::GetPatentTexture(user.Patent()));
    UpdatePlayerName();
    const int old = std::exchange(_levelCache, user.XPLevel());
    if (!IsButtonHidden()) _viewProfileButtonView->UpdateLevelLabel(user.XPLevel(), user.XPLevel() == old + 1);
    UpdateLevelFill(0, user.XP());
    CheckIfShouldShowPowerScore();
}

void ProfileButtonViewController::OnDismiss() {
    if (!std::exchange(_isSubscribed, false)) return;
    if (App::IsValid()) {
        profile::Profile& user = App::User();
        user.PatentChanged.Unsubscribe(this, &ProfileButtonViewController::UpdatePatent);
        user.PlayerNameChanged().Unsubscribe(this, &ProfileButtonViewController::UpdatePlayerName);
        user.XPLevelChanged.Unsubscribe(this, &ProfileButtonViewController::UpdateLevelLabel);
        user.XPChanged.Unsubscribe(this, &ProfileButtonViewController::UpdateLevelFill);
    }
    if (_powerScoreService) _powerScoreService->TotalPowerScoreUpdated.UnsubscribeAll(this);
}

void ProfileButtonViewController::OnClick() {
    if (!_screenViewPresenter) return;
    const auto current = _screenViewPresenter->GetCurrentScreenViewController();
    if (current && current->Type() == ProfileScreen()) {
        _screenViewPresenter->DismissCurrentScreenViewController();
    } else {
        _screenViewPresenter->PresentScreenViewController(ProfileScreen());
    }
}

void ProfileButtonViewController::UpdatePatent(pvp::Patent, pvp::Patent newPatent) {
    if (!IsButtonHidden()) _viewProfileButtonView->SetPatent(menus::PatentUtil::GetPatentTexture(newPatent));
}

void ProfileButtonViewController::UpdatePlayerName() {
    // The label reads the widget toolkit's square-bracket colour, bold and italic tags itself, so the name goes on as
    // it is stored, without turning them into angle-bracket tags first.
    if (!IsButtonHidden()) _viewProfileButtonView->UpdatePlayerName(App::User().PlayerName());
}

void ProfileButtonViewController::UpdateLevelLabel(int oldLevel, int newLevel, const economy::RewardInfo&) {
    _levelCache = newLevel;
    if (!IsButtonHidden()) _viewProfileButtonView->UpdateLevelLabel(newLevel, newLevel == oldLevel + 1);
}

void ProfileButtonViewController::UpdateLevelFill(int, int experience) {
    if (!IsButtonHidden()) _viewProfileButtonView->UpdateLevelFill(experience, App::User().XPToNextLevel());
}

void ProfileButtonViewController::CheckIfShouldShowPowerScore() {
    if (IsButtonHidden()) return;
    const Ref<gear::PowerScoreService>& scores = _powerScoreService;
    if (!gear::PowerScoreConfig::Get().enabled || !scores) {
        _viewProfileButtonView->HidePowerScore();
        return;
    }
    _viewProfileButtonView->SetupPowerScore(scores->GetTotalPowerScore());
}

void ProfileButtonViewController::UpdatePowerScore() {
    const Ref<gear::PowerScoreService>& scores = _powerScoreService;
    if (!IsButtonHidden() && scores) {
        const std::int64_t total = scores->GetTotalPowerScore();
        const bool rises = gear::PowerScoreConfig::Get().enabled && _viewProfileButtonView->ShowsPowerScore() &&
                           total > _viewProfileButtonView->ShownPowerScore();
        _viewProfileButtonView->UpdatePowerScore(total);
        // A rise counts up from what is shown, and setting the row up again would cut the count short. A fall is not
        // counted (the score's view shows no drop), so it is set at once below, or the row would keep the old total.
        if (rises) return;
    }
    CheckIfShouldShowPowerScore();
}

}  // namespace karvex::home
