#include "game/economy/dailyprize/progressive_daily_prize.h"

#include <cmath>

#include "base/guard.h"
#include "base/numbers.h"
#include "engine/scene/scene_object.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/dailyprize/progressive_daily_prize_views.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {

KARVEX_COMPONENT(ProgressiveDailyPrizePopup);

void ProgressiveDailyPrizePopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("dayOnePrizeContainer", _dayOnePrizeContainer);
    fields.Required("checkProgressContainer", _checkProgressContainer);
    fields.Required("collectPrizeButton", _collectPrizeButton);
    fields.Required("checkProgressButton", _checkProgressButton);
    fields.Required("iWillBeBackTomorrowButton", _iWillBeBackTomorrowButton);
    fields.Method("CollectIfApplicableAndDismiss", &ProgressiveDailyPrizePopup::CollectIfApplicableAndDismiss);
    fields.Method("ShowCheckProgressPanel", &ProgressiveDailyPrizePopup::ShowCheckProgressPanel);
}

float ProgressiveDailyPrizePopup::BaseAmount() {
    // A profile with no region or mission open yet has no mission reward to scale: the prize is then nothing.
    const Ref<campaign::RegionData> region = App::User().Regions().Top();
    if (!region) return 0;
    const Ref<campaign::LevelData> level = region->NormalLevels().Top();
    return level ? static_cast<float>(level->MissionReward().softCurrency) : 0;
}

void ProgressiveDailyPrizePopup::Setup(const SetupInfo& info) {
    const float base = BaseAmount();
    _lastPrizeToCollect = info.LastPrizeMultiplier * base;
    const float prize = info.PrizeMultiplier * base;
    _prizeToCollect = info.ShouldRedeem ? static_cast<std::int64_t>(RoundHalfEven(prize)) : 0;
    _nextPrizeIndex = info.NextPrizeIndex;
    _mostAdvancedPrizeIndex = info.MostAdvancedPrizeIndex;
    _daysOfControlGroup = info.DaysOfControlGroup;
    if (_daysOfControlGroup != 1 && _nextPrizeIndex != 0) {
        ShowCheckProgressPanel();
        return;
    }
    // The popup is reused from visit to visit: a progress panel that an earlier visit showed is put away.
    _checkProgressContainer->GetSceneObject().SetActive(false);
    _dayOnePrizeContainer->SetInfo(_daysOfControlGroup == 1, _lastPrizeToCollect, _daysOfControlGroup);
    _dayOnePrizeContainer->GetSceneObject().SetActive(true);
}

void ProgressiveDailyPrizePopup::ShowCheckProgressPanel() {
    _dayOnePrizeContainer->GetSceneObject().SetActive(false);
    _checkProgressContainer->SetInfo(_nextPrizeIndex, _mostAdvancedPrizeIndex, _daysOfControlGroup,
                                     _lastPrizeToCollect);
    _checkProgressContainer->GetSceneObject().SetActive(true);
}

void ProgressiveDailyPrizePopup::SetCollectRewardsPopupPlayer(CollectRewardsPopupPlayer* player) {
    _collectRewardsPopupPlayer = player;
}

void ProgressiveDailyPrizePopup::Collect() {
    const std::int64_t prize = std::exchange(_prizeToCollect, 0);
    if (prize <= 0) return;
    App::User().SetSoftCurrency(App::User().SoftCurrency() + prize);
    if (_collectRewardsPopupPlayer) _collectRewardsPopupPlayer->CollectSoftCurrency(prize).Play("");
}

void ProgressiveDailyPrizePopup::CollectIfApplicableAndDismiss() {
    Collect();
    Dismiss(false);
}

void ProgressiveDailyPrizePopup::OnEnable() {
    PopupView::OnEnable();
    _clockWatch = StartRoutine(DismissWhileTheClockIsNotTrusted());
}

void ProgressiveDailyPrizePopup::OnWillDismiss() {
    // The server counted this visit as the day's one grant, so a prize that only the buttons granted would be lost
    // to the back key or the clock: they grant it too.
    Collect();
    _clockWatch.Stop();
    PopupView::OnWillDismiss();
}

Routine ProgressiveDailyPrizePopup::DismissWhileTheClockIsNotTrusted() {
    while (true) {
        co_await NextFrame();
        if (!App::DateTime().Validated()) Dismiss(false);
    }
}

ProgressiveDailyPrizeViewController::ProgressiveDailyPrizeViewController(ui::PopupFactory& popupFactory)
    : _metagameHandler(App::MetagameCommunication()), _popupFactory(&popupFactory) {
    _ready.Subscribe(this, [this](home::IOnlineStartupPopup&) { Show(); });
}

ProgressiveDailyPrizeViewController::~ProgressiveDailyPrizeViewController() = default;

bool ProgressiveDailyPrizeViewController::PlayerHasFirstWeapon() {
    return App::User().FirstWeapon().LongAmount() > 0;
}

std::optional<economy::ProgressiveDailyPrizePopup::SetupInfo> ProgressiveDailyPrizeViewController::ToSetupInfo(
    const metagame::ProgressiveDailyPrizeHandler::GetConfigResponse& answer) {
    const std::vector<float>& multipliers = answer.progressiveDailyPrize.prizeProgressionMultiplier;
    const int days = static_cast<int>(multipliers.size());
    if (!answer.progressiveDailyPrize.enabled || days == 0) return std::nullopt;
    // An index past the server's own list of days (a slip of the server) names no prize, and shows nothing as one
    // below 0 does.
    if (answer.nextPrizeIndex < 0 || answer.nextPrizeIndex >= days) return std::nullopt;
    return economy::ProgressiveDailyPrizePopup::SetupInfo{answer.shouldRedeem,
                                                          days,
                                                          answer.nextPrizeIndex,
                                                          answer.mostAdvancedPrizeIndex,
                                                          multipliers[static_cast<std::size_t>(answer.nextPrizeIndex)],
                                                          multipliers.back()};
}

void ProgressiveDailyPrizeViewController::Fetch(bool) {
    if (!PlayerHasFirstWeapon()) return;
    _metagameHandler.GetOptions(Guard(this, &ProgressiveDailyPrizeViewController::OnAnswer), {});
}

void ProgressiveDailyPrizeViewController::OnAnswer(
    const metagame::ProgressiveDailyPrizeHandler::GetConfigResponse& answer) {
    const std::optional<economy::ProgressiveDailyPrizePopup::SetupInfo> info = ToSetupInfo(answer);
    // The factory goes with the menus scene; an answer that arrives after it has gone shows nothing.
    if (!info || !_popupFactory) return;
    // The factory's lazy reference to a popup by its template name ("ProgressiveDailyPrizePopup") creates it, or
    // reuses the one made before, when first read: it is this popup's get-or-create.
    _progressiveDailyPrizePopupView = _popupFactory->GetLazy<economy::ProgressiveDailyPrizePopup>();
    const Ref<economy::ProgressiveDailyPrizePopup> popup = _progressiveDailyPrizePopupView.Value();
    popup->Setup(*info);
    popup->SetCollectRewardsPopupPlayer(&CollectRewardsPopupPlayer::Of(*_popupFactory));
    _ready(*this);
}

/// The startup queue owns what it is handed, so it gets a popup of its own over the view rather than the controller.
std::unique_ptr<home::IPopup> ProgressiveDailyPrizeViewController::CreatePopup() {
    return std::make_unique<home::Popup>(_progressiveDailyPrizePopupView.Value());
}

void ProgressiveDailyPrizeViewController::Show() {
    if (const Ref<economy::ProgressiveDailyPrizePopup> popup = _progressiveDailyPrizePopupView.Value()) popup->Show();
}

bool ProgressiveDailyPrizeViewController::IsShowing() const {
    return _progressiveDailyPrizePopupView.Initialized() && _progressiveDailyPrizePopupView.Value() &&
           _progressiveDailyPrizePopupView.Value()->IsShowing();
}

ProgressiveDailyPrizeHubViewController::ProgressiveDailyPrizeHubViewController(ui::PopupFactory& popupFactory)
    : ProgressiveDailyPrizeViewController(popupFactory) {
    App::User().SelectedWeaponChanged.Subscribe(this, &ProgressiveDailyPrizeHubViewController::OnSelectedWeaponChanged);
}

// The hub screen keeps its controller for as long as it lives, so the controller's end is its dismissal.
ProgressiveDailyPrizeHubViewController::~ProgressiveDailyPrizeHubViewController() {
    Dismiss();
}

void ProgressiveDailyPrizeHubViewController::Dismiss() {
    // The hub may outlive the profile while the game restarts; there is nothing to unsubscribe from then.
    if (profile::Profile* user = app::Holdings::Find<profile::Profile>())
        user->SelectedWeaponChanged.UnsubscribeAll(this);
}

void ProgressiveDailyPrizeHubViewController::OnSelectedWeaponChanged(const Ref<weapons::WeaponData>& oldWeapon,
                                                                     const Ref<weapons::WeaponData>&) {
    if (!oldWeapon) Fetch(false);
}

}  // namespace karvex::economy
