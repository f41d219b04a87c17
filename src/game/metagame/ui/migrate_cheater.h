#pragma once

#include <string>

#include "framework/ui/popups/popup_view.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex {
class Label;
class LayoutGroup;
}  // namespace karvex

namespace karvex::menus {
class ConfirmPopup;
class DialogPopup;
}  // namespace karvex::menus

namespace karvex::metagame {

struct MigratePopupData {
    bool hasCustomerSupportButton = false;
    std::string titleKey;
    std::string contentKey;
    std::string banTimeText;
    std::string banReasonText;
};

/// Explains why the server refuses the player, and offers a new game, customer support or an appeal.
class MigratePopupView : public ui::PopupView {
public:
    using PopupView::Show;

    Signal<> StartNewGameClick;
    Signal<> CustomerSupportClick;
    Signal<> AppealClick;

    void Describe(Fields& fields) override;
    void Show(const MigratePopupData& data);

private:
    /// Up, the player cannot close it by tapping outside or with the back key.
    void OnEnable() override;
    void OnClose();
    void OnStartANewGamePressed() { StartNewGameClick(); }
    void OnCustomerSupportPressed() { CustomerSupportClick(); }
    void OnAppealClick() { AppealClick(); }

    /// Shown or hidden in the row below.
    Ref<SceneObject> _customerSupportButton;
    /// The frame's "Buttons" row, which spaces the visible buttons evenly.
    Ref<LayoutGroup> _buttonsAnchor;
    Ref<Label> _labelTitle;
    Ref<Label> _labelContent;
};

/// A confirmation of its own for starting over. The controller below asks on the shared confirm popup instead, which
/// says yes or no as this one would.
class MigrateConfirmPopupView : public ui::PopupView {
public:
    using PopupView::Show;

    Signal<> ConfirmClick;

    void Describe(Fields& fields) override;

private:
    void OnConfirmClick() { ConfirmClick(); }
};

/// Answers a ban, or a refusal to migrate, with that popup. It sits beside or above the scene's PopupFactory.
class MigrateCheaterViewController : public Component {
public:
    static constexpr const char* banTimeTitle = "CheaterBanPopupTitle";
    static constexpr const char* banTimeContent = "CheaterBanPopupContent";
    static constexpr const char* suspendTimeTitle = "CheaterSuspendPopupTitle";
    static constexpr const char* suspendTimeContent = "CheaterSuspendPopupContent";
    static constexpr const char* suspendTimeContentBanTime = "CheaterSuspendPopupContentBanTime";
    static constexpr const char* ConfirmationTitle = "MetagameMigrationFailedCheaterConfimationTopbar";
    static constexpr const char* ConfimationText = "MetagameMigrationFailedCheaterConfimationText";
    static constexpr const char* ErrorNoConnectionTitleKey = "ErrorConnectionTitle";
    static constexpr const char* DefaultErrorMsgKey = "TournamentConnectionError";

private:
    void OnStart() override;
    void OnDestroy() override;
    void OnPlayerIsTaggedAsCheater(const CheaterResponseData& data);
    void OnPlayerIsAttemptingToMigrate();
    void ShowPopup(const MigratePopupData& data);
    void OnStartCreatingNewSave();
    void OnNewSaveAnswered(bool confirmed);
    void OnCustomerSupportClick();
    void OnAppealClick();
    void ShowConnectionError();

    Ref<menus::DialogPopup> _dialogPopup;
    Ref<MigratePopupView> _migratePopupView;
    /// The generic confirmation popup asks whether to start a new game.
    Ref<menus::ConfirmPopup> _migrateConfirmPopupView;
};

}  // namespace karvex::metagame
