#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Label;
}

namespace karvex::ui {

class IosAndroidLoadingCircle;

/// A spinner and a short message above everything, while the game waits.
class GeneralProcessingView : public PopupView {
public:
    static constexpr std::string_view TemplateName = "CustomProcessingPopupView";

    void Describe(Fields& fields) override;

    void ShowProcessing();
    void ShowProcessing(const std::string& message);
    /// `ended` is not called if it is dismissed or given another time first.
    void ShowProcessing(const std::string& message, float duration, std::function<void()> ended = {});
    /// Without the spinner.
    void ShowMessage(const std::string& message, float duration, std::function<void()> ended = {});

private:
    void OnWillDismiss() override;
    void ShowSpinner();
    void SetMessage(const std::string& message);
    void StartTimer(float duration, std::function<void()> ended);
    static Routine CloseAfter(Ref<GeneralProcessingView> view, float duration, std::function<void()> ended);

    Ref<Label> _messageLabel;
    Ref<IosAndroidLoadingCircle> _loadingView;
    /// The timer runs on the application's shared routine helper, reached at each start rather than kept: it lasts as
    /// long as the application, as this view does.
    RoutineHandle _routineControl;
};

}  // namespace karvex::ui
