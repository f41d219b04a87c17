#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/popups/popup_view.h"
#include "game/chat/chat_handler.h"

namespace karvex {
class Button;
class Image;
class Label;
class ScrollView;
class TextInput;
class Transform;
}  // namespace karvex

namespace karvex::chat {

/// What the two steps of a report collect.
struct ReportData {
    std::optional<int> MuteForHours;
    std::string PlayerName;
    std::string PlayerPublicId;
    std::optional<BanMuteData::BanInfo::Reason> ReportReason;
};

/// One choice of a list in which one at most is chosen.
class RadioButton : public Component {
public:
    void Describe(Fields& fields) override;

    void Setup(const std::string& content);
    void SetupWithLocalization(const std::string& localizationKey);
    void Select();
    void Unselect();
    void Toggle();
    /// The image shows the chosen picture.
    bool IsSelected() const;
    void SetClickListener(std::function<void()> action) { _clicked = std::move(action); }

protected:
    void OnCreate() override;

private:
    Ref<Image> _image;
    Ref<Button> _button;
    Ref<Label> _text;
    Sprite _selectedSprite;
    Sprite _unselectedSprite;
    std::function<void()> _clicked = [] {};
};

/// A list of radio buttons, and which is chosen; a second tap clears the choice where that is allowed.
class RadioButtonController : public Component {
public:
    void Describe(Fields& fields) override;

    void AddButton(RadioButton& button);
    /// -1 for none.
    int Selected() const { return _selectedButton; }
    void OnRadioButtonClick(int index);

private:
    int _selectedButton = -1;
    bool _canUncheck = false;
    std::vector<Ref<RadioButton>> _buttons;
};

/// A box that the player ticks, with a message in the colour of its kind.
class CheckBox : public Component {
public:
    KARVEX_ENUM(CheckBoxTextType, Info, Warning, Error);

    void Describe(Fields& fields) override;

    void Setup(bool ticked) { SetChecked(ticked); }
    void SetChecked(bool ticked);
    bool IsChecked() const { return _checkTicked; }
    void SetMessage(const std::string& checkBoxMessage);
    void SetType(CheckBoxTextType messageType);
    /// A missing action does nothing.
    void SetCallbacks(std::function<void()> onCheckedCallback, std::function<void()> onUncheckedCallback);

protected:
    void OnCreate() override;

private:
    std::map<CheckBoxTextType, Color> _colors{{CheckBoxTextType::Info, {1, 1, 1, 1}},
                                              {CheckBoxTextType::Warning, {1, 235 / 255.0F, 4 / 255.0F, 1}},
                                              {CheckBoxTextType::Error, {187 / 255.0F, 65 / 255.0F, 65 / 255.0F, 1}}};
    Color _uncheckedColor{118 / 255.0F, 118 / 255.0F, 118 / 255.0F, 1};
    Ref<Image> _checkbox;
    Sprite _checkedSprite;
    Sprite _uncheckedSprite;
    Ref<Label> _message;
    CheckBoxTextType _type = CheckBoxTextType::Info;
    Ref<Button> _wholeObject;
    std::function<void()> _onChecked = [] {};
    std::function<void()> _onUnchecked = [] {};
    bool _checkTicked = false;
};

/// The first step of a report: why, and for how long to silence the player.
class ReportPlayerStep1Popup : public ui::PopupView {
public:
    using PopupView::Show;

    Signal<const ReportData&> ContinuePlayerReportAction;

    void Describe(Fields& fields) override;

    void Show(const std::string& publicId, const std::string& playerName);
    void DismissWithAnimation() { Dismiss(false); }
    void PressedReportButton();

    static void PopulateRadioGrid(const Ref<RadioButton>& radioButtonTemplate, const std::vector<std::string>& labels,
                                  Transform& grid, RadioButtonController& controller);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Ref<BanMuteData> _banMuteData;
    Ref<Label> _playerNameLabel;
    Ref<Button> _sendButton;
    Ref<Button> _closeButton;
    Ref<Button> _notNowButton;
    Ref<RadioButton> _radioButtonItemTemplate;
    Ref<ScrollView> _descriptionScrollView;
    Ref<RadioButtonController> _descriptionRadioButton;
    Ref<ScrollView> _muteScrollView;
    Ref<RadioButtonController> _muteHoursRadioButton;
    std::string _playerPublicID;
};

/// The second step of a report: the player's own words, at least 15 characters, and a tick that they are true.
class ReportPlayerStep2Popup : public ui::PopupView {
public:
    using PopupView::Show;

    static constexpr int MinimumMotivation = 15;

    Signal<const ReportData&, const std::string&> ContinuePlayerReportAction;

    void Describe(Fields& fields) override;

    void Show(const ReportData& newReportData);
    bool CanSend() const;
    void UpdateSendable();
    void DismissWithAnimation() { Dismiss(false); }
    void PressedReportButton();

protected:
    void OnCreate() override;

private:
    Ref<Label> _playerNameLabel;
    Ref<TextInput> _motivationTextField;
    Ref<CheckBox> _checkBox;
    Ref<Button> _closeButton;
    Ref<Button> _notNowButton;
    Ref<Button> _sendButton;
    ReportData _reportData;
};

}  // namespace karvex::chat
