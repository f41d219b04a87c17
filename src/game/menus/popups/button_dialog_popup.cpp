/*
 * Turns a text into a title, a message and up to two button labels, and reports which button
 * closed the popup. Each way of setting the texts ends in `Fill`, which takes the title from the
 * first part and the message from the last. Both buttons end in `CloseWith`, which records the
 * result before raising the signal, so a handler can already read `Result()`.
 */
#include "game/menus/popups/button_dialog_popup.h"

#include "base/format.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"

namespace karvex::menus {

namespace {

using localization::Localization;

constexpr std::size_t MaxParts = 4;

std::string Formatted(const std::string& text, const std::vector<std::string>& args) {
    if (args.empty()) return text;
    return FormatList(Culture::Invariant(), text, std::vector<FormatArgument>(args.begin(), args.end()));
}

/// From two to four parts, of which the last is the message. A text with no '|' has no parts to lay out: all of it is
/// the message, under no title, and the buttons stay as they were.
std::vector<std::string> PartsOf(const std::string& text) {
    std::vector<std::string> parts = Split(text, '|');
    if (parts.size() < 2) return {"", text};
    // Parts past the fourth are dropped, so "a|b|c|d|e" shows "d" as its message.
    parts.resize(std::min(parts.size(), MaxParts));
    return parts;
}

}  // namespace

KARVEX_COMPONENT(ButtonDialogPopup);

void ButtonDialogPopup::Describe(Fields& fields) {
    MessagePopup::Describe(fields);
    fields.Required("_buttonOk", _buttonOk);
    fields.Required("_buttonCancelLabel", _buttonCancelLabel);
    fields.Required("_buttonCancel", _buttonCancel);
    fields("_cancelSound", _cancelSound);
    fields.Method("OnUpgrade", &ButtonDialogPopup::OnUpgrade);
    fields.Method("OnClose", &ButtonDialogPopup::OnClose);
}

void ButtonDialogPopup::SetInfoFormat(const std::string& contentKey, const std::vector<std::string>& args) {
    std::vector<std::string> parts = PartsOf(Localization::Get(contentKey));
    // Split before formatting, so a '|' inside an argument stays in the message and cannot shift
    // the buttons' labels.
    parts.back() = Formatted(parts.back(), args);
    Fill(parts);
}

void ButtonDialogPopup::SetInfo(const std::string& title, const std::string& content) {
    Fill({Localization::Get(title), Localization::Get(content)});
}

void ButtonDialogPopup::SetFullInfo(const std::string& titleText, const std::string& contentText,
                                    const std::string& buttonOkText, const std::string& buttonCancelText) {
    Fill({titleText, buttonOkText, buttonCancelText, contentText});
}

void ButtonDialogPopup::OnUpgrade() {
    CloseWith(ResultType::Confirm, _okSound, Confirm);
}

void ButtonDialogPopup::OnClose() {
    CloseWith(ResultType::Cancel, _cancelSound, Cancel);
}

void ButtonDialogPopup::OnEnable() {
    // The popup is reused, so the last showing's answer must not be read as this one's.
    _popupResult = ResultType::None;
    MessagePopup::OnEnable();
}

void ButtonDialogPopup::SetInfoFromOneText(const std::string& contentKey, bool split,
                                           const std::vector<std::string>& args) {
    // Formatted before the split, so arguments can fill the title and labels too, but a '|' in one
    // adds a part.
    const std::string text = Formatted(Localization::Get(contentKey), args);
    Fill(split ? PartsOf(text) : std::vector<std::string>{"", text});
}

void ButtonDialogPopup::Fill(const std::vector<std::string>& parts) {
    SetTexts(parts.front(), parts.back());
    // The buttons keep what an earlier call gave them, so a cancel button hidden by a three-part
    // text stays hidden.
    if (parts.size() == 2) return;
    const bool hasCancel = parts.size() == MaxParts;
    _buttonOk->SetText(parts[1]);
    _buttonCancel->SetActive(hasCancel);
    if (hasCancel) _buttonCancelLabel->SetText(parts[2]);
}

void ButtonDialogPopup::CloseWith(ResultType result, const core::AudioClipInfo& sound, const Signal<>& event) {
    // While the popup cannot be dismissed, a press leaves the result unchanged and raises nothing.
    if (!CanDismiss()) return;
    _popupResult = result;
    GetSceneObject().SetActive(false);
    PlaySound(sound);
    // Raised last, so a handler that shows this popup again is not undone by the deactivation
    // above.
    event();
}

}  // namespace karvex::menus
