#include "game/home/home_screen.h"

#include <algorithm>

#include "base/numbers.h"
#include "engine/routines/waits.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/windows/window_factory.h"
#include "game/achievements/achievements_app_delegate.h"
#include "game/achievements/view/achievement_unlocked.h"
#include "game/app/app.h"
#include "game/app/boot/game_initializer.h"
#include "game/app/home_slots.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/home/slots/home_screen_slot_container.h"
#include "game/home/slots/slot_components.h"
#include "game/level/hud/hint_display.h"
#include "game/menus/bottom_bar.h"

namespace karvex::home {

KARVEX_COMPONENT(HomeScreenBackgroundView);
KARVEX_COMPONENT(HomeScreenSlotCardsView);
KARVEX_COMPONENT(NewHomeScreenView);

void HomeScreenBackgroundView::Describe(Fields& fields) {
    fields.Required("backgroundImage", _backgroundImage);
}

void HomeScreenBackgroundView::SetSprite(const Sprite& picture) {
    _backgroundImage->SetSprite(picture);
}

void HomeScreenSlotCardsView::Describe(Fields& fields) {
    fields.Required("characterPreviewRootParent", _characterPreviewRootParent);
    fields.Required("slotsRootParent", _slotsRootParent);
    fields.Required("cardsScroller", _cardsScroller);
    fields("cardAnimDuration", _cardAnimDuration);
    fields("cardAnimDelay", _cardAnimDelay);
    fields("cardAnimationCurve", _cardAnimationCurve);
    fields("scrollMoveThreshold", _scrollMoveThreshold);
}

void HomeScreenSlotCardsView::OnCreate() {
    _cardsScroller->Scrolled.Subscribe(this, &HomeScreenSlotCardsView::OnScrolled);
}

void HomeScreenSlotCardsView::OnScrolled(Vector2 position) {
    if (std::abs(position.x - _lastScrollValue) < _scrollMoveThreshold) return;
    _lastScrollValue = position.x;
    OnCardsScrollMove();
}

void NewHomeScreenHints::AddHint(HintType hintType, const Ref<level::HintDisplay>& hint) {
    _hints.insert_or_assign(hintType, hint);
    if (!IsAllHintsLoaded()) return;
    OnAllHintsLoaded();
    OnAllHintsLoaded.Clear();
}

Ref<level::HintDisplay> NewHomeScreenHints::GetHint(HintType hintType) const {
    const auto found = _hints.find(hintType);
    return found == _hints.end() ? nullptr : found->second;
}

void NewHomeScreenHints::RemoveHint(HintType hintType) {
    _hints.erase(hintType);
}

bool NewHomeScreenHints::IsAllHintsLoaded() const {
    return _hints.size() == EnumValues<HintType>().size();
}

void UnlockAnimData::Describe(Fields& fields) {
    fields("scrollAnimCurve", scrollAnimCurve);
    fields("scrollAnimTime", scrollAnimTime);
    fields("idleWait", idleWait);
    fields("imageTransitionTime", imageTransitionTime);
    fields("wiggleLockDuration", wiggleLockDuration);
    fields("wiggleShakeVec", wiggleShakeVec);
    fields("lockPadSpriteSwitchTime", lockPadSpriteSwitchTime);
}

void NewHomeScreenView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("homeScreenBackgroundView", _homeScreenBackgroundView);
    fields.Required("homeScreenSlotCardsView", _homeScreenSlotCardsView);
    fields.Required("scrollRect", _scrollRect);
    fields("unlockAnimData", _unlockAnimData);
}

void NewHomeScreenView::DoUnlockCardAnim(LockComponentView& lock, ImageComponentView* /*image*/,
                                         std::function<void()> onFinish) {
    if (_unlockAnimRoutine) {
        lock.Lock(false);
        lock.EnableRequirementText(false);
        if (onFinish) onFinish();
        return;
    }
    _onHomeScreenDismiss = Guard(this, &NewHomeScreenView::StopUnlockRoutine);
    _unlockAnimRoutine = App::RoutineHelper().StartRoutine(UnlockCard(&lock, std::move(onFinish)));
}

void NewHomeScreenView::StopUnlockRoutine() {
    App::RoutineHelper().StopRoutine(_unlockAnimRoutine);
    // The window is shared by every visit, and a stopped routine never reaches its finish: the row would stay frozen
    // on the next visits until some other card unlocked.
    _scrollRect->SetDraggable(true);
}

void NewHomeScreenView::Dismiss(bool instant) {
    RunDismissHook();
    WindowView::Dismiss(instant);
}

void NewHomeScreenView::RunDismissHook() {
    if (const auto hook = std::exchange(_onHomeScreenDismiss, {})) hook();
}

Routine NewHomeScreenView::UnlockCard(Ref<LockComponentView> lock, std::function<void()> onFinish) {
    // The routine runs on the application's helper, which outlives the window at the scene's end.
    const Ref<NewHomeScreenView> self = this;
    const float start = Time::Now();
    _scrollRect->SetDraggable(false);
    lock->Lock(true);
    lock->EnableRequirementText(true);
    while (app::GameInitializer::IsRunning()) co_await NextFrame();
    co_await ScrollToCard(lock);
    if (!self) co_return;
    co_await Seconds(_unlockAnimData.idleWait);
    if (!self) co_return;
    co_await FadeLock(lock);
    if (!self) co_return;
    FinishUnlock(lock);
    const bool playedLongEnough = Time::Now() - start > unlockAnimMinPlayTime;
    // The unlock is over: a later dismissal of the screen has no routine of it to stop.
    _onHomeScreenDismiss = {};
    // The routine ends before the card is told, so that an unlock started from that news plays in full rather than
    // finding this one still running and jumping to the unlocked state.
    App::RoutineHelper().StopRoutine(_unlockAnimRoutine);
    if (playedLongEnough && onFinish) onFinish();
}

Routine NewHomeScreenView::ScrollToCard(Ref<LockComponentView> lock) {
    if (!lock) co_return;
    RectTransform& content = _scrollRect->Content();
    content.SetAnchoredPosition({0, content.AnchoredPosition().y});
    const Ref<BaseSlotView> slotView = lock->GetComponentInChildren<BaseSlotView>(true);
    if (!slotView) co_return;
    const Ref<Transform> holder = slotView->GetTransform().Parent();
    const Ref<Transform> containerNode = holder ? holder->Parent() : nullptr;
    if (!containerNode) co_return;
    const float startTime = Time::Now();
    const float endTime = startTime + _unlockAnimData.scrollAnimTime;
    // The row is laid out after the late updates; before that every card stands at the start.
    co_await NextFrame();
    WidgetSystem::UpdateNow();
    if (!containerNode) co_return;
    const float target = cardWidth - containerNode->LocalPosition().x;
    // A card within the first card width is on the screen already. Waiting for the layout to carry it further, as
    // it never will, would keep the row from scrolling until the screen is left.
    if (target >= 0) co_return;
    float value = 0;
    while (value < 1) {
        // The routine runs on the application's helper, which outlives the window: a scene change mid-scroll takes
        // the row away.
        if (!_scrollRect) co_return;
        // With no scroll time the row goes there at once: a fraction held at 0 would never let the loop end.
        const float t =
            endTime > startTime ? std::clamp((Time::Now() - startTime) / (endTime - startTime), 0.0F, 1.0F) : 1;
        value = _unlockAnimData.scrollAnimCurve.Evaluate(t);
        RectTransform& row = _scrollRect->Content();
        row.SetAnchoredPosition({target * std::clamp(value, 0.0F, 1.0F), row.AnchoredPosition().y});
        co_await NextFrame();
    }
}

Routine NewHomeScreenView::FadeLock(Ref<LockComponentView> lock) {
    if (!lock) co_return;
    const Ref<ui::CustomGradient> gradient = lock->CustomGradient();
    const Color startColor = gradient ? gradient->GetStartColor() : Color::White;
    const Color endColor = gradient ? gradient->GetEndColor() : Color::White;
    const float now = Time::Now();
    const float transitionEnd = now + _unlockAnimData.imageTransitionTime;
    const float padSwitchTime = now + _unlockAnimData.lockPadSpriteSwitchTime;
    lock->WiggleLock(_unlockAnimData.wiggleLockDuration, _unlockAnimData.wiggleShakeVec);
    bool switched = false;
    while (Time::Now() < transitionEnd) {
        // The padlock's picture is switched on the lock too, so the step ends with it as well as with the gradient.
        if (!gradient || !lock) co_return;
        if (!switched && Time::Now() > padSwitchTime) {
            lock->SwitchLockSprite();
            switched = true;
        }
        const float t = std::clamp(1 - (transitionEnd - Time::Now()) / _unlockAnimData.imageTransitionTime, 0.0F, 1.0F);
        // Each colour keeps its hue and fades from the alpha it had, rounded to whole 255ths. The gradient's colours
        // are fractions of 1 here, not 8-bit values: rounded to whole fractions, the lock would not fade but jump
        // from shown to clear halfway through.
        const auto faded = [t](Color color) {
            color.a = RoundHalfEven((1 - t) * color.a * 255) / 255;
            return color;
        };
        gradient->SetColors(faded(startColor), faded(endColor));
        co_await NextFrame();
    }
}

void NewHomeScreenView::FinishUnlock(const Ref<LockComponentView>& lock) {
    _scrollRect->SetDraggable(true);
    if (!lock) return;
    lock->Lock(false);
    lock->EnableRequirementText(false);
}

NewHomeScreenViewController::NewHomeScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::Home, input) {
    _newHomeScreenView = AddWindow<NewHomeScreenView>();
    AddTopBar();
    AddWindowViewController(menus::BottomBarFactory::GetBottomBarViewController(input));
    // The mini card's controller goes with this screen controller rather than with the scene's managed ones: the
    // home screen's controller is made afresh at every showing, and each of them would leave one more behind there,
    // still answering the popups of a screen that is gone. Its window is taken here rather than lazily: the controller
    // listens to the window's card from its construction on.
    achievements::AchievementsAppDelegate& root = App::AchievementsApplication();
    _achievementUnlockedViewController = std::make_unique<achievements::AchievementUnlockedViewController>(
        input.WindowRepository()->Get<achievements::AchievementUnlockedView>(), root.RewardsPendingDisplay(),
        *input.ViewPresenter);
    _homeScreenSlotContainerViewController =
        std::make_unique<HomeScreenSlotContainerViewController>(_newHomeScreenView, input, app::HomeSlots());
}

NewHomeScreenViewController::~NewHomeScreenViewController() {
    _achievementUnlockedViewController->Dispose();
}

void NewHomeScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    _homeScreenSlotContainerViewController->Present();
    // The achievements' card is shown only while the home screen is up: it learns here when that starts and ends,
    // since it outlives the screen's showings with this controller.
    _achievementUnlockedViewController->OnHomeScreenPresented();
}

void NewHomeScreenViewController::OnDismiss() {
    _achievementUnlockedViewController->OnHomeScreenDismissed();
    _homeScreenSlotContainerViewController->OnDismiss();
    MenuScreenViewController::OnDismiss();
}

}  // namespace karvex::home
