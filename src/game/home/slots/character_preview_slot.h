#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/routines/routine_handle.h"
#include "game/home/booth/dezive_model.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/home/slots/slot_table.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex

namespace karvex::level {
class HintDisplay;
}

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::pvp {
class MultiplayerManager;
}

namespace karvex::home {

class LoadingComponentView;
class NewHomeScreenHints;
class OfflineComponentView;
class PipNotificationComponentView;

/// The booth that the character card shows, from the booth bundle. The bundle's name, the instance kept
/// (`instantiatedReference`) and `GetModel` are those of the shared booth loader; this one names the card's own booth.
class HomeScreenDeziveBoothAssetLoader : public DeziveBoothAssetLoader {
public:
    static constexpr std::string_view AssetName = "DeziveModelBooth_CharacterPreview";

    HomeScreenDeziveBoothAssetLoader() : DeziveBoothAssetLoader(AssetName) {}
};

/// How a press shows before the button acts: the colour the button fades to, and the wait before it acts.
class ButtonFeedbackInfo {
public:
    /// How long the colour takes to change. The toolkit's buttons carry no fade of their own, so the card's buttons
    /// use the one of the home screen's card buttons.
    static constexpr float FadeDuration = 0.1F;

    ButtonFeedbackInfo() = default;
    ButtonFeedbackInfo(Color desiredColor, float clickDelay) : _desiredColor(desiredColor), _clickDelay(clickDelay) {}

    Color DesiredColor() const { return _desiredColor; }
    float ClickDelay() const { return _clickDelay; }

private:
    Color _desiredColor = Color::White;
    float _clickDelay = 0.35F;
};

/// One of the card's buttons: it tints, sounds and then acts, one press at a time across the home screen. Its parts
/// are read as the record's own fields: accessors named `Label` and `HintDisplay` would hide those classes here.
struct ButtonData {
    Ref<Button> button;
    Ref<Image> image;
    Ref<Label> text;
    /// The marker of the button's hint, as the home screen's registry holds it.
    Ref<level::HintDisplay> hintDisplay;
    /// The gear button has no pip, so each use checks it.
    Ref<PipNotificationComponentView> pipNotificationView;

    void Describe(Fields& fields);
    void Setup(std::function<void()> onClick, core::IRoutineHelper& routineHelper, ButtonFeedbackInfo feedback);
    void Dismiss();
    void SetActive(bool state) const;
    bool IsClicking() const { return _clickRoutine.IsRunning(); }

private:
    Routine ClickFeedback(ButtonFeedbackInfo feedback);
    void OnButtonClicked();

    std::function<void()> _onClick;
    /// Given at `Setup`: none for a button dismissed before it was set up.
    core::IRoutineHelper* _routineHelper = nullptr;
    RoutineHandle _clickRoutine;
    ButtonFeedbackInfo _buttonFeedbackInfo;
    /// What holds the home screen's click lock while this button's feedback runs.
    std::shared_ptr<Tracked> _lockHolder = std::make_shared<Tracked>();
};

/// The character card: the player in the equipped gear, turned by dragging, over the arsenal, upgrade and gear buttons.
class CharacterPreviewSlotView : public BaseSlotView {
public:
    /// Drawn by the card's camera: the booth's layers, and the default one unless the quality is low.
    static constexpr LayerMask LowQualityCullingMask = 2592;
    static constexpr LayerMask CullingMask = 2593;

    void Describe(Fields& fields) override;

    void Setup(bool haveAnyDeziveRifle, bool isPvpUnlocked, DeziveModelProvider& deziveModelProvider,
               core::IRoutineHelper& routineHelper, std::function<void()> onArsenalClick,
               std::function<void()> onGearClick, std::function<void()> onUpgradeClick, NewHomeScreenHints& hints);
    void OnBundleRequested();
    void OnBundleReady();
    void OnDisconnect(bool isBundleReady);
    float ViewAspectRatio() const;
    bool IsVisible() const override { return true; }

    const ButtonData& ArsenalButtonData() const { return _arsenalButtonData; }
    const ButtonData& UpgradeButtonData() const { return _upgradeButtonData; }
    const ButtonData& GearButtonData() const { return _gearButtonData; }
    /// For the tests, with the gear button's data above: what the card was given.
    const Ref<DeziveModelView>& ModelView() const { return _deziveModelView; }

private:
    void OnDismiss() override;
    Routine SynchronizeTextSizes();

    Ref<LoadingComponentView> _loadingComponentView;
    Ref<OfflineComponentView> _offlineComponentView;
    Ref<DeziveModelView> _deziveModelView;
    Ref<Image> _modelPreviewImage;
    ButtonData _arsenalButtonData;
    ButtonData _gearButtonData;
    ButtonData _upgradeButtonData;
    Color _buttonHoverEnabledColor{0.85F, 0.89F, 0.93F};
    float _clickDelay = 0.35F;

    DeziveModelProvider* _deziveModelProvider = nullptr;
    NewHomeScreenHints* _newHomeScreenHints = nullptr;
    /// Given at `Setup`, which a presentation without the home window skips; the dismissal still comes.
    core::IRoutineHelper* _routineHelper = nullptr;
    /// Upgrade, arsenal, gear.
    std::array<ButtonData*, 3> _buttons{};
    RoutineHandle _textSizes;
};

class CharacterPreviewSlotController : public BaseSlotController<CharacterPreviewSlotView> {
public:
    CharacterPreviewSlotController(const std::string& slotID, const SlotInputs& inputs);
    ~CharacterPreviewSlotController() override;

    void Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath, const std::string& assetName,
               SceneObject& parent) override;
    void Present() override;
    void Dismiss() override;
    core::IRoutineHelper& RoutineHelper() const override { return _routineHelper; }
    /// The card waits for no server data.
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override { return {}; }

    void UpdatePipNotifications();
    /// For the tests: the provider of the current presentation, or none.
    DeziveModelProvider* ModelProvider() const { return _deziveModelProvider.get(); }
    Ref<CharacterPreviewSlotView> View() const { return GetView(); }

private:
    void RequestBundles();
    void OnBundlesReady();
    void OnDisconnected();
    void OnArsenalClick();
    void OnGearClick();
    void OnUpgradeClick();
    void UpdateUpgradesPipNotifications();
    void UpdateArsenalPipNotifications();
    void Unsubscribe();

    metagame::IMetagameStatus* _metagameStatus;
    core::IRoutineHelper& _routineHelper;
    Ref<NewHomeScreenView> _newHomeScreenView;
    pvp::MultiplayerManager* _multiplayerManager;
    /// Made at each `Present`, so none before the first.
    std::unique_ptr<DeziveModelProvider> _deziveModelProvider;
};

}  // namespace karvex::home
