/*
 * Runs a player's name change, from showing the popup to acting on the policy's answer, and also
 * holds a separate notice for names that break the name policy. The controller fills the popup
 * through Setup, shows it and listens to its signals. A confirmed text goes to the name policy,
 * whose result comes back through a callback and either closes the popup or puts a warning in it.
 * The popup decides nothing about a name: it raises signals and displays what it is told. Handlers
 * are attached at each showing and dropped at dismissal.
 */
#include "game/profilehub/names/name_change.h"

#include <stdexcept>

#include "base/guard.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/text_input.h"
#include "engine/widgets/label.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/compliance/china_name_policy.h"

namespace karvex::profilehub {

using localization::Localization;

KARVEX_COMPONENT(NameChangePopup);
KARVEX_COMPONENT(ViolatesNamePolicyPopup);

void NameChangePopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("confirmButton", _confirmButton);
    fields.Required("selectNameButton", _selectNameButton);
    fields.Required("cancelButton", _cancelButton);
    fields.Required("inputField", _inputField);
    fields.Required("warningMessage", _warningMessage);
    fields.Required("cooldownSign", _cooldownSign);
    fields.Required("cooldownMessage", _cooldownMessage);
    fields.Required("title", _title);
    fields.Required("loading", _loading);
}

void NameChangePopup::OnCreate() {
    PopupView::OnCreate();
    // The text is read at the moment of the click, so a name put in by ChangeSelectedName is sent
    // just like a typed one.
    _confirmButton->Clicked.Subscribe(this, [this] { ConfirmClick(_inputField->Text()); });
    _selectNameButton->Clicked.Subscribe(this, [this] { SelectNameClick(); });
    _cancelButton->Clicked.Subscribe(this, [this] { Dismiss(); });
}

// Setup has to have stored the date by now: a countdown that finds none writes the general rule
// and ends, and Setup starts no new one.
void NameChangePopup::OnEnable() {
    PopupView::OnEnable();
    // Without this, enabling the popup again during a cooldown would leave two loops writing the
    // same label.
    StopRoutine(_countdown);
    _countdown = StartRoutine(Countdown());
}

void NameChangePopup::Setup(const SetupInfo& setupInfo) {
    _title->SetText(Localization::Get(playerNameTitleKey));
    // A forced change drops the date, so Countdown goes straight to the general rule text instead
    // of a waiting time.
    _nextNameChangeDate = setupInfo.ForceChange ? std::nullopt : setupInfo.TimeToChange;
    _minutesBeforeNextChange = setupInfo.MinutesBeforeNextChange;
    if (!setupInfo.PlayerName.empty()) _inputField->SetText(setupInfo.PlayerName);
    // Must be set before ActiveLoading below, which reads it to decide whether the input field may
    // be typed in.
    _isSelectNameActive = setupInfo.IsSelectNameActive;
    _inputField->SetCharacterLimit(setupInfo.MaxChars);
    _inputField->SetInteractable(!_isSelectNameActive);
    _selectNameButton->GetSceneObject().SetActive(_isSelectNameActive);
    _cancelButton->GetSceneObject().SetActive(!setupInfo.ForceChange);
    SetCanDismiss(!setupInfo.ForceChange);
    _cooldownMessage->GetSceneObject().SetActive(true);
    _cooldownSign->SetActive(true);
    _warningMessage->GetSceneObject().SetActive(false);
    ActiveLoading(false);
    // Has to follow ActiveLoading(false), which enables the confirm button unconditionally. With
    // CanChange false, the reverse order would leave the button usable during the cooldown.
    _confirmButton->SetInteractable(setupInfo.CanChange);
}

Routine NameChangePopup::Countdown() {
    // The popup can be destroyed during the one-second wait, so the loop tests this reference
    // before it touches a member again.
    const Ref<NameChangePopup> self(this);
    while (self) {
        const DateTime now = App::DateTime().UtcNow();
        // Only a date still ahead counts down. With 90 seconds left the label is rewritten about
        // once a second; at exactly 0, or with no date, the general rule is written once and the
        // routine ends.
        if (_nextNameChangeDate && (*_nextNameChangeDate - now).TotalSeconds() > 0) {
            _cooldownMessage->SetText(Localization::Format(
                timeUntilNextNameChangeKey, ui::WidgetUtils::FormatTimeSpanShorter(*_nextNameChangeDate - now)));
            co_await RealSeconds(1);
            continue;
        }
        _cooldownMessage->SetText(
            Localization::Format(defaultNameChangeWarningKey,
                                 ui::WidgetUtils::FormatTimeSpan(TimeSpan::FromMinutes(_minutesBeforeNextChange))));
        co_return;
    }
}

void NameChangePopup::ActiveLoading(bool enable) {
    _loading->SetActive(enable);
    _confirmButton->SetInteractable(!enable);
    _selectNameButton->SetInteractable(!enable);
    _cancelButton->SetInteractable(!enable);
    // When names are picked rather than typed, the field stays locked even after loading ends.
    _inputField->SetInteractable(!enable && !_isSelectNameActive);
}

// The warning stays visible until the next Setup hides it; starting another attempt does not clear
// it.
void NameChangePopup::ShowWarning(const std::string& message) {
    _warningMessage->GetSceneObject().SetActive(true);
    _warningMessage->SetText(message);
}

void NameChangePopup::ShowSameNameWarning() {
    ShowWarning(Localization::Get(sameNameNoDifferenceWarningKey));
}

void NameChangePopup::ShowBlacklistWarning() {
    ShowWarning(Localization::Get(blacklistCaughtWarningKey));
}

void NameChangePopup::ShowMinCharWarning() {
    // The count is in UTF-16 units, not bytes: "Zoé" gives 3, though it takes 4 bytes in UTF-8,
    // and an emoji outside the basic plane adds 2.
    ShowWarning(Localization::Format(warningCharCountKey, static_cast<int>(ToUtf16(_inputField->Text()).size())));
}

void NameChangePopup::ShowServerError() {
    ShowWarning(Localization::Get(serverErrorTryAgainKey));
}

void NameChangePopup::ShowNameNotAllowedError() {
    ShowWarning(Localization::Get(nameNotAllowedWarningKey));
}

void NameChangePopup::ChangeSelectedName(const std::string& selectedName) {
    _inputField->SetText(selectedName);
}

const std::string& NameChangePopup::InputText() const {
    return _inputField->Text();
}

bool NameChangePopup::ConfirmInteractable() const {
    return _confirmButton->Interactable();
}

const std::string& NameChangePopup::CooldownText() const {
    return _cooldownMessage->Text();
}

void ViolatesNamePolicyPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("policyText", _policyText);
    fields.Required("okButton", _okButton);
}

void ViolatesNamePolicyPopup::OnCreate() {
    PopupView::OnCreate();
    // The button below only raises OkClicked, so closing the notice is left to whoever subscribes
    // to it.
    SetCanDismiss(false);
    _okButton->Clicked.Subscribe(this, [this] { OkClicked(); });
}

void ViolatesNamePolicyPopup::SetupPlayerName() {
    _policyText->SetText(Localization::Get(playerNamePolicyKey));
}

void ViolatesNamePolicyPopup::SetupClanName() {
    _policyText->SetText(Localization::Get(squadNamePolicyKey));
}

NameChangeViewController::NameChangeViewController(ui::LazyViewReference<NameChangePopup> popup,
                                                   std::shared_ptr<INamePolicyDAL> policyDAL, bool forceChange)
    : _popup(std::move(popup)), _namePolicy(std::move(policyDAL)), _forceChange(forceChange) {}

NameChangeViewController::~NameChangeViewController() {
    // Initialized is tested first because asking for the value can make the popup, which would be
    // pointless just to detach from it.
    if (_popup.Initialized() && _popup.Value()) {
        _popup->ConfirmClick.UnsubscribeAll(this);
        _popup->SelectNameClick.UnsubscribeAll(this);
        _popup->Dismissed.UnsubscribeAll(this);
    }
}

void NameChangeViewController::Show() {
    const Ref<NameChangePopup> popup = _popup.Value();
    // A second showing without a dismissal between keeps one set of handlers, so a tap is not answered twice.
    popup->ConfirmClick.UnsubscribeAll(this);
    popup->SelectNameClick.UnsubscribeAll(this);
    popup->Dismissed.UnsubscribeAll(this);
    popup->ConfirmClick.Subscribe(this, &NameChangeViewController::OnConfirm);
    popup->SelectNameClick.Subscribe(this, &NameChangeViewController::OnSelectName);
    popup->Dismissed.Subscribe(this, [this](ui::WindowView&) { OnDismissed(); });
    NameChangePopup::SetupInfo info;
    info.PlayerName = _namePolicy.GetName();
    // A forced change enables the confirm button whatever the policy says about the cooldown.
    info.CanChange = _forceChange || _namePolicy.CanChangeName();
    info.ForceChange = _forceChange;
    info.TimeToChange = _namePolicy.NextChangeDate();
    // In this mode the field is locked and names come from the generator, through the select
    // button.
    info.IsSelectNameActive = core::RuntimeInfo::IsChineseCompliant();
    popup->Setup(info);
    popup->Show();
    NameChangePopupOpen();
}

bool NameChangeViewController::IsShowing() const {
    return _popup.Initialized() && _popup.Value() && _popup->IsShowing();
}

void NameChangeViewController::OnConfirm(const std::string& text) {
    // Locks the buttons and the field until OnResult unlocks them, so a second tap cannot send the
    // name again while the first answer is pending.
    _popup->ActiveLoading(true);
    _namePolicy.ChangeName(text, true, Guard(this, &NameChangeViewController::OnResult));
}

void NameChangeViewController::OnResult(profilehub::NamePolicy::PlayerNameErrors result) {
    // The server's answer may come after the menus' scene, and the popup factory with it, has gone: there is then no
    // popup left to tell.
    const Ref<NameChangePopup> popup = _popup.Value();
    if (!popup) return;
    popup->ActiveLoading(false);
    using Errors = profilehub::NamePolicy::PlayerNameErrors;
    // Each result needs a case here, as an unlisted one throws. Two of them, too many characters
    // and a running cooldown, show no message: the popup stays open with its controls unlocked.
    switch (result) {
        case Errors::NoError: popup->Dismiss(); break;
        case Errors::SameNameNoDifference: popup->ShowSameNameWarning(); break;
        case Errors::CaughtOnBlackList:
            popup->ShowBlacklistWarning();
            // Overwrites the rejected name in the field, so confirming again without an edit would
            // send the asterisks.
            popup->ChangeSelectedName("*****");
            break;
        case Errors::NotEnoughChars: popup->ShowMinCharWarning(); break;
        case Errors::ExceedsMaximumChars: break;
        case Errors::CantChangeOnCooldown: break;
        case Errors::ServerError: popup->ShowServerError(); break;
        case Errors::NameNotAllowed: popup->ShowNameNotAllowedError(); break;
        default: throw std::out_of_range("result");
    }
}

// Only fills the field; nothing is sent until the player confirms, and each further tap replaces
// the name with a newly generated one.
void NameChangeViewController::OnSelectName() {
    if (const Ref<NameChangePopup> popup = _popup.Value())
        popup->ChangeSelectedName(compliance::ChinaNamePolicy::GeneratePlayerName());
}

void NameChangeViewController::OnDismissed() {
    if (const Ref<NameChangePopup> popup = _popup.Value()) {
        popup->ConfirmClick.UnsubscribeAll(this);
        popup->SelectNameClick.UnsubscribeAll(this);
        popup->Dismissed.UnsubscribeAll(this);
    }
    // Raised even when the popup itself has gone, so listeners still learn of the closing.
    NameChangePopupClose();
}

}  // namespace karvex::profilehub
