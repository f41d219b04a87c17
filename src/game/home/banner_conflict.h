#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

namespace karvex::home {

/// A message with up to two buttons, which can be set up again while it shows. The features that place it own its
/// texts and actions; the banner shows them and forwards the presses.
class BannerConflict : public Component {
public:
    /// A button's action; what it answers is not used.
    using Action = std::function<bool()>;

    void Describe(Fields& fields) override;

    /// A choice between two actions: both buttons show.
    void SetupAsConflict(const std::string& contentText, const std::string& leftText, Action pressedLeft,
                         const std::string& rightText, Action pressedRight);
    /// One button, the right one; the left action is kept but its button hides.
    void SetupAsConfirm(const std::string& contentText, const std::string& confirmationText, Action pressedConfirm);
    /// A line without buttons; the actions are kept but cannot be pressed.
    void SetupAsInfo(const std::string& contentText);

    void OnPressedLeft();
    void OnPressedRight();
    /// What the banner says now.
    const std::string& ContentText() const;

protected:
    void OnDestroy() override;

private:
    Ref<Label> _labelLeft;
    Ref<Label> _labelRight;
    Ref<Label> _labelContent;
    Ref<Button> _buttonLeft;
    Ref<Button> _buttonRight;
    Action _pressedLeft;
    Action _pressedRight;
};

}  // namespace karvex::home
