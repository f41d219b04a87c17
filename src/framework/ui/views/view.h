#pragma once

namespace karvex::ui {

/// Something that can put itself on the screen and take itself off: the view of the mini view framework's controllers.
class IView {
public:
    virtual ~IView() = default;

    virtual void Show() = 0;
    virtual void Dismiss() = 0;
};

namespace pvp {

/// The same two operations, through which the PvP hub's presenters, and the materials screens that share its views,
/// show and hide their views. A component view is both kinds of view.
class IView {
public:
    virtual ~IView() = default;

    virtual void Show() = 0;
    virtual void Dismiss() = 0;
};

}  // namespace pvp

}  // namespace karvex::ui
