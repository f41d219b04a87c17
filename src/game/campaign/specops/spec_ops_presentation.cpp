#include "game/campaign/specops/spec_ops_presentation.h"

#include <utility>

#include "base/strings.h"
#include "engine/input/input.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/campaign/model/level_kinds.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/specops/spec_ops_card.h"
#include "game/campaign/specops/spec_ops_card_list.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/profile/profile.h"

namespace karvex::campaign {
namespace {

constexpr int LastSpecOp = 4;

// Factors on the row's top speed.
constexpr float SurveySpeed = 0.4F;
constexpr float ApproachSpeed = 0.7F;
constexpr float StepSpeed = 1;
constexpr float RecapSpeed = 2;
constexpr float ReturnSpeed = 5;

/// Shows a completed mission as it looked before, so that it can be crossed out.
void Revive(SpecOpsCard& card) {
    card.SetHightlightWidth(true);
    card.SetHightlight(true);
    card.SetGrayed(false);
}

}  // namespace

KARVEX_COMPONENT(SpecOpsPresentation);

void SpecOpsPresentation::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_cardList", _cardList);
    fields.Required("_bottonbar", _bottonbar);
    fields("_showBarDelay", _showBarDelay);
    fields.Required("_currentCityTitle", _currentCityTitle);
    fields.Required("_fade", _fade);
    fields.Required("_content", _content);
    fields("_tweensDismiss", _tweensDismiss);
    fields.Method("OnContinue", &SpecOpsPresentation::OnContinue);
}

void SpecOpsPresentation::ShowStart(SpecialLevelData& level) {
    // The mission loads once the player continues: the menus' bar goes for good.
    if (const Ref<home::TopBarView> topBar = FindObjectOfType<home::TopBarView>()) topBar->HideTopBar(1);
    _specialLevel = &level;
    _running = true;
    _cityToSelect = level.Region()->Number();
    _specOpsToSelect = level.Number();
    Show();
    _fade->GetSceneObject().SetActive(true);
    _content->SetActive(false);
    if (_specOpsToSelect > 0) {
        StartMission();
    } else if (_cityToSelect == 0 && level.NumberOfStarts() == 0) {
        Intro();
    } else {
        StartFirstMission();
    }
}

void SpecOpsPresentation::ShowFinish(SpecialLevelData& level) {
    // A finish continues with no level: the one stored by an earlier start in these menus is not to be played again.
    _specialLevel = nullptr;
    Show();
    _running = true;
    _cityToSelect = level.Region()->Number();
    _specOpsToSelect = level.Number();
    _content->SetActive(false);
    _fade->GetSceneObject().SetActive(true);
    if (_specOpsToSelect == LastSpecOp) {
        FinishLastMission();
    } else {
        FinishMission();
    }
}

void SpecOpsPresentation::StartFirstMission() {
    Run(StartFirstMissionProcedure());
}

Routine SpecOpsPresentation::StartFirstMissionProcedure() {
    // In the first city the row stays where it was built and scrolls from there.
    co_await StartMissionProcedure(_cityToSelect > 0 ? std::optional(LastSpecOp) : std::nullopt);
}

void SpecOpsPresentation::OnContinue() {
    // Once only: a second press of the bar, or a second Escape, would start the mission a second time.
    if (!std::exchange(_running, false)) return;
    for (const Ref<Tweener>& tweener : _tweensDismiss) tweener->PlayReverse();
    Continue(_specialLevel);
}

void SpecOpsPresentation::Dismiss(bool /*instant*/) {
    if (_bottonbar->ActiveInHierarchy()) OnContinue();
}

void SpecOpsPresentation::OnEnable() {
    PopupView::OnEnable();
    _currentCityTitle->SetText(
        ToUpper(App::User().Regions().Top()->Title(), localization::Localization::CurrentCulture()));
    _bottonbar->SetActive(false);
    _fade->GetSceneObject().SetActive(true);
    _control = menus::MenusUiControl::Find();
    if (_control) _control->CanGoBackOverride = [] { return false; };
}

void SpecOpsPresentation::OnDisable() {
    // A staging that goes without a continue (the menus unloading under it) must not leave the menus' tutorials
    // waiting on it.
    _running = false;
    if (_control) _control->CanGoBackOverride = nullptr;
    PopupView::OnDisable();
}

void SpecOpsPresentation::OnUpdate() {
    // The popup's own Escape, which continues once the bottom bar is up. The menus' shell answers the key before any
    // popup hears it, and with the guard that this popup sets while it shows, it holds every popup, this one as well.
    if (Input::KeyUp(Key::Escape)) TryForceDismiss();
    if (Input::KeyDown(Key::A)) FinishMission();
    if (Input::KeyDown(Key::S)) StartMission();
    if (Input::KeyDown(Key::D)) FinishLastMission();
    if (Input::KeyDown(Key::F)) Intro();
}

void SpecOpsPresentation::Run(Routine sequence) {
    _running = true;
    _sequence.Stop();
    _sequence = StartRoutine(std::move(sequence));
}

// A continue before, in these menus, played the bar out: it comes back in.
void SpecOpsPresentation::ShowBottomBar() {
    _bottonbar->SetActive(true);
    for (const Ref<Tweener>& tweener : _tweensDismiss) tweener->PlayForward();
}

Routine SpecOpsPresentation::IntroProcedure() {
    co_await Begin({_cityToSelect});
    if (_cityToSelect > 0) {
        _cardList->SetPosition(_cityToSelect - 1, 2);
    }
    co_await FadeIn();
    co_await SurveyCity(_cityToSelect);
    co_await ScrollTo(_cityToSelect, 0);
    co_await Brief();
}

Routine SpecOpsPresentation::StartMissionProcedure(std::optional<int> firstCardSeen) {
    co_await Begin({_cityToSelect});
    if (firstCardSeen) _cardList->SetPosition(_cityToSelect, *firstCardSeen);
    _cardList->SetMoveSpeedMultiplier(ApproachSpeed);
    co_await FadeIn();
    co_await Seconds(1);
    co_await ScrollTo(_cityToSelect, _specOpsToSelect);
    co_await Brief();
}

Routine SpecOpsPresentation::FinishMissionProcedure() {
    co_await Begin({_cityToSelect});
    const Ref<SpecOpsCard> finished = &_cardList->SetPosition(_cityToSelect, _specOpsToSelect);
    Revive(*finished);
    _cardList->SetMoveSpeedMultiplier(StepSpeed);
    co_await FadeIn();
    co_await CrossOut(finished);

    co_await PointOutNext(&_cardList->MoveTo(_cityToSelect, _specOpsToSelect + 1));
    co_await CloseOnContinue();
}

Routine SpecOpsPresentation::FinishLastMissionProcedure() {
    const int nextCity = _cityToSelect + 1;
    co_await Begin({_cityToSelect, nextCity});
    _cardList->SetPosition(_cityToSelect, 0);
    co_await FadeIn();
    co_await Seconds(1);

    _cardList->SetMoveSpeedMultiplier(RecapSpeed);
    const Ref<SpecOpsCard> finished = &_cardList->MoveTo(_cityToSelect, _specOpsToSelect);
    Revive(*finished);
    while (_cardList->IsMoving()) co_await NextFrame();
    co_await CrossOut(finished);

    if (nextCity < App::User().Regions().Count() - 1) {
        co_await SurveyCity(nextCity);
        co_await PointOutNext(&_cardList->MoveTo(nextCity, 0));
    }
    co_await CloseOnContinue();
}

Routine SpecOpsPresentation::Begin(std::vector<int> cities) {
    // A sequence started again by its key while the bar shows must not offer the continue before it has run.
    _bottonbar->SetActive(false);
    co_await FadeOut();
    // Appearing builds the row afresh.
    _content->SetActive(false);
    _content->SetActive(true);
    _cardList->FilterCity(cities);
    co_await EndOfFrame();
    co_await EndOfFrame();
}

Routine SpecOpsPresentation::ScrollTo(int city, int card) {
    _cardList->MoveTo(city, card);
    while (_cardList->IsMoving()) co_await NextFrame();
}

// Sweeps the city's cards slowly, then turns back fast towards its first mission.
Routine SpecOpsPresentation::SurveyCity(int city) {
    _cardList->SetMoveSpeedMultiplier(SurveySpeed);
    co_await ScrollTo(city, LastSpecOp - 1);
    co_await Seconds(1);
    _cardList->SetMoveSpeedMultiplier(ReturnSpeed);
    _specOpsToSelect = 0;
}

Routine SpecOpsPresentation::Brief() {
    _cardList->FadeOtherCards(_cityToSelect, _specOpsToSelect);
    co_await Seconds(0.5F);
    SpecOpsCard& card = _cardList->GetCard(_cityToSelect, _specOpsToSelect);
    card.SetHightlight(true);
    card.ShowText();
    co_await Seconds(_showBarDelay);
    ShowBottomBar();
}

Routine SpecOpsPresentation::CrossOut(Ref<SpecOpsCard> card) {
    co_await Seconds(1);
    card->Finish();
    co_await Seconds(1);
    card->SetHightlight(false);
}

Routine SpecOpsPresentation::PointOutNext(Ref<SpecOpsCard> card) {
    card->SetHightlightWidth(true);
    while (_cardList->IsMoving()) co_await NextFrame();
    card->SetHightlight(true);
    co_await Seconds(0.5F);
    card->ShowNextMission();
}

Routine SpecOpsPresentation::CloseOnContinue() {
    ShowBottomBar();
    while (_running) co_await NextFrame();
    co_await FadeOut();
    _cardList->Finished();
    _content->SetActive(false);
    co_await FadeIn();
    PopupView::Dismiss(true);
}

Routine SpecOpsPresentation::FadeOut() {
    _fade->GetSceneObject().SetActive(true);
    _fade->ResetToEnd();
    _fade->PlayReverse();
    while (_fade->Enabled()) co_await NextFrame();
}

Routine SpecOpsPresentation::FadeIn() {
    _fade->Replay();
    while (_fade->Enabled()) co_await NextFrame();
    _fade->GetSceneObject().SetActive(false);
}

}  // namespace karvex::campaign
