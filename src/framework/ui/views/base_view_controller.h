#pragma once

#include <functional>

#include "base/errors.h"
#include "base/ref.h"
#include "framework/ui/views/view.h"

namespace karvex {
class SceneObject;
}

namespace karvex::ui {

/// Puts one view on the screen and takes it off.
class IViewController {
public:
    virtual ~IViewController() = default;

    virtual void Present() = 0;
    virtual void Dismiss() = 0;
};

/// The controller of exactly one `IView`, which it never presents twice.
template <class T>
class BaseViewController : public Tracked, public IViewController {
public:
    explicit BaseViewController(const Ref<T>& view) : _view(view) {
        if (!view) throw ArgumentError("view");
    }

    void Present() override {
        if (_isPresenting) return;
        _isPresenting = true;
        _view->Show();
        OnPresent();
    }

    void Dismiss() override {
        _isPresenting = false;
        // The view was there when the controller was built, but a scene that is being torn down may already have
        // destroyed it; the controller's own hook still runs.
        if (_view) _view->Dismiss();
        OnDismiss();
    }

protected:
    virtual void OnPresent() {}
    virtual void OnDismiss() {}

    Ref<T> _view;
    bool _isPresenting = false;
};

using DefaultViewController = BaseViewController<IView>;

/// Stands in for the controller of a view that does not exist yet.
class DummyViewController : public IViewController {
public:
    void Present() override {}
    void Dismiss() override {}
};

/// What a view whose content comes from a bundle adds to `IView`.
class IRemoteView {
public:
    virtual ~IRemoteView() = default;

    /// Is handed the content once it is created.
    virtual const std::function<void(SceneObject&)>& OnLoad() const = 0;
    virtual void SetOnLoad(std::function<void(SceneObject&)> onLoad) = 0;
    virtual void SetDestroyOnDismiss(bool destroyOnDismiss) = 0;
};

/// Controls a view that is both an `IView` and an `IRemoteView`.
class RemoteViewController : public DefaultViewController {
public:
    RemoteViewController(const Ref<IRemoteView>& view, bool destroyOnDismiss);

protected:
    virtual void OnLoad(SceneObject& loadedObj) = 0;
};

}  // namespace karvex::ui
