#pragma once

namespace karvex::ui {

/// Something that can put itself on the screen and take itself off.
class IView {
public:
    virtual ~IView() = default;

    virtual void Show() = 0;
    virtual void Dismiss() = 0;
};

}  // namespace karvex::ui
