/*
 * Two popups take a player through a report, on top of a radio list and a tick box that are
 * defined here too. The first popup fills two radio lists from the ban and mute entries, reads the
 * chosen indexes back on send and raises its signal with a ReportData. The second is shown with
 * such data, asks for a text and a tick, and raises a signal of its own once both are there.
 * Neither popup opens the other: whoever subscribes to the signals links them.
 */
#include "game/chat/ui/report_popups.h"

#include "base/guard.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/scene/registration.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/text_input.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "game/app/app.h"
#include "game/menus/menu_music.h"

namespace karvex::chat {

using localization::Localization;

KARVEX_COMPONENT(RadioButton);
KARVEX_COMPONENT(RadioButtonController);
KARVEX_COMPONENT(CheckBox);
KARVEX_COMPONENT(ReportPlayerStep1Popup);
KARVEX_COMPONENT(ReportPlayerStep2Popup);

namespace {

void PlayButtonSound() {
    // Without a valid app there is no menu music to ask, so the press stays silent and the report
    // still goes on.
    if (app::App::IsValid()) app::App::MenuMusic().PlayButtonPressClip();
}

}  // namespace

void RadioButton::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("image", _image);
    fields.Required("button", _button);
    fields.Required("text", _text);
    fields("selectedSprite", _selectedSprite);
    fields("unselectedSprite", _unselectedSprite);
}

void RadioButton::OnCreate() {
    // Cleared first, so that one click runs `_clicked` once whatever was subscribed to the button
    // before. The lambda reads `_clicked` when the click comes, so a listener set later, as
    // AddButton does, takes effect without a new subscription.
    _button->Clicked.Clear();
    _button->Clicked.Subscribe(this, [this] { _clicked(); });
}

void RadioButton::Setup(const std::string& content) {
    _text->SetText(content);
}

void RadioButton::SetupWithLocalization(const std::string& localizationKey) {
    _text->SetKey(localizationKey);
}

void RadioButton::Select() {
    _image->SetSprite(_selectedSprite);
}

void RadioButton::Unselect() {
    _image->SetSprite(_unselectedSprite);
}

void RadioButton::Toggle() {
    // Changes the picture alone: a controller that holds this button is not told and keeps its own
    // index.
    IsSelected() ? Unselect() : Select();
}

bool RadioButton::IsSelected() const {
    // The picture is the button's only record of the choice, so the two sprites must differ. With
    // equal ones this would hold after Unselect too, and Toggle would never reach Select.
    return _image->GetSprite() == _selectedSprite;
}

void RadioButtonController::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("canUncheck", _canUncheck);
}

void RadioButtonController::AddButton(RadioButton& button) {
    // Taken before the button joins the list, so it is the button's own position: the third one
    // added gets 2. The listener keeps that number for good, so buttons must not be removed from
    // the list or reordered. As `_selectedButton` starts at -1, a fresh controller begins with
    // nothing chosen.
    const int index = static_cast<int>(_buttons.size());
    _buttons.emplace_back(&button);
    index == _selectedButton ? button.Select() : button.Unselect();
    button.SetClickListener(Guard(this, [this, index] { OnRadioButtonClick(index); }));
}

// Clears the old choice, then draws the new one. With 1 chosen, a click on 3 unselects 1, stores 3
// and selects 3. A second click on 1 ends with -1 and nothing chosen where `_canUncheck` is set;
// otherwise the same button is unselected and selected again, and ends as it began.
void RadioButtonController::OnRadioButtonClick(int index) {
    // An option is destroyed with its list while the controller may hear one more click: only a button that is
    // still there is redrawn.
    if (_selectedButton >= 0 && _selectedButton < static_cast<int>(_buttons.size()) && _buttons[_selectedButton]) {
        _buttons[_selectedButton]->Unselect();
    }
    if (_canUncheck && index == _selectedButton) {
        _selectedButton = -1;
        return;
    }
    _selectedButton = index;
    if (index >= 0 && index < static_cast<int>(_buttons.size()) && _buttons[index]) _buttons[index]->Select();
}

void CheckBox::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("colors", _colors);
    fields("uncheckedColor", _uncheckedColor);
    fields.Required("checkbox", _checkbox);
    fields("checkedSprite", _checkedSprite);
    fields("uncheckedSprite", _uncheckedSprite);
    fields.Required("message", _message);
    fields("type", _type);
    fields.Required("wholeObject", _wholeObject);
}

void CheckBox::OnCreate() {
    _wholeObject->Clicked.Clear();
    _wholeObject->Clicked.Subscribe(this, [this] { SetChecked(!_checkTicked); });
    // Colours the message for the type that the fields gave, since the stored value alone changes
    // nothing on screen.
    SetType(_type);
}

void CheckBox::SetChecked(bool ticked) {
    // Stored before a callback runs, because the callback may ask IsChecked, as CanSend does
    // through UpdateSendable. A callback runs on each call, even when the state stays as it was.
    _checkTicked = ticked;
    if (ticked) {
        _checkbox->SetSprite(_checkedSprite);
        _checkbox->SetColor(Color::White);
        _onChecked();
    } else {
        _checkbox->SetSprite(_uncheckedSprite);
        _checkbox->SetColor(_uncheckedColor);
        _onUnchecked();
    }
}

void CheckBox::SetMessage(const std::string& checkBoxMessage) {
    _message->SetText(checkBoxMessage);
}

void CheckBox::SetType(CheckBoxTextType messageType) {
    _type = messageType;
    const auto colour = _colors.find(messageType);
    // A layout's colour map that leaves a kind out would otherwise have no colour to give it: white, as for `Info`.
    _message->SetColor(colour == _colors.end() ? Color::White : colour->second);
}

void CheckBox::SetCallbacks(std::function<void()> onCheckedCallback, std::function<void()> onUncheckedCallback) {
    // Calling an empty std::function throws, so a no-op takes its place and SetChecked can call
    // either one without a test.
    _onChecked = onCheckedCallback ? std::move(onCheckedCallback) : [] {};
    _onUnchecked = onUncheckedCallback ? std::move(onUncheckedCallback) : [] {};
}

void ReportPlayerStep1Popup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("banMuteData", _banMuteData);
    fields.Required("playerNameLabel", _playerNameLabel);
    fields.Required("sendButton", _sendButton);
    fields.Required("closeButton", _closeButton);
    fields.Required("notNowButton", _notNowButton);
    fields.Required("radioButtonItemTemplate", _radioButtonItemTemplate);
    fields.Required("descriptionScrollView", _descriptionScrollView);
    fields.Required("descriptionRadioButton", _descriptionRadioButton);
    fields("muteScrollView", _muteScrollView);
    fields.Required("muteHoursRadioButton", _muteHoursRadioButton);
}

void ReportPlayerStep1Popup::PopulateRadioGrid(const Ref<RadioButton>& radioButtonTemplate,
                                               const std::vector<std::string>& labels, Transform& grid,
                                               RadioButtonController& controller) {
    // Each call appends to the controller, so an option's index equals its place in `labels` only
    // if the controller was empty before.
    for (const std::string& label : labels) {
        const Ref<RadioButton> option = Instantiate(radioButtonTemplate, grid);
        // Switched on here, so the template itself may stay inactive in the layout.
        option->GetSceneObject().SetActive(true);
        // Named by its key, so that the game's driver finds an option by what it offers, whatever the language.
        option->GetSceneObject().SetName(label);
        // Bound to its key rather than given its text of the moment: the popup is made once and reused, and text set
        // once would keep the language it was made in.
        option->SetupWithLocalization(label);
        controller.AddButton(*option);
    }
}

void ReportPlayerStep1Popup::OnCreate() {
    PopupView::OnCreate();
    std::vector<std::string> reasons;
    // Each entry becomes one option, in order. PressedReportButton uses the option's index on the
    // same list, so skipping or sorting entries here alone would report the wrong reason.
    for (const BanMuteData::BanInfo& info : _banMuteData->BanInfos()) reasons.push_back(info.LabelKey);
    std::vector<std::string> durations;
    for (const BanMuteData::MuteInfo& info : _banMuteData->MuteInfos()) durations.push_back(info.LabelKey);
    // Each list's controller is the content of its scroll view, so the options go under the controller.
    PopulateRadioGrid(_radioButtonItemTemplate, reasons, _descriptionRadioButton->GetTransform(),
                      *_descriptionRadioButton);
    PopulateRadioGrid(_radioButtonItemTemplate, durations, _muteHoursRadioButton->GetTransform(),
                      *_muteHoursRadioButton);
    _sendButton->Clicked.Subscribe(this, &ReportPlayerStep1Popup::PressedReportButton);
    _closeButton->Clicked.Subscribe(this, &ReportPlayerStep1Popup::DismissWithAnimation);
    _notNowButton->Clicked.Subscribe(this, &ReportPlayerStep1Popup::DismissWithAnimation);
}

void ReportPlayerStep1Popup::OnStart() {
    // The reasons start at the first, however the list was laid out.
    _descriptionScrollView->ResetPosition();
}

void ReportPlayerStep1Popup::Show(const std::string& publicId, const std::string& playerName) {
    // A name is what a player wrote: shown as it stands, never read as markup.
    _playerNameLabel->SetMarkup(false);
    _playerNameLabel->SetText(localization::NameForDisplay(playerName));
    _playerPublicID = publicId;
    // The overload without arguments comes from PopupView, and the using-declaration in the class
    // keeps it visible beside this one. It runs last, so the popup appears with its name and id
    // already set.
    Show();
}

void ReportPlayerStep1Popup::PressedReportButton() {
    // Both choices are optional: a list with nothing chosen gives -1 and leaves its field empty,
    // so a subscriber must be ready for a missing reason or duration. An empty duration is not the
    // same as an entry of 0 hours.
    ReportData data;
    // Each list was made from these entries, one option each in their order, so a chosen index names one.
    if (const int muteIndex = _muteHoursRadioButton->Selected(); muteIndex >= 0) {
        data.MuteForHours = _banMuteData->MuteInfos()[static_cast<std::size_t>(muteIndex)].NHours;
    }
    if (const int reasonIndex = _descriptionRadioButton->Selected(); reasonIndex >= 0) {
        data.ReportReason = _banMuteData->BanInfos()[static_cast<std::size_t>(reasonIndex)].ReasonType;
    }
    // This is the name in its display form, as Show put it on the label, while the public id is
    // passed on unchanged.
    data.PlayerName = _playerNameLabel->Text();
    data.PlayerPublicId = _playerPublicID;
    PlayButtonSound();
    // `data` ends with this method, so a subscriber that needs it later must keep a copy, as the
    // second popup's Show does.
    ContinuePlayerReportAction(data);
    DismissWithAnimation();
}

void ReportPlayerStep2Popup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("playerNameLabel", _playerNameLabel);
    fields.Required("motivationTextField", _motivationTextField);
    fields.Required("checkBox", _checkBox);
    fields.Required("closeButton", _closeButton);
    fields.Required("notNowButton", _notNowButton);
    fields.Required("sendButton", _sendButton);
}

void ReportPlayerStep2Popup::OnCreate() {
    PopupView::OnCreate();
    _sendButton->Clicked.Subscribe(this, &ReportPlayerStep2Popup::PressedReportButton);
    _closeButton->Clicked.Subscribe(this, &ReportPlayerStep2Popup::DismissWithAnimation);
    _notNowButton->Clicked.Subscribe(this, &ReportPlayerStep2Popup::DismissWithAnimation);
    // The length rule depends on the text, so each edit checks the button again; the tick does the
    // same through the callbacks set in Show.
    _motivationTextField->ValueChanged.Subscribe(this, [this](const std::string&) { UpdateSendable(); });
}

void ReportPlayerStep2Popup::Show(const ReportData& newReportData) {
    // The popup can be shown again for another player, so the text and the tick of the last report
    // are cleared first.
    _motivationTextField->SetText({});
    _reportData = newReportData;
    // A name is what a player wrote: shown as it stands, never read as markup.
    _playerNameLabel->SetMarkup(false);
    _playerNameLabel->SetText(localization::NameForDisplay(_reportData.PlayerName));
    _checkBox->SetChecked(false);
    _checkBox->SetCallbacks(Guard(this, &ReportPlayerStep2Popup::UpdateSendable),
                            Guard(this, &ReportPlayerStep2Popup::UpdateSendable));
    // Called directly because the reset above cannot be relied on to do it: at the first showing
    // the box still had its no-op callbacks when it was unticked.
    UpdateSendable();
    Show();
}

bool ReportPlayerStep2Popup::CanSend() const {
    // The length counts UTF-16 units, not bytes or visible characters. Fifteen plain letters are
    // enough and fourteen are not, while eight emoji of two units each make 16 and pass. Spaces
    // count as well.
    return _checkBox->IsChecked() &&
           static_cast<int>(ToUtf16(_motivationTextField->Text()).size()) >= MinimumMotivation;
}

void ReportPlayerStep2Popup::UpdateSendable() {
    _sendButton->SetInteractable(CanSend());
}

void ReportPlayerStep2Popup::PressedReportButton() {
    // Checked again at the press, so that nothing is sent without the tick and the text, whatever
    // state the button is in.
    if (!CanSend()) return;
    PlayButtonSound();
    const std::string motivation = _motivationTextField->Text();
    ContinuePlayerReportAction(_reportData, motivation);
    DismissWithAnimation();
}

}  // namespace karvex::chat
