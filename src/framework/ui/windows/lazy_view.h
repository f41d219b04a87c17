#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "base/ref.h"
#include "framework/ui/views/view.h"

namespace karvex::ui {

class WindowView;

/// A view that is made when it is first read, and again if it has been destroyed (its scene ended), rather than leaving
/// the holder with a view that is gone. Copies share the view; the plain form holds a window.
template <class T = WindowView>
class LazyViewReference {
public:
    LazyViewReference() = default;
    explicit LazyViewReference(std::function<Ref<T>()> evaluateReference)
        : _state(std::make_shared<State>(State{{}, std::move(evaluateReference)})) {}

    bool Initialized() const { return _state && _state->cachedReference; }

    Ref<T> Value() const {
        if (!_state) return {};
        if (!_state->cachedReference) _state->cachedReference = _state->evaluateReference();
        return _state->cachedReference;
    }

    operator Ref<T>() const { return Value(); }
    Ref<T> operator->() const { return Value(); }

private:
    struct State {
        Ref<T> cachedReference;
        std::function<Ref<T>()> evaluateReference;
    };

    std::shared_ptr<State> _state;
};

/// An `IView` that is made when it is first shown; dismissing never makes it. A function that gives nothing leaves it
/// unmade, to be asked again at the next read; one that has been destroyed is made again, as for the reference.
template <class T>
class LazyView : public Tracked, public IView {
public:
    explicit LazyView(std::function<Ref<T>()> getInstance) : _getInstance(std::move(getInstance)) {}

    Ref<T> Value() {
        if (!_cachedReference) _cachedReference = _getInstance();
        return _cachedReference;
    }
    void Show() override { Value()->Show(); }
    void Dismiss() override {
        if (_cachedReference) _cachedReference->Dismiss();
    }

private:
    Ref<T> _cachedReference;
    std::function<Ref<T>()> _getInstance;
};

}  // namespace karvex::ui
