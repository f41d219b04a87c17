#pragma once

#include <concepts>
#include <functional>
#include <string>

#include "game/menus/popups/message_popup.h"

namespace karvex::menus {

/// A message with one button. Texts are given by key; a ready text will do, since an unknown key shows as itself.
/// The callback runs when the button closes it, once; each `SetInfo` replaces it.
class DialogPopup : public MessagePopup {
public:
    void Describe(Fields& fields) override;

    /// With `split`, the text is "title|message"; without, all of it is the message.
    template <std::same_as<bool> Bool>
    DialogPopup& SetInfo(const std::string& contentKey, Bool split, std::function<void()> callbackWhenClosed = {}) {
        return SetInfoFromOneText(contentKey, split, std::move(callbackWhenClosed));
    }
    DialogPopup& SetInfo(const std::string& title, const std::string& content,
                         std::function<void()> callbackWhenClosed = {});
    /// A text already translated and filled in; with `split`, a '|' parts the title from the content. Not looked up:
    /// a filled-in text that happens to equal a key would otherwise show that key's text. It clears the callback.
    DialogPopup& SetInfoFromText(const std::string& text, bool split);

    void OnClose();

private:
    DialogPopup& SetInfoFromOneText(const std::string& contentKey, bool split,
                                    std::function<void()> callbackWhenClosed);

    std::function<void()> _closed;
};

}  // namespace karvex::menus
