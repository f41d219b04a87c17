#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::home {

/// A message with up to two buttons, which can be set up again while it shows.
class BannerConflict : public Component {
public:
    /// One button; it is hidden when it has no action.
    struct Choice {
        std::string text;
        std::function<void()> pressed;
    };

    void Describe(Fields& fields) override;

    void SetupAsInfo(const std::string& content) { SetupAsConflict(content, {}, {}); }
    void SetupAsConfirm(const std::string& content, Choice confirm) {
        SetupAsConflict(content, {}, std::move(confirm));
    }
    void SetupAsConflict(const std::string& content, Choice left, Choice right);

private:
    void OnLeft();
    void OnRight();

    Ref<Label> _content;
    Ref<SceneObject> _leftButton;
    Ref<SceneObject> _rightButton;
    Choice _left;
    Choice _right;
};

}  // namespace karvex::home
