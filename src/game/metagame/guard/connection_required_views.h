#pragma once

#include <string>
#include <vector>

#include "base/signal.h"
#include "framework/ui/views/component_view.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

namespace karvex::metagame {

/// The error popup, with a retry and a help button. It silences the game; the presenter brings the sound back.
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
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnRetry() { ClickRetryButton(); }
    void OnHelp() { ClickHelpButton(); }

    Ref<Label> _headerText;
    Ref<Label> _bodyText;
    Ref<Label> _retryButtonText;
    Ref<Label> _helpButtonText;
    Ref<Button> _retryButton;
    Ref<Button> _helpButton;
};

/// The strip below the popup: the game's version, and a button that copies the player's id for customer support.
class ConnectionRequiredInfoView : public ui::ComponentView {
public:
    static constexpr const char* localizationKeyCopyPlayerId = "OptionsCopyUserIdLabel";
    static constexpr const char* localizationKeyCopyPlayerIdWarning = "OptionsDontShareYourUserIdLabel";
    static constexpr const char* localizationKeyCopiedClipboard = "CopiedToClipboard";
    /// Seconds of each fade of the warning.
    static constexpr float animationDuration = 0.5F;

    void Describe(Fields& fields) override;

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnShow() override;
    void OnClickCopyPlayerIdButton();
    /// Tells that the id was copied, then gives the warning back; a press during the animation does not restart it.
    void DoFadeAndChangeText();
    void SetWarningText(const char* key);

    Ref<Label> _copyPlayerIdText;
    Ref<Label> _copyPlayerIdWarningText;
    Ref<Label> _gameVersionText;
    Ref<Button> _copyPlayerIdButton;
    bool _isShowingCopiedAnimation = false;
};

/// Lights its signal bars one after another until the connection is back.
class ConnectionRequiredLostConnectionView : public Component {
public:
    /// Seconds between two steps of the bars.
    static constexpr float animationTime = 0.4F;

    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void ResetAnimation();
    Routine ShowAnimation();

    /// The first stays as the scene sets it; the two after it light up in turn.
    std::vector<Ref<SceneObject>> _imagesIcon;
};

}  // namespace karvex::metagame
