#pragma once

#include <concepts>
#include <string>
#include <vector>

#include "game/menus/popups/message_popup.h"

namespace karvex::menus {

/// A message with a confirm button and perhaps a cancel button. Its texts have parts separated by '|': "title|message",
/// which leaves the buttons as they were, "title|confirm|message" or "title|confirm|cancel|message".
class ButtonDialogPopup : public MessagePopup {
public:
    /// `None` when it went away without a button.
    enum class ResultType { None, Confirm, Cancel };

    /// Raised once it has closed. It is shared, so unsubscribe after each use.
    Signal<> Confirm;
    Signal<> Cancel;

    void Describe(Fields& fields) override;

    /// Formats the whole text, then splits it; without `split` all of it is the message.
    template <std::same_as<bool> Bool>
    void SetInfo(const std::string& contentKey, Bool split, const std::vector<std::string>& args = {}) {
        SetInfoFromOneText(contentKey, split, args);
    }
    /// Splits the text, then formats only its message.
    void SetInfoFormat(const std::string& contentKey, const std::vector<std::string>& args = {});
    void SetInfo(const std::string& title, const std::string& content);
    /// Takes ready texts, not keys.
    void SetFullInfo(const std::string& titleText, const std::string& contentText, const std::string& buttonOkText,
                     const std::string& buttonCancelText);

    ResultType Result() const { return _popupResult; }

    /// The confirm button.
    void OnUpgrade();
    /// The cancel button.
    void OnClose();

private:
    void OnEnable() override;
    void SetInfoFromOneText(const std::string& contentKey, bool split, const std::vector<std::string>& args);
    void Fill(const std::vector<std::string>& parts);
    void CloseWith(ResultType result, const core::AudioClipInfo& sound, const Signal<>& event);

    Ref<Label> _buttonOk;
    Ref<Label> _buttonCancelLabel;
    Ref<SceneObject> _buttonCancel;
    core::AudioClipInfo _cancelSound;
    ResultType _popupResult = ResultType::None;
};

}  // namespace karvex::menus
