#include "framework/ui/toasts/toaster.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/log.h"
#include "engine/scene/global.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/services/service_locator.h"
#include "framework/ui/screens/ui_control.h"

namespace karvex::ui {

KARVEX_COMPONENT(BaseToasterEntry);
KARVEX_COMPONENT(ToasterView);
KARVEX_ASSET(ToasterConfig);

namespace {

Vector2 AnchorOf(ToasterStartPoint startPoint) {
    constexpr Vector2 Anchors[] = {{0.5F, 1}, {1, 1}, {1, 0.5F}, {1, 0}, {0.5F, 0}, {0, 0}, {0, 0.5F}, {0, 1}};
    return Anchors[static_cast<int>(startPoint)];
}

/// Off the screen from that point, along one axis; `corners` chooses it where there are two.
Vector2 Outwards(ToasterStartPoint startPoint, ToasterSlideDirection corners) {
    const Vector2 outwards = AnchorOf(startPoint) * 2 - Vector2{1, 1};
    if (outwards.x == 0 || outwards.y == 0) return outwards;
    return corners == ToasterSlideDirection::Vertical ? Vector2{0, outwards.y} : Vector2{outwards.x, 0};
}

}  // namespace

void ToasterEntryData::Describe(Fields& fields) {
    fields("StartPoint", StartPoint);
    fields("Direction", Direction);
    fields("Ease", Ease);
    fields("ShowTime", ShowTime);
    fields("SlideDuration", SlideDuration);
    fields("AutoHide", AutoHide);
}

std::optional<bool> ToasterBehaviourConfig::Allows(MenusScreen screen) const {
    switch (ToasterBehaviour) {
        case karvex::ui::ToasterBehaviour::Instant: return true;
        case karvex::ui::ToasterBehaviour::ScreenWhitelist: return std::ranges::count(ScreenWhiteList, screen) > 0;
        case karvex::ui::ToasterBehaviour::ScreenBlacklist: return std::ranges::count(ScreenBlackList, screen) == 0;
    }
    return std::nullopt;
}

void BaseToasterEntry::Show(const ToasterEntryData& entryData, const std::any& /*args*/, bool autoPlay) {
    _toasterEntryData = entryData;
    _rectTransform = GetComponent<RectTransform>();
    _endPosition = _rectTransform->AnchoredPosition();
    _startPosition =
        _endPosition + Vector2::Scale(Outwards(entryData.StartPoint, entryData.Direction), _rectTransform->Size());
    _rectTransform->SetAnchoredPosition(_startPosition);
    if (autoPlay) PlayTweenIn();
}

void BaseToasterEntry::PlayTweenIn() {
    SlideTo(_endPosition).OnComplete([this] { OnTweenShowCompleted(); });
}

void BaseToasterEntry::PlayTweenOut() {
    SlideTo(_startPosition).OnComplete([this] { OnTweenHideCompleted(); });
}

void BaseToasterEntry::OnTweenShowCompleted() {
    if (_toasterEntryData.AutoHide) _motion = tween::After(this, _toasterEntryData.ShowTime, [this] { Dismiss(); });
}

Tween& BaseToasterEntry::SlideTo(Vector2 position) {
    const auto rect = GetComponent<RectTransform>();
    const auto move = [rect](Vector2 to) { rect->SetAnchoredPosition(to); };
    _motion.Kill();
    _motion = tween::FromTo(this, rect->AnchoredPosition(), position, _toasterEntryData.SlideDuration, move);
    return _motion.SetEase(_toasterEntryData.Ease);
}

void ToasterConfigEntry::Describe(Fields& fields) {
    fields("EntryData", EntryData);
    fields("Template", Template);
}

void ToasterConfig::Describe(Fields& fields) {
    fields("ScreenBorderoffset", ScreenBorderoffset);
    fields("Spacing", Spacing);
    fields("ToasterEntries", ToasterEntries);
}

Global<std::vector<ToasterView::ScreenScheduledToaster>> ToasterView::_screenScheduledToasters;

void ToasterView::Describe(Fields& fields) {
    fields("isGameUIScene", _isGameUIScene);
    fields.Required("Config", _config);
    fields("MenusUiControl", _menusUiControl);
}

void ToasterView::OnStart() {
    core::ServiceLocator::Register<IToasterService>(this);
    // Only the menus' shell is looked for: a mission's shell reports its own screens, and scheduled notices wait for
    // the menus.
    if (!_menusUiControl && !_isGameUIScene) _menusUiControl = FindObjectOfType<UiControl>();
    if (_menusUiControl) _menusUiControl->ScreenChanged.Subscribe(this, &ToasterView::OnScreenChanged);
}

void ToasterView::OnDestroy() {
    // The next scene's toaster may already have taken the place.
    if (core::ServiceLocator::IsServiceReady<IToasterService>() &&
        core::ServiceLocator::GetService<IToasterService>().Get() == this) {
        core::ServiceLocator::UnRegister<IToasterService>();
    }
    if (_menusUiControl) _menusUiControl->ScreenChanged.Unsubscribe(this, &ToasterView::OnScreenChanged);
}

Ref<BaseToasterEntry> ToasterView::ShowByType(TypeTest isOfType, const std::any& args) {
    const auto entry = std::ranges::find_if(_config->ToasterEntries, [isOfType](const ToasterConfigEntry& each) {
        return each.Template && isOfType(*each.Template);
    });
    if (entry == _config->ToasterEntries.end()) return {};
    std::vector<Ref<BaseToasterEntry>>& slots = _activeInstances[entry->EntryData.StartPoint];
    const Ref<BaseToasterEntry> toast = Instantiate(entry->Template, GetTransform());
    // The first free slot, or else a new one at the end.
    const auto free = std::ranges::find(slots, nullptr);
    const auto slot = static_cast<int>(free - slots.begin());
    if (free == slots.end()) {
        slots.push_back(toast);
    } else {
        *free = toast;
    }
    Place(*toast, entry->EntryData.StartPoint, slot);
    const ToasterStartPoint startPoint = entry->EntryData.StartPoint;
    toast->OnDestroyed.Subscribe(this,
                                 [this, startPoint](BaseToasterEntry& gone) { OnToasterDestroyed(gone, startPoint); });
    toast->Show(entry->EntryData, args, true);
    return toast;
}

void ToasterView::ScheduledShowByType(TypeTest isOfType, ToasterBehaviourConfig toasterBehaviourConfig, std::any args) {
    _screenScheduledToasters->push_back({isOfType, std::move(args), std::move(toasterBehaviourConfig)});
}

int ToasterView::ScheduledRemove(const std::function<bool(const ScreenScheduledToaster&)>& predicate) {
    return static_cast<int>(std::erase_if(*_screenScheduledToasters, predicate));
}

void ToasterView::OnToasterDestroyed(BaseToasterEntry& toast, ToasterStartPoint startPoint) {
    toast.OnDestroyed.UnsubscribeAll(this);
    std::vector<Ref<BaseToasterEntry>>& slots = _activeInstances[startPoint];
    // The toast's own end runs before references to it empty, so its slot still names it here.
    const auto own =
        std::ranges::find_if(slots, [&toast](const Ref<BaseToasterEntry>& each) { return each == &toast; });
    if (own != slots.end()) *own = nullptr;
    if (std::ranges::all_of(slots, [](const Ref<BaseToasterEntry>& each) { return each == nullptr; })) slots.clear();
}

void ToasterView::Place(BaseToasterEntry& toast, ToasterStartPoint startPoint, int slot) {
    RectTransform& rect = *toast.GetComponent<RectTransform>();
    const Vector2 step = rect.Size() + Vector2{_config->Spacing, _config->Spacing};
    const Vector2 distance = _config->ScreenBorderoffset + step * static_cast<float>(slot);
    rect.SetAnchors(AnchorOf(startPoint), AnchorOf(startPoint));
    rect.SetPivot(AnchorOf(startPoint));
    rect.SetAnchoredPosition(-Vector2::Scale(Outwards(startPoint, ToasterSlideDirection::Vertical), distance));
}

void ToasterView::OnScreenChanged(MenusScreen screen) {
    // The screens' names belong to the game; here a screen is its number.
    Log::Info("[ToasterView:OnScreenChanged] -> {0}", static_cast<int>(screen));
    // The oldest notice whose rule this build knows decides: it shows now, or holds back every younger one. A rule
    // read from the designers' remote data that names no known behaviour lets the next-oldest be tried.
    std::vector<ScreenScheduledToaster>& scheduled = *_screenScheduledToasters;
    for (auto toast = scheduled.begin(); toast != scheduled.end(); ++toast) {
        const std::optional<bool> allowed = toast->ToasterBehaviourConfig.Allows(screen);
        if (!allowed) continue;
        if (!*allowed) return;
        // Taken off the list before it is shown rather than after: a toast's own `Show` may schedule another, and the
        // entry would then no longer be where the iterator points.
        const ScreenScheduledToaster shown = std::move(*toast);
        scheduled.erase(toast);
        ShowByType(shown.ToasterType, shown.Args);
        return;
    }
}

}  // namespace karvex::ui
