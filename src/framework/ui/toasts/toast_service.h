#pragma once

#include <string>

#include "base/signal.h"
#include "engine/math/vector.h"
#include "framework/core/services/service_list.h"

namespace karvex::ui {

/// Lets any feature show a short notice. Messages are already translated.
class IToastService {
public:
    virtual ~IToastService() = default;

    virtual Signal<const std::string&>& Toasted() = 0;
    /// The position is a widget's world position.
    virtual Signal<const std::string&, Vector2>& PositionedToasted() = 0;

    virtual void Toast(const std::string& message) = 0;
    virtual void PositionedToast(const std::string& message, Vector2 position) = 0;
};

/// Passes toasts on to the scene's `ToastViewController`; without one they are lost. It has no disposal of its own:
/// it lasts as long as the application, a scene's controller leaves its signals when it goes, and the service is
/// destroyed, listeners and all, when the application ends.
class ToastService : public core::IService, public IToastService {
public:
    Signal<const std::string&>& Toasted() override { return _toasted; }
    Signal<const std::string&, Vector2>& PositionedToasted() override { return _positionedToasted; }

    void Toast(const std::string& message) override { _toasted(message); }
    void PositionedToast(const std::string& message, Vector2 position) override {
        _positionedToasted(message, position);
    }

private:
    Signal<const std::string&> _toasted;
    Signal<const std::string&, Vector2> _positionedToasted;
};

}  // namespace karvex::ui
