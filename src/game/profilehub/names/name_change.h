#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "engine/routines/routine_handle.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/profilehub/name_policy.h"

namespace karvex {
class Button;
class Label;
class TextInput;
}  // namespace karvex

namespace karvex::profilehub {

/// The popup "NameChangePopup": the new name, the rule and the cooldown.
class NameChangePopup final : public ui::PopupView {
public:
    struct SetupInfo {
        std::string PlayerName;
        bool CanChange = true;
        bool ForceChange = false;
        std::optional<DateTime> TimeToChange;
        int MaxChars = NamePolicy::MaxCharacters;
        int MinutesBeforeNextChange = NamePolicy::MinutesBeforeNextChange;
        bool IsClanName = false;
        bool IsSelectNameActive = false;
    };

    static constexpr const char* playerNameTitleKey = "PlayerSelectName";
    static constexpr const char* timeUntilNextNameChangeKey = "NextNameChange";
    static constexpr const char* defaultNameChangeWarningKey = "ChangeNameWarning";
    static constexpr const char* warningCharCountKey = "NameSelectCharCountWarn";
    static constexpr const char* sameNameNoDifferenceWarningKey = "PlayerEditSameNameError";
    static constexpr const char* blacklistCaughtWarningKey = "ClanNameBlacklistWarning";
    static constexpr const char* nameNotAllowedWarningKey = "PlayerNameNotAllowed";
    static constexpr const char* serverErrorTryAgainKey = "NameSeverErrorTryAgain";

    /// With the input's text as typed.
    Signal<const std::string&> ConfirmClick;
    Signal<> SelectNameClick;

    void Describe(Fields& fields) override;

    void Setup(const SetupInfo& setupInfo);
    void ActiveLoading(bool enable);
    void ShowWarning(const std::string& message);
    void ShowSameNameWarning();
    void ShowBlacklistWarning();
    void ShowMinCharWarning();
    void ShowServerError();
    void ShowNameNotAllowedError();
    void ChangeSelectedName(const std::string& selectedName);
    /// What the input field, the confirm button and the cooldown line show, for whoever checks the popup from outside
    /// its widgets (the name the player would send, whether it can be sent, how long is left).
    const std::string& InputText() const;
    bool ConfirmInteractable() const;
    const std::string& CooldownText() const;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    Routine Countdown();

    Ref<Button> _confirmButton;
    Ref<Button> _selectNameButton;
    Ref<Button> _cancelButton;
    Ref<TextInput> _inputField;
    Ref<Label> _warningMessage;
    Ref<SceneObject> _cooldownSign;
    Ref<Label> _cooldownMessage;
    Ref<Label> _title;
    Ref<SceneObject> _loading;
    std::optional<DateTime> _nextNameChangeDate;
    int _minutesBeforeNextChange = NamePolicy::MinutesBeforeNextChange;
    bool _isSelectNameActive = false;
    RoutineHandle _countdown;
};

/// A notice that a player or squad name breaks the name policy.
class ViolatesNamePolicyPopup final : public ui::PopupView {
public:
    static constexpr const char* playerNamePolicyKey = "NamePolicyViolatesNamePolicy";
    static constexpr const char* squadNamePolicyKey = "NamePolicyViolatesClanNamePolicy";

    Signal<> OkClicked;

    void Describe(Fields& fields) override;
    void SetupPlayerName();
    void SetupClanName();

protected:
    void OnCreate() override;

private:
    Ref<Label> _policyText;
    Ref<Button> _okButton;
};

/// Opens the name-change popup and carries a typed name through the policy to the server.
class NameChangeViewController final : public Tracked {
public:
    NameChangeViewController(ui::LazyViewReference<NameChangePopup> popup, std::shared_ptr<INamePolicyDAL> policyDAL,
                             bool forceChange);
    ~NameChangeViewController() override;

    Signal<> NameChangePopupOpen;
    Signal<> NameChangePopupClose;

    void Show();
    bool IsShowing() const;
    // Named as its type, which the members below therefore call by its namespace.
    profilehub::NamePolicy& NamePolicy() { return _namePolicy; }

private:
    void OnConfirm(const std::string& text);
    void OnResult(profilehub::NamePolicy::PlayerNameErrors result);
    void OnSelectName();
    void OnDismissed();

    /// Made again if its scene ended; none only once the popup factory that makes it has gone with the menus, so each
    /// use checks.
    ui::LazyViewReference<NameChangePopup> _popup;
    profilehub::NamePolicy _namePolicy;
    bool _forceChange = false;
};

}  // namespace karvex::profilehub
