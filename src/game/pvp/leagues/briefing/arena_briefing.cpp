/*
 * Runs the waiting screen before an arena match. A hub translates the match's signals and the
 * static countdown into its own; the presenter subscribes to these, leaves out opponents already
 * listed and drives the view, which animates rows, countdown and an orbiting camera. The first
 * countdown update starts a count that the view then runs by itself, and the mission's start puts
 * the camera back and switches the view off. The composer builds the hub and the texture provider
 * before the presenter, which keeps references to them, and disposes of the presenter first, since
 * it still has to unsubscribe from the hub.
 */
#include "game/pvp/leagues/briefing/arena_briefing.h"

#include <cmath>

#include "base/guard.h"
#include "base/strings.h"
#include "engine/render/camera.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/sdk/reporting.h"
#include "engine/sdk/sdk.h"
#include "engine/text/markup.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_tweens.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/windows/window_factory.h"
#include "game/clans/flag_picture.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/arena/arena_player.h"
#include "game/pvp/leagues/audio/pvp_audio.h"
#include "game/pvp/leagues/ui/arena_status_tab.h"
#include "game/shooting/camera/camera_movement.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(ArenaBriefingOpponentListItemView);
KARVEX_COMPONENT(ArenaBriefingCountdownView);
KARVEX_COMPONENT(ArenaBriefingCameraAnimator);
KARVEX_COMPONENT(ArenaBriefingView);
KARVEX_COMPONENT(ArenaBriefingContainerCanvas);

namespace {

/// A step of the flow to a match, left with the crash reporter as it stands: its text begins "[PVP Flow] ".
void Breadcrumb(std::string_view step) {
    sdk::Get<sdk::CrashReporter>().AddBreadcrumb(step);
}

/// Moves a rectangle's anchored position from where it is.
Tween MoveY(const Tracked* owner, RectTransform& rect, float to, float seconds) {
    // Both callbacks hold the rectangle by reference, so it has to outlive the tween. The x is
    // read again at each step, so a change made to it meanwhile is kept.
    return tween::To(
        owner, [&rect] { return rect.AnchoredPosition().y; },
        [&rect](float y) { rect.SetAnchoredPosition({rect.AnchoredPosition().x, y}); }, to, seconds);
}

// Blends the whole color, not just its alpha: on the way to Transparent, which is black, a text
// also darkens.
Tween FadeColor(const Tracked* owner, Label& label, Color to, float seconds) {
    return tween::To(
        owner, [&label] { return label.GetColor(); }, [&label](Color color) { label.SetColor(color); }, to, seconds);
}

constexpr Color Transparent{0, 0, 0, 0};

/// "Starts in": the text without its number, which the countdown shows apart.
std::string CountdownCaption() {
    return Trim(Localization::Format("StartsIn", ""));
}

}  // namespace

// ---- ArenaBriefingEventHub

ArenaBriefingEventHub::ArenaBriefingEventHub(const Ref<ArenaLevelController>& match) : _match(match) {
    ArenaIngameController::OnCountdownUpdate().Subscribe(this, &ArenaBriefingEventHub::TriggerCountdownUpdate);
    // A briefing opened with no arena match running hears only the countdown, which is static.
    if (!_match) return;
    _match->OnMissionStart.Subscribe(this, &ArenaBriefingEventHub::TriggerMissionStarted);
    _match->OpponentsInfosChanged.Subscribe(this, &ArenaBriefingEventHub::TriggerOpponentsInfoChanged);
    _match->OnConnectionError.Subscribe(this, &ArenaBriefingEventHub::TriggerConnectionError);
}

ArenaBriefingEventHub::~ArenaBriefingEventHub() {
    Dispose();
}

// The breadcrumb is left even when nobody listens, so the trail shows that the match did start.
void ArenaBriefingEventHub::TriggerMissionStarted() {
    Breadcrumb("[PVP Flow] ArenaBriefingEventHub TriggerMissionStarted");
    if (MissionStarted.HasSubscribers()) MissionStarted();
}

// Pairs the time left with the moment it was taken, so that a receiver could work out how old it
// is. The presenter reads the duration alone.
void ArenaBriefingEventHub::TriggerCountdownUpdate(TimeSpan left) {
    if (!CountdownUpdated.HasSubscribers()) return;
    CountdownUpdated(CountdownInfo{static_cast<float>(left.TotalSeconds()), Time::Now()});
}

void ArenaBriefingEventHub::TriggerOpponentsInfoChanged(const std::vector<ArenaPlayerInfo>& arenaPlayersInfo) {
    // Without listeners the list is not even converted. Otherwise the whole list goes out each
    // time; picking out the new players is left to the presenter.
    if (!OpponentsInfoChanged.HasSubscribers()) return;
    OpponentInfos infos;
    for (const ArenaPlayerInfo& player : arenaPlayersInfo)
        infos.Infos.push_back(
            {player.PublicId, player.Name, clans::GameCountries::GetFlagByCountryCode(player.Flag), player.Patent});
    infos.Count = static_cast<int>(infos.Infos.size());
    OpponentsInfoChanged(infos);
}

// The close callback is only passed along here; the presenter runs it once its dialog is
// dismissed.
void ArenaBriefingEventHub::TriggerConnectionError(const pvp::ConnectionErrorInfo& errorInfo) {
    if (ConnectionError.HasSubscribers()) ConnectionError({errorInfo.ContentKey, errorInfo.OnClose});
}

// The emptied handle makes a second call skip the match. The countdown is static and outlives the
// hub, so it is left in either case.
void ArenaBriefingEventHub::Dispose() {
    if (_match) {
        _match->OnMissionStart.UnsubscribeAll(this);
        _match->OpponentsInfosChanged.UnsubscribeAll(this);
        _match->OnConnectionError.UnsubscribeAll(this);
    }
    _match = nullptr;
    ArenaIngameController::OnCountdownUpdate().UnsubscribeAll(this);
}

// ---- ArenaBriefingOpponentListItemView

void ArenaBriefingOpponentListItemView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("canvasGroup", _canvasGroup);
    fields.Required("playerName", _playerName);
    fields.Required("patentIcon", _patentIcon);
    fields.Required("countryIcon", _countryIcon);
}

void ArenaBriefingOpponentListItemView::SetData(const ViewInfo& viewInfo) {
    // A row stays invisible until FadeIn, so filling it shows nothing early.
    _canvasGroup->SetAlpha(0);
    // A name is another player's writing: like every such text it is shown as written, its tags included, so that no
    // player can restyle or hide what the others read.
    _playerName->SetText(EscapeMarkup(localization::NameForDisplay(viewInfo.PlayerName)));
    _patentIcon->SetTexture(viewInfo.Patent);
    // Both levels are tested: there may be no flag at all, or one whose sprite is empty. Either
    // way the icon is switched off, so the template's own picture does not show.
    const bool hasFlag = viewInfo.CountryFlag && static_cast<bool>(*viewInfo.CountryFlag);
    _countryIcon->GetSceneObject().SetActive(hasFlag);
    if (hasFlag) _countryIcon->SetSprite(*viewInfo.CountryFlag);
}

// A fade still running is ended first, or two tweens would write the same alpha. During the delay
// the row keeps the alpha it has.
void ArenaBriefingOpponentListItemView::FadeIn(float duration, float delay) {
    _fade.Kill();
    _fade = tween::FadeTo(this, _canvasGroup, 1, duration);
    _fade.SetDelay(delay);
}

float ArenaBriefingOpponentListItemView::Alpha() const {
    return _canvasGroup->Alpha();
}

// ---- ArenaBriefingCountdownView

void ArenaBriefingCountdownView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("rect", _rect);
    fields.Required("label", _label);
    fields.Required("secondsLabel", _secondsLabel);
    fields.Required("fadeController", _fadeController);
}

void ArenaBriefingCountdownView::SetText(const std::string& text) {
    _label->SetText(text);
}

// `_visible` tells what was last asked for, not what is on screen: it changes at once, while the
// fade is still under way.
void ArenaBriefingCountdownView::ToggleVisibility(bool isVisible, bool isImmediate) {
    _visible = isVisible;
    // Needed in the immediate case too, since a running fade would overwrite the alpha set below.
    _fade.Kill();
    if (isImmediate) {
        _fadeController->SetAlpha(isVisible ? 1 : 0);
        return;
    }
    _fade = tween::FadeTo(this, _fadeController, isVisible ? 1 : 0, FadeSeconds);
}

// The current height is taken as the resting place; the view is then offset by MoveRange and
// slides back over one second. Call it only while the view is at rest, for in the middle of a
// slide the height read would be a passing one. ArenaBriefingView::ShowCountdown sees to this by
// starting the countdown once.
void ArenaBriefingCountdownView::DoFadeInAnimation(int seconds) {
    ToggleVisibility(true, false);
    StartCountdownFX(seconds);
    const float y = _rect->AnchoredPosition().y;
    _rect->SetAnchoredPosition({_rect->AnchoredPosition().x, y + MoveRange});
    _drop.Kill();
    _drop = MoveY(this, *_rect, y, 1);
}

// An earlier count is stopped first, because two routines would write their numbers into the same
// label.
void ArenaBriefingCountdownView::StartCountdownFX(int seconds) {
    _countdown.Stop();
    _countdown = StartRoutine(CountdownFX(seconds));
}

Routine ArenaBriefingCountdownView::CountdownFX(int duration) {
    RectTransform& number = *_secondsLabel->GetSceneObject().GetComponent<RectTransform>();
    // Height and color are read once, before the loop: each number leaves the label transparent
    // and shifted, so reading them later would lose the resting values.
    const float y = number.AnchoredPosition().y;
    const Color color = _secondsLabel->GetColor();
    Label& label = *_secondsLabel;
    // A duration of 3 shows 3, 2 and 1, a second each. Zero or less shows no number.
    for (int n = duration; n >= 1; --n) {
        label.SetText(localization::Number(n));
        label.SetColor(Transparent);
        number.SetAnchoredPosition({number.AnchoredPosition().x, y + MoveRange});
        _number.Kill();
        _number = Sequence(this);
        _number.Join(FadeColor(this, label, color, MoveSeconds));
        _number.Join(MoveY(this, number, y, FadeSeconds).SetEase(Ease::InQuad));
        // The leaving half is placed at HoldSeconds from the sequence's start and not after the
        // arriving half, so the two overlap if arriving takes longer than the hold.
        _number.Insert(HoldSeconds, FadeColor(this, label, Transparent, FadeSeconds));
        _number.Insert(HoldSeconds, MoveY(this, number, y - MoveRange, MoveSeconds).SetEase(Ease::OutSine));
        // The pace comes from this wait and not from the sequence's length; what is unfinished
        // after a second is cut by the next number's Kill.
        co_await Seconds(1);
    }
    co_await NextFrame();
}

// ---- ArenaBriefingCameraAnimator

void ArenaBriefingCameraAnimator::Describe(Fields& fields) {
    Component::Describe(fields);
    // These fields are optional, unlike the views' required ones: the camera is usually handed
    // over by StartCameraAnimation.
    fields("mainCameraTransform", _mainCameraTransform);
    fields("doCameraAnimation", _doCameraAnimation);
    fields("animationSpeed", _animationSpeed);
}

// Aiming is switched off for the whole game while the camera turns, so each start needs a
// StopCameraAnimation to give it back.
void ArenaBriefingCameraAnimator::StartCameraAnimation(Transform& mainCameraTransform) {
    _mainCameraTransform = &mainCameraTransform;
    shooting::CameraMovement::SetDeactivateAim(true);
    _doCameraAnimation = true;
}

void ArenaBriefingCameraAnimator::OnUpdate() {
    // Turns from its start on, while the camera it was given lasts.
    if (!_doCameraAnimation || !_mainCameraTransform) return;
    // Circles the world's origin. The frame's time scales the step, so the speed does not depend
    // on the frame rate: at speed 10, a frame of 0.02 s turns by 0.2.
    _mainCameraTransform->RotateAround(Vector3::Zero, Vector3::Up, _animationSpeed * Time::DeltaTime());
}

// Puts the camera at its parent's origin, unrotated, rather than where it was at the start, so the
// camera's resting place has to be that origin. Aiming comes back even when the camera is already
// gone.
void ArenaBriefingCameraAnimator::StopCameraAnimation() {
    Breadcrumb("[PVP Flow] ArenaBriefingPresenter StopCameraAnimation");
    if (_mainCameraTransform) {
        _mainCameraTransform->SetLocalPosition(Vector3::Zero);
        _mainCameraTransform->SetLocalRotation(Quaternion::Identity);
    }
    _mainCameraTransform = nullptr;
    _doCameraAnimation = false;
    shooting::CameraMovement::SetDeactivateAim(false);
}

// ---- ArenaBriefingView

void ArenaBriefingView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("opponentListContainer", _opponentListContainer);
    fields.Required("hitListTitleCanvasGroup", _hitListTitleCanvasGroup);
    fields.Required("hitListTitleLabel", _hitListTitleLabel);
    fields.Required("startInfoText", _startInfoText);
    fields.Required("briefingCountdown", _briefingCountdown);
    fields.Required("opponentListItemTemplate", _opponentListItemTemplate);
    fields.Required("cameraAnimator", _cameraAnimator);
}

void ArenaBriefingView::OnCreate() {
    ComponentView::OnCreate();
    _opponentViews.clear();
    // Made before any row or countdown is shown, since AnimateOpponentList and ShowCountdown use
    // it unchecked.
    _briefingAudio = std::make_unique<PvpAudioArenaBriefingController>(GetTransform(), "arenaBriefingAudioContainer");
    // Immediate, so the countdown is not seen fading out as the screen opens.
    _briefingCountdown->ToggleVisibility(false, true);
    _hitListTitleCanvasGroup->SetAlpha(0);
}

void ArenaBriefingView::Localize(const LocalizationInfo& info) {
    _startInfoText->SetText(ToUpper(info.LoadingText));
    _briefingCountdown->SetText(ToUpper(info.CountdownText));
    _hitListTitleLabel->SetText(ToUpper(info.HitListText));
}

void ArenaBriefingView::StartCameraAnimation(Camera& mainCamera) {
    _cameraAnimator->StartCameraAnimation(mainCamera.GetTransform());
}

void ArenaBriefingView::StopCameraAnimation() {
    _cameraAnimator->StopCameraAnimation();
}

void ArenaBriefingView::AddOpponentsToList(
    const std::vector<IArenaBriefingOpponentListItemView::ViewInfo>& opponentInfos) {
    for (const IArenaBriefingOpponentListItemView::ViewInfo& info : opponentInfos) {
        // Each row is a copy of the template, switched on explicitly so that the template itself
        // can stay off in the scene.
        const Ref<ArenaBriefingOpponentListItemView> item =
            Instantiate(_opponentListItemTemplate, *_opponentListContainer);
        item->GetSceneObject().SetActive(true);
        item->SetData(info);
        _opponentViews.push_back(item);
    }
}

// Title and first row share a delay of one step, and the third row waits three. Both also ask for
// the same sound at that moment, which the audio system's rate limit lets through once. With no
// rows the title still appears, with its sound.
void ArenaBriefingView::AnimateOpponentList() {
    _titleFade.Kill();
    _titleFade = tween::FadeTo(this, _hitListTitleCanvasGroup, 1, ListFadeSeconds);
    _titleFade.SetDelay(ListStepSeconds);
    _briefingAudio->PlayPlayerInfoEnterFX(ListStepSeconds);
    for (std::size_t index = 0; index < _opponentViews.size(); ++index) {
        const float delay = static_cast<float>(index + 1) * ListStepSeconds;
        _opponentViews[index]->FadeIn(ListFadeSeconds, delay);
        _briefingAudio->PlayPlayerInfoEnterFX(delay);
    }
}

// Only the first call counts. Later updates do not correct the count, which runs on its own timer
// from then on.
void ArenaBriefingView::ShowCountdown(float duration) {
    if (_isCountDownActive) return;
    _isCountDownActive = true;
    // Halves go to the even number.
    const int seconds = static_cast<int>(std::nearbyint(duration));
    _briefingCountdown->DoFadeInAnimation(seconds);
    _startInfoFade.Kill();
    // The fade takes 0.6 s and the slide 0.75 s, so the text is gone before it stops moving.
    _startInfoFade = FadeColor(this, *_startInfoText, Transparent, 0.6F);
    RectTransform& rect = *_startInfoText->GetSceneObject().GetComponent<RectTransform>();
    _startInfoDrop.Kill();
    _startInfoDrop = MoveY(this, rect, rect.AnchoredPosition().y - 50, 0.75F);
    _briefingAudio->PlayLabelChangeFX();
}

// ---- ArenaBriefingContainerCanvas

void ArenaBriefingContainerCanvas::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("arenaBriefingView", _arenaBriefingView);
}

// ---- ArenaBriefingPresenter

ArenaBriefingPresenter::ArenaBriefingPresenter(IArenaBriefingView& view, ArenaBriefingEventHub& eventHub,
                                               menus::DialogPopup& popup,
                                               const IPatentTextureProvider& patentTextureProvider)
    : _view(view),
      _viewLife(dynamic_cast<Tracked*>(&view)),
      _eventHub(eventHub),
      _popup(&popup),
      _patentTextureProvider(patentTextureProvider) {
    Breadcrumb("[PVP Flow] ArenaBriefingPresenter");
    _view.Localize({Localization::Get("ArenaMMWaitingLevelLoad"), CountdownCaption(), Localization::Get("ArenaBrief")});
    // The presenter holds the hub by reference and subscribes under its own address, so the hub
    // has to outlive it and Dispose has to undo all four.
    _eventHub.MissionStarted.Subscribe(this, &ArenaBriefingPresenter::OnMissionStart);
    _eventHub.CountdownUpdated.Subscribe(this, &ArenaBriefingPresenter::OnCountdownUpdate);
    _eventHub.OpponentsInfoChanged.Subscribe(this, &ArenaBriefingPresenter::OnOpponentsInfoChange);
    _eventHub.ConnectionError.Subscribe(this, &ArenaBriefingPresenter::OnConnectionError);
    // Looked up once; if another camera becomes the main one later, the briefing still turns this
    // one.
    _mainCamera = Camera::Main();
    StartCameraAnimation();
}

ArenaBriefingPresenter::~ArenaBriefingPresenter() {
    Dispose();
}

// Unsubscribing comes first and always happens. The view is held as a plain reference, which
// cannot tell whether the view still exists, so the tracked handle beside it is asked before the
// view is touched.
void ArenaBriefingPresenter::Dispose() {
    _eventHub.MissionStarted.UnsubscribeAll(this);
    _eventHub.CountdownUpdated.UnsubscribeAll(this);
    _eventHub.OpponentsInfoChanged.UnsubscribeAll(this);
    _eventHub.ConnectionError.UnsubscribeAll(this);
    // The match shows its HUD, which ends the briefing, before it tells that it has started: a camera still turning
    // goes back to its place and aiming comes back.
    if (!_viewLife) return;
    // Without the check for a turning camera, a disposal after the mission's start would move the
    // camera and switch aiming on a second time, in the middle of the match.
    if (auto* view = dynamic_cast<ArenaBriefingView*>(&_view); view && view->IsCameraAnimating()) StopCameraAnimation();
}

void ArenaBriefingPresenter::StartCameraAnimation() {
    Breadcrumb("[PVP Flow] ArenaBriefingPresenter StartCameraAnimation");
    // A scene without a main camera (the briefing opened on its own) has nothing to orbit.
    if (_mainCamera) _view.StartCameraAnimation(*_mainCamera);
}

void ArenaBriefingPresenter::StopCameraAnimation() {
    _view.StopCameraAnimation();
}

void ArenaBriefingPresenter::ShowOpponentList() {
    Breadcrumb("[PVP Flow] ArenaBriefingPresenter ShowOpponentList");
    if (std::exchange(_isOpponentListPresented, true)) return;
    _view.AnimateOpponentList();
}

// The camera is put back before the view goes off, so that the match starts with the camera in
// place and aiming on. A later Dispose then finds nothing turning.
void ArenaBriefingPresenter::OnMissionStart() {
    Breadcrumb("[PVP Flow] ArenaBriefingPresenter OnMissionStart");
    StopCameraAnimation();
    // The view behind the interface is a component; one that is not has no object to switch off.
    core::SetActive(Ref<SceneElement>(dynamic_cast<ArenaBriefingView*>(&_view)), false);
}

// Passes every update on; the view ignores all but the first.
void ArenaBriefingPresenter::OnCountdownUpdate(const CountdownInfo& info) {
    _view.ShowCountdown(info.Duration);
}

// Each update may repeat players already shown. After a list of A and B, a list of A, B and C
// hands only C to the view. Ids are never removed, so a player who leaves keeps the row, and
// changed details of a known player are not taken over.
void ArenaBriefingPresenter::OnOpponentsInfoChange(const OpponentInfos& infos) {
    Breadcrumb("[PVP Flow] ArenaBriefingPresenter OnOpponentsInfoChange");
    std::vector<IArenaBriefingOpponentListItemView::ViewInfo> added;
    for (const OpponentInfo& info : infos.Infos) {
        if (std::find(_opponentIds.begin(), _opponentIds.end(), info.Id) != _opponentIds.end()) continue;
        IArenaBriefingOpponentListItemView::ViewInfo viewInfo;
        // Taken as the player wrote it, tags and all: the line shows another player's name as written (see the
        // entry's SetData), and tags first rewritten into the canvas's own would then show in their rewritten form,
        // a name that nobody wrote.
        viewInfo.PlayerName = info.Name;
        viewInfo.Patent = _patentTextureProvider.GetPatentTexture(static_cast<Patent>(info.Patent));
        // Without a sprite for the flag the field stays empty, and the row hides its icon.
        if (const std::optional<Sprite> flag = clans::FlagSprite(info.Flag)) viewInfo.CountryFlag = *flag;
        added.push_back(viewInfo);
        // Recorded inside the loop, so an id that comes twice in one list is also added once.
        _opponentIds.push_back(info.Id);
    }
    _view.AddOpponentsToList(added);
    ShowOpponentList();
}

void ArenaBriefingPresenter::OnConnectionError(const ArenaBriefingEventHub::ConnectionErrorInfo& info) {
    Breadcrumb("[PVP Flow] ArenaBriefingPresenter OnConnectionError");
    // The dialog goes with the menus' popups; a match closed from under the briefing has none left to show.
    if (!_popup) return;
    menus::DialogPopup& popup = *_popup;
    popup.SetInfo(Localization::Get("ErrorConnectionTitle"), Localization::Get(info.ContentKey));
    // The close callback is copied into the handler, because `info` belongs to the signal's call
    // and is gone by the time the player dismisses the dialog.
    popup.WillDismiss.Subscribe(this, [this, onClose = info.OnClose](ui::WindowView&) {
        // The popup is a preloaded one that can be shown again, so the handler leaves it at the
        // first dismissal; otherwise a later, unrelated dismissal would run this callback too.
        _popup->WillDismiss.UnsubscribeAll(this);
        if (onClose) onClose();
    });
    popup.Show();
}

// ---- ArenaBriefingComposer

ArenaBriefingComposer::ArenaBriefingComposer(const CompositionInfo& info) {
    // Both factories are used unchecked and have to be set in `info`.
    _canvas = info.WindowFactory->Get<ArenaBriefingContainerCanvas>();
    const Ref<menus::DialogPopup> popup = info.PopupFactory->GetPreloaded<menus::DialogPopup>();
    // The arena instance may be empty; the hub then hears the countdown alone.
    _arenaBriefingEventHub = std::make_unique<ArenaBriefingEventHub>(ArenaLevelController::ArenaInstance());
    _patentTextureProvider = std::make_unique<PatentTextureProvider>();
    _briefingPresenter = std::make_unique<ArenaBriefingPresenter>(_canvas->ArenaBriefingView(), *_arenaBriefingEventHub,
                                                                  *popup, *_patentTextureProvider);
}

ArenaBriefingComposer::~ArenaBriefingComposer() {
    OnDisposeFeature();
}

// The presenter goes first, while the view's camera and the hub's signals can still be reached.
// The destructor runs this again after an earlier disposal, which both objects allow, as they are
// disposed of here but not destroyed.
void ArenaBriefingComposer::OnDisposeFeature() {
    Breadcrumb("[PVP Flow] ArenaBriefingPresenter Dispose");
    _briefingPresenter->Dispose();
    _arenaBriefingEventHub->Dispose();
}

}  // namespace karvex::pvp
