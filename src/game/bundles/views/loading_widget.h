#pragma once

#include <functional>
#include <string_view>

#include "framework/ui/windows/window_view.h"

namespace karvex {
class RectTransform;
}

namespace karvex::bundles {

/// A busy sign over some area.
class LoadingWidget : public ui::WindowView {
public:
    static constexpr std::string_view TemplateName = "LoadingWidget";

    void Describe(Fields& fields) override;

    void StartLoading(const Ref<RectTransform>& anchoring, bool backgroundEnabled);
    void StopLoading();
    /// The caller starts it. It does nothing if the widget is gone by then.
    Routine StopInSeconds(float seconds, std::function<void()> onTimeout = {});

private:
    Ref<SceneObject> _background;
};

}  // namespace karvex::bundles
