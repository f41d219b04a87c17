#include "game/home/slots/home_screen_slot_container.h"

#include <algorithm>

#include "engine/routines/waits.h"
#include "engine/scene/time.h"
#include "engine/sdk/reporting.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/ui_control.h"
#include "game/app/app.h"
#include "game/app/boot/game_initializer.h"
#include "game/bundles/bundles.h"
#include "game/home/home_screen.h"
#include "game/home/home_screen_analytics.h"
#include "game/home/home_screen_background.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/menus/shell/menus_ui_control.h"

namespace karvex::home {

KARVEX_COMPONENT(HomeScreenSlotView);
KARVEX_COMPONENT(HomeScreenSlotContainer);

namespace {

void CollectSlotViews(Transform& node, std::vector<Ref<HomeScreenSlotView>>& views) {
    if (!node.GetSceneObject().ActiveSelf()) return;
    if (const Ref<HomeScreenSlotView> view = node.GetComponent<HomeScreenSlotView>()) views.push_back(view);
    for (int index = 0; index < node.ChildCount(); ++index) CollectSlotViews(node.GetChild(index), views);
}

}  // namespace

void HomeScreenSlotView::Describe(Fields& fields) {
    fields("viewIndex", _viewIndex);
    fields("cardAnimDuration", _cardAnimDuration);
    fields("cardAnimDelay", _cardAnimDelay);
    fields("curve", _curve);
}

void HomeScreenSlotView::SetAnimInfo(int viewIndex, float cardAnimDuration, float cardAnimDelay, const Curve& curve) {
    _viewIndex = viewIndex;
    _cardAnimDuration = cardAnimDuration;
    _cardAnimDelay = cardAnimDelay;
    _curve = curve;
}

void HomeScreenSlotView::DoAnimate(std::function<void()> onAnimationFinished) {
    if (GetSceneObject().ActiveInHierarchy()) StartRoutine(Animate(std::move(onAnimationFinished)));
}

Routine HomeScreenSlotView::Animate(std::function<void()> onAnimationFinished) {
    RectTransform& holder = *GetComponent<RectTransform>();
    // The card is the holder's first child, placed once its template has loaded; a holder without one still slides.
    const Ref<SceneObject> card =
        GetTransform().ChildCount() > 0 ? &GetTransform().GetChild(0).GetSceneObject() : nullptr;
    const float delay = _cardAnimDelay * static_cast<float>(_viewIndex);
    if (card) card->SetActive(false);
    if (delay > 0) co_await Seconds(delay);
    const Vector2 target = holder.AnchoredPosition();
    const Vector2 start = target + Vector2(cardDist, 0);
    if (card) card->SetActive(true);
    holder.SetAnchoredPosition(start);
    float elapsed = 0;
    while (true) {
        const Vector2 distance = holder.AnchoredPosition() - target;
        if (distance.x * distance.x + distance.y * distance.y < 1e-10F) {
            if (onAnimationFinished) onAnimationFinished();
            co_return;
        }
        // A card with no duration authored lands at once rather than dividing by zero.
        const float t = _cardAnimDuration > 0 ? std::clamp(elapsed / _cardAnimDuration, 0.0F, 1.0F) : 1.0F;
        const float progress = std::clamp(_curve.Evaluate(t), 0.0F, 1.0F);
        holder.SetAnchoredPosition(start + (target - start) * progress);
        elapsed += Time::DeltaTime();
        co_await NextFrame();
    }
}

void HomeScreenSlotView::Expand() {
    RectTransform& rect = *GetComponent<RectTransform>();
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
}

void HomeScreenSlotContainer::Describe(Fields& fields) {
    fields("isAnimated", _isAnimated);
}

void HomeScreenSlotContainer::Setup(std::vector<std::shared_ptr<ISlotController>> slotControllers) {
    for (auto& controller : slotControllers) {
        if (std::ranges::find(_slotControllers, controller) == _slotControllers.end())
            _slotControllers.push_back(std::move(controller));
    }
}

std::vector<Ref<HomeScreenSlotView>> HomeScreenSlotContainer::SlotViews() const {
    std::vector<Ref<HomeScreenSlotView>> views;
    CollectSlotViews(GetTransform(), views);
    return views;
}

void HomeScreenSlotContainer::Present() {
    // A copy: a slot that is not valid leaves at once.
    const auto controllers = _slotControllers;
    for (const auto& controller : controllers) {
        if (controller->IsValid()) {
            controller->Present();
        } else {
            controller->Dismiss();
        }
    }
    // Every slot was not valid: the container has dismissed itself and is going, so no card is to slide in.
    if (_isDismissing) return;
    if (app::GameInitializer::IsRunning()) {
        _isWaitingForStartUp = true;
        app::GameInitializer::OnDispose().Subscribe(this, &HomeScreenSlotContainer::AnimateCards);
    } else if (!GetSceneObject().ActiveInHierarchy()) {
        // The home window shows once its screen has been presented: the cards slide in from then on.
        _waitForShow = App::RoutineHelper().StartRoutine(AnimateWhenShown());
    } else {
        AnimateCards();
    }
}

Routine HomeScreenSlotContainer::AnimateWhenShown() {
    const Ref<HomeScreenSlotContainer> self = this;
    co_await While([self] { return self && !self->GetSceneObject().ActiveInHierarchy(); });
    if (self && !self->_isDismissing) self->AnimateCards();
}

void HomeScreenSlotContainer::AnimateCards() {
    // The start-up driver is disposed of once; the container lets go of it as soon as it has been heard.
    if (std::exchange(_isWaitingForStartUp, false))
        app::GameInitializer::OnDispose().Unsubscribe(this, &HomeScreenSlotContainer::AnimateCards);
    const auto controllers = _slotControllers;
    for (const auto& controller : controllers) {
        const Ref<SceneObject> parent = controller->Parent();
        if (!parent) {
            sdk::Get<sdk::CrashReporter>().Report(sdk::Severity::Error, "AnimateCards - Slot parent is null",
                                                  {{"slotID", controller->SlotID()}});
            OnAnimationFinished();
            continue;
        }
        // A holder without its place component has no slide-in to play; its card counts as finished at once.
        const Ref<HomeScreenSlotView> slotView = parent->GetComponent<HomeScreenSlotView>();
        if (controller->IsValid() && _isAnimated && parent->ActiveInHierarchy() && slotView) {
            slotView->DoAnimate(Guard(this, &HomeScreenSlotContainer::OnAnimationFinished));
        } else {
            OnAnimationFinished();
        }
    }
}

void HomeScreenSlotContainer::OnAnimationFinished() {
    CheckSlotControllersVisibility();
    if (++_animationFinishedCount != static_cast<int>(_slotControllers.size())) return;
    OnStartAnimationFinished();
    OnStartAnimationFinished.Clear();
}

void HomeScreenSlotContainer::CheckSlotControllersVisibility() {
    for (const auto& controller : _slotControllers) {
        if (auto* provider = dynamic_cast<ISlotAnalyticsProvider*>(controller.get())) provider->CheckVisibility();
    }
}

void HomeScreenSlotContainer::NotifyDismiss(ISlotController& slotController) {
    if (_isDismissing) return;
    const bool othersLeft =
        TakeOutSlot(slotController, _slotControllers, _dismissedControllersAmount, [](SceneObject& parent) {
            if (const Ref<HomeScreenSlotView> slotView = parent.GetComponent<HomeScreenSlotView>()) slotView->Expand();
        });
    if (!othersLeft) Dismiss();
}

void HomeScreenSlotContainer::Dismiss() {
    if (!DismissSlots(*this, _isDismissing, _slotControllers)) return;
    if (std::exchange(_isWaitingForStartUp, false))
        app::GameInitializer::OnDispose().Unsubscribe(this, &HomeScreenSlotContainer::AnimateCards);
    if (App::IsValid()) App::RoutineHelper().StopRoutine(_waitForShow);
    karvex::Destroy(GetSceneObject());
}

void HomeScreenSlotContainer::Enable(bool status) {
    GetSceneObject().SetActive(status);
}

void HomeScreenSlotContainer::OnDestroy() {
    // Destroyed with its scene: the cards still let go of what they hold.
    if (!_isDismissing) {
        _isDismissing = true;
        for (const auto& controller : _slotControllers) controller->Dismiss();
    }
}

HomeScreenSlotContainerViewController::HomeScreenSlotContainerViewController(const Ref<NewHomeScreenView>& view,
                                                                             const ui::ScreenViewControllerInput& input,
                                                                             const SlotTable& slots)
    : _view(view),
      _slotContainer(std::make_unique<SlotContainer>()),
      _analytics(std::make_shared<HomeScreenAnalytics>()),
      _menusUiControl(input.SceneObjectsReferences.MenusUiControl()),
      _homeScreenRemoteConfig(HomeScreenRemoteConfig::Get()) {
    _homeScreenBackgroundViewController = std::make_unique<HomeScreenBackgroundViewController>(
        App::Bundles(), _homeScreenRemoteConfig, view->HomeScreenBackgroundView());
    SlotInputs inputs;
    inputs.presenter = input.ViewPresenter;
    inputs.view = view;
    inputs.analytics = _analytics;
    inputs.routines = &App::RoutineHelper();
    inputs.metagameStatus = &App::MetagameStatus();
    // The unlock runs on the application's routine helper and may end after the home window has gone.
    inputs.unlockCardAnim = [view](LockComponentView& lock, ImageComponentView* image, std::function<void()> onFinish) {
        if (view) view->DoUnlockCardAnim(lock, image, std::move(onFinish));
    };
    _slotControllerTokens = slots.MakeTokens(inputs);
}

HomeScreenSlotContainerViewController::~HomeScreenSlotContainerViewController() {
    // A Home screen controller dropped while it is still presented (the menu scene torn down under it) takes its cards
    // down with it, so that none is left answering the connection for a screen that is gone.
    if (_isPresented) OnDismiss();
}

void HomeScreenSlotContainerViewController::Present() {
    // Presented again with no dismissal in between, the last build goes first, so that no card is shown twice.
    if (_isPresented) OnDismiss();
    _isPresented = true;
    // Read at each presentation as well as at construction: going back to the Home screen from one stacked above it
    // presents the same controller again, and that build follows the configuration the server has sent since.
    _homeScreenRemoteConfig = HomeScreenRemoteConfig::Get();
    App::WillLeaveMenus().Subscribe(this, &HomeScreenSlotContainerViewController::OnDismiss);
    App::LevelLoaded().Subscribe(this, &HomeScreenSlotContainerViewController::OnLevelLoaded);
    CreateCards(_homeScreenRemoteConfig);
    if (!HasCampaignCard()) {
        // A configuration that loses the way to the missions leaves the game unplayable: it gives way to the built-in
        // home screen.
        _logger.LogWarning("The home screen's configuration shows no campaign card; the built-in one is used");
        TakeDownCards();
        CreateCards(HomeScreenRemoteConfig());
    }
    _homeScreenBackgroundViewController->Present();
    for (const Ref<HomeScreenSlotContainer>& container : _slotContainers) {
        const bool hasValidSlot = container && std::ranges::any_of(container->SlotControllers(),
                                                                   [](const auto& slot) { return slot->IsValid(); });
        if (!hasValidSlot) ++_invalidContainerCount;
    }
    CheckFinishedAnimations();
    _view->HomeScreenSlotCardsView()->OnCardsScrollMove.Subscribe(
        this, &HomeScreenSlotContainerViewController::CheckCardsVisibility);
}

bool HomeScreenSlotContainerViewController::HasCampaignCard() const {
    return std::ranges::any_of(SlotControllers(), [](const std::shared_ptr<ISlotController>& slot) {
        const auto* card = dynamic_cast<const SlotControllerBase*>(slot.get());
        return slot->SlotID() == campaignSlot && card && card->HasView();
    });
}

void HomeScreenSlotContainerViewController::TakeDownCards() {
    _slotContainer->Dismiss();
    for (const Ref<HomeScreenSlotContainer>& container : _slotContainers) {
        if (container) container->OnStartAnimationFinished.UnsubscribeAll(this);
    }
    _slotContainers.clear();
    _builtSlotControllers.clear();
}

void HomeScreenSlotContainerViewController::CreateCards(const HomeScreenRemoteConfig& config) {
    std::vector<SlotRCValidator::ClientSlotContainerData> entries =
        SlotRCValidator::GenerateSlotContainersData(config.SlotContainersData, _slotControllerTokens);
    _slotContainers.clear();
    _builtSlotControllers.clear();
    // The coordinator keeps every container it was ever set up with: each build gets a fresh one, so that its present
    // and its dismissal go over this build's containers only.
    _slotContainer = std::make_unique<SlotContainer>();
    const HomeScreenSlotCardsView& cards = *_view->HomeScreenSlotCardsView();
    int cardNumber = 0;
    std::vector<ISlotContainer*> built;
    for (SlotRCValidator::ClientSlotContainerData& entry : entries) {
        const bool isCharacter = std::ranges::any_of(entry.SlotControllers(), [](const auto& slot) {
            return slot->SlotID() == HomeScreenSlotContainerViewController::characterPreviewSlot;
        });
        const Ref<SceneObject>& parent = isCharacter ? cards.CharacterPreviewRootParent() : cards.SlotsRoot();
        const Ref<SceneObject> asset = core::WeakReferenceController::LoadAssetFromBundle<SceneObject>(
            homeScreenContainersBundle, entry.ContainerName());
        // A missing template, or a cards view that lacks the root for it, skips the container: its controllers are
        // dropped without being set up.
        if (!asset || !parent) continue;
        const Ref<SceneObject> instance = Instantiate(asset, parent->GetTransform());
        const Ref<HomeScreenSlotContainer> container = instance->GetComponent<HomeScreenSlotContainer>();
        // A template in the bundle that is not a container is taken away again and skipped like a missing one.
        if (!container) {
            karvex::Destroy(*instance);
            continue;
        }
        _slotContainers.push_back(container);
        container->OnStartAnimationFinished.Subscribe(this, [this] { ++_finishedAnimationCount; });
        container->OnStartAnimationFinished.Subscribe(this,
                                                      &HomeScreenSlotContainerViewController::CheckFinishedAnimations);
        const std::vector<Ref<HomeScreenSlotView>> positions = container->SlotViews();
        std::vector<std::shared_ptr<ISlotController>> controllers;
        for (std::size_t index = 0; index < entry.SlotControllers().size(); ++index) {
            // A template with fewer places than its slots shows the first ones only.
            if (index >= positions.size()) break;
            const auto& controller = entry.SlotControllers()[index];
            // Every controller of the entries was made by its slot's token.
            const std::string& bundle = _slotControllerTokens.at(controller->SlotID()).ViewBundleName();
            controller->Setup(*container, bundle, config.GetAssetName(controller->SlotID()),
                              positions[index]->GetSceneObject());
            controllers.push_back(controller);
            positions[index]->SetAnimInfo(cardNumber - 1, cards.CardAnimDuration(), cards.CardAnimDelay(),
                                          cards.CardAnimationCurve());
            ++cardNumber;
        }
        // Places without a card are not left empty on the screen.
        for (std::size_t index = controllers.size(); index < positions.size(); ++index)
            positions[index]->GetSceneObject().SetActive(false);
        _builtSlotControllers.push_back(controllers);
        container->Setup(std::move(controllers));
        built.push_back(container.Get());
    }
    _slotContainer->Setup(built);
    _slotContainer->Present();
}

void HomeScreenSlotContainerViewController::CheckFinishedAnimations() {
    if (_finishedAnimationCount == static_cast<int>(_slotContainers.size()) - _invalidContainerCount) ShowAnalytics();
}

void HomeScreenSlotContainerViewController::ShowAnalytics() {
    // Once a build, though the last card may finish while the build is still being presented.
    if (_isReported) return;
    const auto* shell = dynamic_cast<const menus::MenusUiControl*>(_menusUiControl.Get());
    if (!app::GameInitializer::IsRunning() && shell && shell->IsRunningStartRoutine()) return;
    std::vector<HomeScreenAnalytics::HomeScreenCardData> cards;
    // Containers that have dismissed themselves, their cards not being valid, are reported too.
    for (const auto& controllers : _builtSlotControllers) {
        for (const auto& controller : controllers) {
            auto* provider = dynamic_cast<ISlotAnalyticsProvider*>(controller.get());
            if (!provider) continue;
            provider->CheckVisibility();
            cards.emplace_back(*provider);
        }
    }
    _isReported = true;
    _analytics->HomeScreenShow(cards);
}

void HomeScreenSlotContainerViewController::CheckCardsVisibility() {
    for (const Ref<HomeScreenSlotContainer>& container : _slotContainers) {
        if (container) container->CheckSlotControllersVisibility();
    }
}

std::vector<std::shared_ptr<ISlotController>> HomeScreenSlotContainerViewController::SlotControllers() const {
    std::vector<std::shared_ptr<ISlotController>> controllers;
    for (const Ref<HomeScreenSlotContainer>& container : _slotContainers) {
        if (!container || _slotContainer->IsDismissed(*container)) continue;
        for (const auto& controller : container->SlotControllers()) controllers.push_back(controller);
    }
    return controllers;
}

void HomeScreenSlotContainerViewController::OnDismiss() {
    // Leaving the menus, a level loading and the screen's own dismissal may each come: the cards go once, and a later
    // call finds nothing left to do.
    if (!std::exchange(_isPresented, false)) return;
    if (App::IsValid()) {
        App::WillLeaveMenus().Unsubscribe(this, &HomeScreenSlotContainerViewController::OnDismiss);
        App::LevelLoaded().Unsubscribe(this, &HomeScreenSlotContainerViewController::OnLevelLoaded);
    }
    _slotContainer->Dismiss();
    _homeScreenBackgroundViewController->Dismiss();
    if (_view) {
        _view->RunDismissHook();
        _view->HomeScreenSlotCardsView()->OnCardsScrollMove.Unsubscribe(
            this, &HomeScreenSlotContainerViewController::CheckCardsVisibility);
    }
    _builtSlotControllers.clear();
    _finishedAnimationCount = 0;
    _invalidContainerCount = 0;
    _isReported = false;
}

}  // namespace karvex::home
