#pragma once

#include <memory>

#include "base/errors.h"
#include "engine/scene/scene_object.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/windows/window_view.h"

namespace karvex::ui {

/// Stands for one scene object, and presents at most one other controller. Controllers live in `shared_ptr`s.
class ViewController : public Tracked, public std::enable_shared_from_this<ViewController> {
public:
    /// With an empty object of its own, named after its class.
    ViewController() = default;
    explicit ViewController(SceneObject& sceneObject) : _sceneObject(&sceneObject), _ownsObject(false) {}
    ViewController(const ViewController&) = delete;
    ~ViewController() override;

    /// Empty once it has been destroyed. Named with `Get` because the engine's type takes the plain name.
    Ref<SceneObject> GetSceneObject();
    /// Moves the controller onto another view; the empty object that it made for itself, if any, goes.
    void SetSceneObject(SceneObject& sceneObject);
    const Ref<ViewController>& ParentViewController() const { return _parent; }
    const std::shared_ptr<ViewController>& PresentedViewController() const { return _presented; }

    void PresentViewController(std::shared_ptr<ViewController> viewController);
    /// Also dismisses whatever that one presents, from the top down.
    void DismissViewController(ViewController& viewController);
    void SetParent(const Ref<ViewController>& parent);
    void RemoveParent() { _parent.Reset(); }
    void DestroyView();

    virtual void DoShowView();
    virtual void DoHideView();
    virtual void Dismiss(bool destroyOnDismiss = false);
    virtual void OnPresent() {}
    virtual void OnDismiss() {}

protected:
    void ForgetPresented() { _presented.reset(); }

private:
    /// Made on first use; it may be destroyed with its scene before the controller hides it, so hiding checks.
    Ref<SceneObject> _sceneObject;
    Ref<ViewController> _parent;
    std::shared_ptr<ViewController> _presented;
    bool _ownsObject = true;
};

/// A controller whose view is a component of a known class. Named with `Of` because a class template cannot share the
/// name of the plain class it derives from.
template <class T>
class ViewControllerOf : public ViewController {
public:
    explicit ViewControllerOf(SceneObject& sceneObject)
        : ViewController(sceneObject), _view(sceneObject.GetComponent<T>()) {}
    explicit ViewControllerOf(const Ref<T>& view) : ViewController(view->GetSceneObject()), _view(view) {}

    const Ref<T>& View() const { return _view; }

private:
    Ref<T> _view;
};

/// Drives one window of a screen.
class WindowViewController : public ViewController {
public:
    explicit WindowViewController(const Ref<WindowView>& window)
        : ViewController(window->GetSceneObject()), _window(window) {}

    const Ref<WindowView>& Window() const { return _window; }
    void Dismiss(bool destroyOnDismiss = false) override;

private:
    Ref<WindowView> _window;
};

/// The same for a window of a known class. There is no empty form: the base takes its scene object from the window, so
/// a window controller is always built on one.
template <class T>
class WindowViewControllerOf : public WindowViewController {
public:
    /// A window of another class is a cast error, raised here rather than at the first use of the view.
    explicit WindowViewControllerOf(const Ref<WindowView>& window)
        : WindowViewController(window), _view(window.As<T>()) {
        if (!_view) throw InvalidCastError(window->Name() + " is a " + window->ClassName());
    }

    /// Empty once the window is gone.
    const Ref<T>& View() const { return _view; }

private:
    Ref<T> _view;
};

/// Drives a popup, and dismisses itself when that closes.
class PopupViewController : public ViewController {
public:
    explicit PopupViewController(const Ref<PopupView>& popup)
        : ViewController(popup->GetSceneObject()), _popup(popup) {}

    const Ref<PopupView>& Popup() const { return _popup; }
    /// Has the topmost controller above that one present it.
    void PresentOverViewController(ViewController& viewController);
    /// Follows what each controller presents, from that one up to the one that presents nothing.
    static ViewController& GetTopmostViewControllerWithoutPresentee(ViewController& root);
    void DoShowView() override;
    void DoHideView() override;

private:
    void OnPopupWillDismiss();

    Ref<PopupView> _popup;
};

/// The same for a popup of a known class.
template <class T>
class PopupViewControllerOf : public PopupViewController {
public:
    explicit PopupViewControllerOf(const Ref<PopupView>& popup) : PopupViewController(popup) {}

    /// Empty without a popup; a popup of another class is a cast error.
    Ref<T> Popup() const {
        const Ref<PopupView>& popup = PopupViewController::Popup();
        if (!popup) return {};
        const Ref<T> typed = popup.As<T>();
        if (!typed) throw InvalidCastError(popup->Name() + " is a " + popup->ClassName());
        return typed;
    }
};

}  // namespace karvex::ui
