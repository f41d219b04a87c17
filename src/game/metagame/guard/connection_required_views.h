#pragma once

#include <string>
#include <vector>

#include "base/signal.h"
#include "framework/ui/views/component_view.h"

namespace karvex {
class Label;
}

namespace karvex::metagame {

/// The error popup, with a retry and a help button. It silences the game; the presenter brings the sound back.
/// The buttons' taps are wired in its template, to `OnRetry` and `OnHelp`.
class ConnectionRequiredPopupView : public ui::ComponentView {
public:
    struct ViewInfo {
        std::string LocalizedHeaderText;
        std::string LocalizedBodyText;
        std::string LocalizedRetryButtonText;
        std::string LocalizedHelpButtonText;
    };

    Signal<> ClickRetryButton;
    Signal<> ClickHelpButton;

    void Describe(Fields& fields) override;
    void SetupUiAndShow(const ViewInfo& viewInfo);

private:
    void OnEnable() override;
    void OnRetry() { ClickRetryButton(); }
    void OnHelp() { ClickHelpButton(); }

    Ref<Label> _headerText;
    Ref<Label> _bodyText;
    Ref<Label> _retryButtonText;
    Ref<Label> _helpButtonText;
    Ref<SceneObject> _helpButton;
};

/// The strip below the popup: the game's version, and a button that copies the player's id for customer support.
/// The copy button's label ("OptionsCopyUserIdLabel") and its tap are set in its template.
class ConnectionRequiredInfoView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;

private:
    void OnShow() override;
    void OnClickCopyPlayerIdButton();
    /// Tells that the id was copied, then gives the warning back; a press during the animation does not restart it.
    void DoFadeAndChangeText();
    void SetWarningText(const char* key);

    Ref<Label> _copyPlayerIdWarningText;
    Ref<Label> _gameVersionText;
    bool _isShowingCopiedAnimation = false;
};

/// Lights its signal bars one after another until the connection is back.
class ConnectionRequiredLostConnectionView : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void ResetAnimation();
    Routine ShowAnimation();

    /// The first stays as the scene sets it; the two after it light up in turn.
    std::vector<Ref<SceneObject>> _imagesIcon;
};

}  // namespace karvex::metagame
