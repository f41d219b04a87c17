#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/signal.h"
#include "engine/scene/component.h"
#include "framework/remoteconfig/actions/remote_actions.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/liveops/native_popup_renderer.h"
#include "game/liveops/popup_scheduler.h"
#include "game/liveops/web_view_controller.h"

namespace karvex::liveops {

class PopupTool;
class PopupToolOfferExecutor;

struct EligibilityToolRemoteConfig;

/// The remote-actions section as the server sends it.
struct EligibilityToolRemoteConfigPayload : remoteconfig::BaseRemoteConfigPayload<EligibilityToolRemoteConfig> {
    bool enabled = false;
    std::string apiToken;
    OrderedMap<std::string, remoteconfig::RCRules> rules;

    EligibilityToolRemoteConfig Convert() const override;
    void Describe(Fields& fields);
};

/// The game server's switch, token and rule switches for the remote actions.
struct EligibilityToolRemoteConfig
    : remoteconfig::BackendConfig<EligibilityToolRemoteConfig, "EligibilityToolRemoteConfig"> {
    using Payload = EligibilityToolRemoteConfigPayload;

    bool Enabled = false;
    std::string ApiToken;
    OrderedMap<std::string, remoteconfig::RCRules> Rules;

    remoteconfig::RCConfig GetRCConfig() const;
    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override;
    /// The same comparison of two module configurations: the switch, the token, and the rule ids in order with their
    /// switches.
    static bool IsDifferent(const remoteconfig::RCConfig& one, const remoteconfig::RCConfig& other);
};

/// The game's custom criteria fields, "~User.Region" and the like.
class EligibilityToolFieldFetcher : public remoteconfig::ILiveOpsCriteriaFieldFetcher {
public:
    explicit EligibilityToolFieldFetcher(const class EligibilityToolManager& manager) : _manager(&manager) {}

    std::optional<remoteconfig::CriteriaField> Fetch(std::string_view description) override;
    std::optional<std::vector<remoteconfig::CriteriaField>> FetchArray(std::string_view) override { return {}; }
    JsonValue AutoFetch(std::string_view) override { return {}; }

private:
    const EligibilityToolManager* _manager;
};

/// Runs the game's one remote action, "UnlockPVP", and what the live-ops popups ask for.
class EligibilityToolExecutor : public remoteconfig::ILiveOpsActionExecutor, public ILiveopsCallToAction {
public:
    static constexpr const char* UnlockPVP = "UnlockPVP";

    void ExecuteLiveOpsAction(const std::string& type, const std::string& payload, std::int32_t actionId) override;
    /// Only logged: no popup asks the game for anything of its own yet.
    void ExecutePopupAction(const PopupAction& action) override;

    Signal<> ExecuteUnlockPVP;
};

/// The object, kept across scenes and through restarts, under which the popup tool builds its views.
class RemoteActionsPopupSystem : public Component {
public:
    /// Created on first use.
    static RemoteActionsPopupSystem& Instance();
    /// Its scene object. Asking for the root makes the instance when there is none yet, or when the last one was
    /// destroyed, so the popup tool always has a root to build under rather than an empty one.
    static Ref<SceneObject> GetPopupRoot();
};

/// Keeps one remote-actions module for the current player and the game server's configuration, and re-creates it
/// when either changes.
class EligibilityToolManager : public Component {
public:
    EligibilityToolManager();
    ~EligibilityToolManager() override;

    /// The fonts that popups drawn natively may name, and the game's font of each. The game builds its scenes in code,
    /// so the list is the game's own rather than one set on the scene.
    static const std::vector<liveops::NamedFont>& BuiltinFonts();
    /// `BuiltinFonts` as the native view reads them.
    static std::map<std::string, std::string> PopupFonts();
    /// Raised whenever the popup tool reports a dismissed popup.
    static Signal<>& PopupToolDismissed();
    /// The preference that would keep the moment of the last offer; nothing stores it yet.
    static constexpr const char* lastEligibilityToolOfferDateTimeKey = "LastEligibilityToolOfferDateTimeKey";

    bool PvpUnlocked() const { return _pvpUnlocked; }

private:
    bool _pvpUnlocked = false;

public:
    DateTime LastEligibilityToolOfferDateTime;
    Signal<> OnPVPUnlockChanged;

    void HidePopupTool();
    bool IsShowingPopupTool() const;
    bool HasPendingPopupTool() const;
    void RetryPendingPopupTools();
    void FinalizePopupTool();
    /// The popup tool, once made. Only the tests read it, to show a popup and buy its offer.
    PopupTool* GetPopupTool() const { return _popupTool.get(); }

    void FinalizeRemoteActions();
    /// The module in use, if any. Only the tests read it, to wait until its rules have arrived.
    remoteconfig::RemoteActions* RemoteActions() const { return _remoteActions.get(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnChanged();
    void InitializeRemoteActions();
    void InitializePopupTool(bool useNativeRenderer);
    static bool CanShowPopupTool();
    static void HandlePopupToolShown(const std::string& popupId);
    void ExecuteUnlockPvp();

    std::unique_ptr<EligibilityToolFieldFetcher> _fieldFetcher;
    std::unique_ptr<EligibilityToolExecutor> _executor;
    std::unique_ptr<remoteconfig::RemoteActions> _remoteActions;
    // The popup tool's configuration only points at its offer executor, so the manager owns it; declared before the
    // tool, it is destroyed after it.
    std::unique_ptr<PopupToolOfferExecutor> _offerExecutor;
    std::unique_ptr<PopupTool> _popupTool;
    std::string _cachedPlayerId;
    /// The configuration the module in use was built with.
    std::optional<remoteconfig::RCConfig> _cachedRemoteActionsConfig;
};

}  // namespace karvex::liveops
