#pragma once

namespace karvex::ui {

/// Something that can put itself on the screen and take itself off. The PvP screens and the mini view framework asked
/// for the same two operations, so they share this one interface rather than two of the same shape.
class IView {
public:
    virtual ~IView() = default;

    virtual void Show() = 0;
    virtual void Dismiss() = 0;
};

}  // namespace karvex::ui
