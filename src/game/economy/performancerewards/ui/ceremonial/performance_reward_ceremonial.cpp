#include "game/economy/performancerewards/ui/ceremonial/performance_reward_ceremonial.h"

#include "base/strings.h"
#include "engine/animation/animator.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "framework/core/utils/text_utils.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/tween_groups.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/performancerewards/performance_reward_offer.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_ceremonial_animator.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_ceremonial_title_animator.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_offer_fake_popup.h"
#include "game/economy/performancerewards/ui/ceremonial/performance_reward_progress_bar_animator.h"
#include "game/graphics/effects/screen_fitting.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/metagame/ui/operation_blocked.h"

namespace karvex::economy {

KARVEX_COMPONENT(PerformanceRewardBossPresentation);
KARVEX_COMPONENT(PerformanceRewardCeremonial);

namespace {

std::vector<std::string> SplitKeepingEmpty(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

std::string PerformanceRewardBossPresentation::FirstDialogText(bool isTutorial, const std::string& cityName) {
    if (isTutorial) return localization::Localization::Format("PerformanceRewardBossHeadlineTutorial");
    const std::vector<std::string> parts =
        SplitKeepingEmpty(localization::Localization::Format("PerformanceRewardBossHeadlineSpecOps", cityName), '|');
    // The headline has four parts; the middle two are not shown. A shorter text is a fault of the language file: its
    // last part then stands as the content, so the dialog still shows rather than reading past the parts.
    const std::string& title = parts.front();
    const std::string& content = parts.size() > 3 ? parts[3] : parts.back();
    return title + "|" + content;
}

void PerformanceRewardBossPresentation::Play(Ref<menus::DialogPopup> dialogPopup,
                                             std::function<void()> presentationEnded, bool isTutorial) {
    _dialogPopup = std::move(dialogPopup);
    _presentationEnded = std::move(presentationEnded);
    _isTutorial = isTutorial;
    // A save that has completed no region the campaign still holds gives no city: the headline goes without one.
    const Ref<campaign::RegionData> region = PerformanceRewardsUtils::GetLastCompletedRegion();
    const std::string city = region ? core::KarvexUtils::Capitalize(region->Title()) : std::string();
    StartRoutine(ShowFirstDialogPopup(FirstDialogText(isTutorial, city)));
}

bool PerformanceRewardBossPresentation::FillDialogPopup(const std::string& text) {
    // The shared popup goes with its scene while the dialog waits for it; the presentation then ends at once rather
    // than waiting for a popup that will never come back.
    if (!_dialogPopup) return false;
    _dialogPopup->SetInfoFromText(text, true);
    _dialogPopup->Show();
    return true;
}

Routine PerformanceRewardBossPresentation::ShowFirstDialogPopup(std::string text) {
    // The popup is shared: another message may be using it.
    while (_dialogPopup && _dialogPopup->GetSceneObject().ActiveSelf()) co_await NextFrame();
    if (!FillDialogPopup(text)) co_return End();
    _dialogPopup->Dismissed.Subscribe(this, [this](ui::WindowView&) { OnFirstDialogDismissed(); });
}

Routine PerformanceRewardBossPresentation::ShowSecondDialogPopup(std::string text) {
    while (_dialogPopup && _dialogPopup->GetSceneObject().ActiveSelf()) co_await NextFrame();
    if (!FillDialogPopup(text)) co_return End();
    // The ceremony starts while this dialog is still closing.
    _dialogPopup->WillDismiss.Subscribe(this, [this](ui::WindowView&) { OnSecondDialogWillDismiss(); });
}

void PerformanceRewardBossPresentation::OnFirstDialogDismissed() {
    _dialogPopup->Dismissed.UnsubscribeAll(this);
    if (_isTutorial) return End();
    StartRoutine(ShowSecondDialogPopup(localization::Localization::Get("PerformanceRewardBossHeadlinePerformance")));
}

void PerformanceRewardBossPresentation::OnSecondDialogWillDismiss() {
    _dialogPopup->WillDismiss.UnsubscribeAll(this);
    End();
}

void PerformanceRewardBossPresentation::End() {
    if (const auto ended = std::exchange(_presentationEnded, {})) ended();
    Destroy(*this);
}

void PerformanceRewardCeremonial::Describe(Fields& fields) {
    PopupView::Describe(fields);
    // The objects hidden without a reward and the resizable content are left out of some layouts; the popup does
    // without them.
    fields.Required("progressBar", _progressBar);
    fields.Required("fakePopup", _fakePopup);
    fields.Required("gridAnim", _gridAnim);
    fields.Required("title", _title);
    fields("hideWhenNoReward", _hideWhenNoReward);
    fields("resizableContent", _resizableContent);
    fields.Required("blockMetagameOperationUi", _blockMetagameOperationUi);
}

void PerformanceRewardCeremonial::OnWillDismiss() {
    PopupView::OnWillDismiss();
    _isPlaying = false;
}

void PerformanceRewardCeremonial::StartCeremonial(std::function<void()> ceremonialEnded,
                                                  const PlayerPerformances& playerPerformances,
                                                  const std::string& cityName,
                                                  const Ref<PerformanceRewardSpecialCardSetupData>& specialCardSetup) {
    if (_isPlaying) return;
    _isPlaying = true;
    _blockMetagameOperationUi->GetSceneObject().SetActive(true);
    _performanceRewardCeremonialAnimator = GetComponent<PerformanceRewardCeremonialAnimator>();
    _performanceRewardCeremonialAnimator->CreatePerformanceCards(playerPerformances, _fakePopup, specialCardSetup);
    Show();
    _gridAnim->SetTrigger("OnStart");
    _progressBar->GetSceneObject().SetActive(true);
    _title->Show(cityName);
    const Ref<PerformanceRewardCeremonial> self(this);
    _performanceRewardCeremonialAnimator->ToggleBackgroundMusic(true);
    _performanceRewardCeremonialAnimator->StartRoutine(
        _performanceRewardCeremonialAnimator->PlayCardsCeremonialAnimationOrchestrator(
            [self] {
                if (self && self->_gridAnim) self->_gridAnim->SetTrigger("OnEffect");
            },
            // The title's congratulation is exactly its city line's tweens played forward: the popup plays them
            // through it, rather than through a second way in to the same tweens.
            [self] {
                if (self && self->_title) self->_title->ShowCongratulations();
            },
            [self, ceremonialEnded = std::move(ceremonialEnded)] {
                if (ceremonialEnded) ceremonialEnded();
                if (self && self->_performanceRewardCeremonialAnimator) {
                    self->_performanceRewardCeremonialAnimator->DismissPerformanceCards();
                }
            },
            _progressBar));
    if (!specialCardSetup) {
        for (const Ref<SceneObject>& hidden : _hideWhenNoReward) {
            if (hidden) hidden->SetActive(false);
        }
    }
    // Canvases draw straight to the screen, so no camera renders the popup's layer. The scale reads only the
    // reference camera's shape, and the main camera has the screen's.
    if (_resizableContent) _resizableContent->SetReferenceCamera(Camera::Main());
}

void PerformanceRewardCeremonial::StartTutorial(std::function<void()> ceremonialEnded) {
    Show();
    _gridAnim->SetTrigger("OnStart");
    _progressBar->GetSceneObject().SetActive(false);
    _blockMetagameOperationUi->GetSceneObject().SetActive(false);
    if (ceremonialEnded) StartRoutine(core::KarvexUtils::WaitAndExecuteAction(1, std::move(ceremonialEnded)));
}

void PerformanceRewardCeremonial::Dismiss(bool instant) {
    if (!IsActiveAndEnabled()) return;
    if (instant) return PopupView::Dismiss(true);
    if (_performanceRewardCeremonialAnimator) {
        _performanceRewardCeremonialAnimator->DismissPerformanceCards();
        _performanceRewardCeremonialAnimator->DismissMusic();
    }
    _gridAnim->SetTrigger("OnDismiss");
    if (_progressBar->IsActiveAndEnabled()) _progressBar->StartRoutine(_progressBar->DismissAnim(1));
    _title->Dismiss();
    StartRoutine(DismissAfter(1));
}

Routine PerformanceRewardCeremonial::DismissAfter(float seconds) {
    co_await Seconds(seconds);
    PopupView::Dismiss(false);
}

}  // namespace karvex::economy
