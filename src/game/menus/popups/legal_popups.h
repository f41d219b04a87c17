#pragma once

#include <concepts>
#include <string>

#include "framework/remoteconfig/typed_config.h"
#include "game/menus/popups/message_popup.h"

namespace karvex {
class Button;
}

namespace karvex::menus {

/// Sends the player to the store for a newer version. It cannot be closed. It shares the message dialogs' base for its
/// title, message, open sound and tweens; having no button that closes it, it never plays their close sound.
class ForceUpdatePopup : public MessagePopup {
public:
    void Describe(Fields& fields) override;

    /// With `split`, the key's text is "title|message"; without, all of it is the message.
    template <std::same_as<bool> Bool>
    void SetInfo(const std::string& contentKey, Bool split) {
        SetInfoFromOneText(contentKey, split);
    }
    void SetInfo(const std::string& titleKey, const std::string& contentKey);
    /// The update button: the game's page in the store. The popup stays up.
    void ShowUpdate();

private:
    void SetInfoFromOneText(const std::string& contentKey, bool split);
    void OnEnable() override;
};

/// Asks for consent to the use of personal data. Whoever shows it also closes it. The engine has one button class for
/// both ways of placing widgets: a popup laid out on a panel sets `agreeButton`, one laid out on a canvas sets the
/// canvas pair, and only that pair has a disagree button.
class EULAEUPopup : public ui::PopupView {
public:
    Signal<> OnAgree;
    Signal<> OnDisagree;

    void Describe(Fields& fields) override;

    /// The popup stays up: whoever showed it closes it.
    void OnAgreeClicked() { OnAgree(); }
    void OnDisagreeClicked() { OnDisagree(); }

private:
    void OnStart() override;
    void OnDestroy() override;

    /// Each optional: a popup authored with either kind of button works, and only the canvas kind has a disagree
    /// button wired.
    Ref<Button> _agreeButton;
    Ref<Button> _agreeButtonCanvas;
    Ref<Button> _disagreeButtonCanvas;
};

struct PrivacyPolicyConfig : remoteconfig::ClientConfig<PrivacyPolicyConfig, "PrivacyPolicy"> {
    PrivacyPolicyConfig();
    void Describe(Fields& fields);

    std::string UrlPrivacyPolicy;
    std::string UrlTermsOfService;
    std::string UrlPrivacyPolicyChina;
    std::string UrlTermsOfServiceChina;
};

/// Lets buttons open the legal pages in the browser. Where nothing on the device opens them, a dialog gives their
/// addresses instead, once for the pages of one press.
class PrivacyPolicy : public Component {
public:
    void Describe(Fields& fields) override;

    void Show();
    void ShowTos();

private:
    void Open(const std::string& url);
    Routine SayWhereLater();

    std::vector<std::string> _unopened;
};

}  // namespace karvex::menus
