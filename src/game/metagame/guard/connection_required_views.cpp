/*
 * Runs the three views of the connection guard: the error popup, the info strip and the animated
 * lost-connection bars. The popup takes ready-made texts, mutes the game when enabled and turns
 * its button clicks into signals. The strip fetches its own texts and answers a press of its copy
 * button with a short message in place of the warning. The bars run a routine that looks at the
 * connection once a round and ends when it is back. The waits and fades use real time, so they go
 * on while the game is paused.
 */
#include "game/metagame/guard/connection_required_views.h"

#include "base/strings.h"
#include "engine/audio/audio_listener.h"
#include "engine/device/device.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/core/app/build_info.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::metagame {

namespace {

// How long the copied message stays fully visible between its two fades.
constexpr float CopiedHoldSeconds = 1;

// Version 1.2.3 with build 45 gives "v1.2.3 (45)", or "1.2.3 (45)" in the Chinese-compliant case.
// Without a build number the brackets are left out, and an empty version gives an empty text, with
// neither prefix nor build.
std::string VersionText() {
    std::string text = core::BuildInfo::AppVersion();
    if (text.empty()) return text;
    if (const std::string build = core::BuildInfo::BuildNumber(); !build.empty()) text += " (" + build + ")";
    return core::RuntimeInfo::IsChineseCompliant() ? text : "v" + text;
}

}  // namespace

KARVEX_COMPONENT(ConnectionRequiredPopupView);
KARVEX_COMPONENT(ConnectionRequiredInfoView);
KARVEX_COMPONENT(ConnectionRequiredLostConnectionView);

void ConnectionRequiredPopupView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("headerText", _headerText);
    fields.Required("bodyText", _bodyText);
    fields.Required("retryButtonText", _retryButtonText);
    fields.Required("helpButtonText", _helpButtonText);
    fields.Required("retryButton", _retryButton);
    fields.Required("helpButton", _helpButton);
}

void ConnectionRequiredPopupView::OnCreate() {
    ComponentView::OnCreate();
    _retryButton->Clicked.Subscribe(this, &ConnectionRequiredPopupView::OnRetry);
    _helpButton->Clicked.Subscribe(this, &ConnectionRequiredPopupView::OnHelp);
}

// The buttons are the popup's children, which may be destroyed before it as its scene goes.
void ConnectionRequiredPopupView::OnDestroy() {
    if (_retryButton) _retryButton->Clicked.UnsubscribeAll(this);
    if (_helpButton) _helpButton->Clicked.UnsubscribeAll(this);
    ComponentView::OnDestroy();
}

void ConnectionRequiredPopupView::SetupUiAndShow(const ViewInfo& viewInfo) {
    _headerText->SetText(viewInfo.LocalizedHeaderText);
    _bodyText->SetText(viewInfo.LocalizedBodyText);
    _retryButtonText->SetText(viewInfo.LocalizedRetryButtonText);
    _helpButtonText->SetText(viewInfo.LocalizedHelpButtonText);
    // Switched on at each showing, so the help button appears even if it was left inactive.
    _helpButton->GetSceneObject().SetActive(true);
    Show();
}

// Dismissing the popup does not undo this, so the game stays silent during a retry until the
// volume is set back through the presenter.
void ConnectionRequiredPopupView::OnEnable() {
    AudioListener::SetVolume(0);
}

void ConnectionRequiredInfoView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("copyPlayerIdText", _copyPlayerIdText);
    fields.Required("copyPlayerIdWarningText", _copyPlayerIdWarningText);
    fields.Required("gameVersionText", _gameVersionText);
    fields.Required("copyPlayerIdButton", _copyPlayerIdButton);
}

// The button's label is set here just once; the warning and the version are set again at each
// showing.
void ConnectionRequiredInfoView::OnStart() {
    _copyPlayerIdText->SetText(localization::Localization::Get(localizationKeyCopyPlayerId));
    _copyPlayerIdButton->Clicked.Subscribe(this, &ConnectionRequiredInfoView::OnClickCopyPlayerIdButton);
}

// As with the popup: the button may go before the strip as its scene goes.
void ConnectionRequiredInfoView::OnDestroy() {
    if (_copyPlayerIdButton) _copyPlayerIdButton->Clicked.UnsubscribeAll(this);
    ComponentView::OnDestroy();
}

void ConnectionRequiredInfoView::OnShow() {
    SetWarningText(localizationKeyCopyPlayerIdWarning);
    _gameVersionText->SetText(VersionText());
}

void ConnectionRequiredInfoView::OnClickCopyPlayerIdButton() {
    // The id is copied at every press, even when the running animation keeps the message from
    // starting again.
    Device::SetClipboard(App::UserId());
    DoFadeAndChangeText();
}

void ConnectionRequiredInfoView::DoFadeAndChangeText() {
    // The exchange sets the flag and gives its old value, so a press is ignored until the last
    // callback below clears it.
    if (std::exchange(_isShowingCopiedAnimation, true)) return;

    const auto fade = [this](float from, float to) {
        return tween::FromTo(this, from, to, animationDuration,
                             [this](float alpha) { _copyPlayerIdWarningText->SetAlpha(alpha); });
    };
    // Four fades of 0.5 seconds and a hold of 1 second take 3 seconds in all. Each text is swapped
    // at alpha 0, between a fade out and a fade in, so the change itself is not seen.
    Sequence sequence(this);
    sequence.Append(fade(1, 0)).AppendCallback([this] { SetWarningText(localizationKeyCopiedClipboard); });
    sequence.Append(fade(0, 1)).AppendInterval(CopiedHoldSeconds);
    sequence.Append(fade(1, 0)).AppendCallback([this] { SetWarningText(localizationKeyCopyPlayerIdWarning); });
    sequence.Append(fade(0, 1)).AppendCallback([this] { _isShowingCopiedAnimation = false; });
    sequence.SetRealTime();  // a mission is paused behind the popup
}

void ConnectionRequiredInfoView::SetWarningText(const char* key) {
    _copyPlayerIdWarningText->SetText(ToUpper(localization::Localization::Get(key)));
}

void ConnectionRequiredLostConnectionView::Describe(Fields& fields) {
    fields("imagesIcon", _imagesIcon);
}

void ConnectionRequiredLostConnectionView::OnEnable() {
    // Ends the loop of an earlier activation; otherwise two loops would switch the same bars on
    // and off.
    StopAllRoutines();
    ResetAnimation();
    StartRoutine(ShowAnimation());
}

void ConnectionRequiredLostConnectionView::ResetAnimation() {
    // Starts at 1 to leave the first image alone, and does nothing for an empty list.
    for (std::size_t index = 1; index < _imagesIcon.size(); ++index) _imagesIcon[index]->SetActive(false);
}

// With three images, the second lights at 0 seconds and the third at 0.4; at 0.8 the connection is
// checked, and if it is still gone both go dark until 1.2. A connection that returns in mid-round
// is therefore noticed only at the round's end, and the routine then leaves all the bars lit.
Routine ConnectionRequiredLostConnectionView::ShowAnimation() {
    while (true) {
        for (std::size_t index = 1; index < _imagesIcon.size(); ++index) {
            _imagesIcon[index]->SetActive(true);
            co_await RealSeconds(animationTime);
        }
        // The strip may still run while the game shuts down, with no connection left to ask about.
        if (App::IsValid() && App::MetagameStatus().IsConnected()) co_return;
        for (std::size_t index = 1; index < _imagesIcon.size(); ++index) _imagesIcon[index]->SetActive(false);
        // This wait also keeps the endless loop from spinning when there are fewer than two images
        // and the inner loops do nothing.
        co_await RealSeconds(animationTime);
    }
}

}  // namespace karvex::metagame
