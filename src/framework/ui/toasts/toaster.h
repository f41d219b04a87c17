#pragma once

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/content/asset.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "framework/ui/screens/screen_id.h"

namespace karvex {
class RectTransform;
}

namespace karvex::ui {

class UiControl;

KARVEX_ENUM(ToasterStartPoint, TopMiddle, TopRight, MiddleRight, BottomRight, BottomMiddle, BottomLeft, MiddleLeft,
            TopLeft);
KARVEX_ENUM(ToasterSlideDirection, Vertical, Horizontal);
KARVEX_ENUM(ToasterBehaviour, Instant, ScreenWhitelist, ScreenBlacklist);

/// How one kind of notice comes and goes.
struct ToasterEntryData {
    void Describe(Fields& fields);

    ToasterStartPoint StartPoint = ToasterStartPoint::TopMiddle;
    /// For the corners.
    ToasterSlideDirection Direction = ToasterSlideDirection::Vertical;
    karvex::Ease Ease = karvex::Ease::OutQuad;
    float ShowTime = 3;
    float SlideDuration = 0.3F;
    bool AutoHide = true;
};

/// The screens on which a scheduled notice may appear.
struct ToasterBehaviourConfig {
    /// Empty for a behaviour this build does not know.
    std::optional<bool> Allows(MenusScreen screen) const;

    karvex::ui::ToasterBehaviour ToasterBehaviour = karvex::ui::ToasterBehaviour::Instant;
    std::vector<MenusScreen> ScreenWhiteList;
    std::vector<MenusScreen> ScreenBlackList;
};

/// The base of notices that slide in from an edge. Its template gives it a size.
class BaseToasterEntry : public Component {
public:
    Signal<BaseToasterEntry&> OnDestroyed;

    /// An override fills its content from `args`, and calls this.
    virtual void Show(const ToasterEntryData& entryData, const std::any& args, bool autoPlay);
    virtual void Dismiss() { PlayTweenOut(); }

protected:
    virtual void PlayTweenIn();
    virtual void PlayTweenOut();
    virtual void OnTweenShowCompleted();
    virtual void OnTweenHideCompleted() { Destroy(GetSceneObject()); }
    void OnDestroy() override { OnDestroyed(*this); }

    ToasterEntryData _toasterEntryData;
    /// Off its place, where it slides from and back to.
    Vector2 _startPosition;
    /// Where it rests.
    Vector2 _endPosition;
    Ref<RectTransform> _rectTransform;

private:
    Tween& SlideTo(Vector2 position);

    Tween _motion;
};

/// One kind of notice: its look and the template it is made from.
struct ToasterConfigEntry {
    void Describe(Fields& fields);

    ToasterEntryData EntryData;
    Ref<BaseToasterEntry> Template;
};

/// The kinds of notice, and how they stack.
class ToasterConfig : public Asset {
public:
    using Entry = ToasterConfigEntry;

    void Describe(Fields& fields) override;

    Vector2 ScreenBorderoffset;
    float Spacing = 0;
    std::vector<Entry> ToasterEntries;
};

/// Shows notices by their class, now or on a later screen of the menus.
class IToasterService {
public:
    using TypeTest = bool (*)(Component&);

    /// Kept here rather than on `ToasterView`: the features that filter the scheduled notices with `ScheduledRemove`
    /// know only the service.
    struct ScreenScheduledToaster {
        template <class T>
        bool Is() const {
            return ToasterType == &detail::IsComponentOf<T>;
        }

        /// The notice's class, as a test of a component.
        TypeTest ToasterType;
        std::any Args;
        ui::ToasterBehaviourConfig ToasterBehaviourConfig;
    };

    /// Its disposal, as every disposal of ours is the destructor. A toaster view releases nothing in it: it leaves the
    /// registry when it is destroyed, and the scheduled notices outlive it on purpose.
    virtual ~IToasterService() = default;

    /// In a level, callers schedule their notices.
    virtual bool IsGameUIScene() const = 0;

    // A virtual operation cannot be a template, so `Show<T>` and `ScheduledShow<T>` pass the class on as a test of a
    // component to the operations that a toaster implements.

    /// Empty when the configuration has no such notice.
    template <class T>
    Ref<T> Show(const std::any& args = {}) {
        return ShowByType(&detail::IsComponentOf<T>, args).template As<T>();
    }
    virtual Ref<BaseToasterEntry> ShowByType(TypeTest isOfType, const std::any& args) = 0;

    /// Scheduled notices outlast scenes; each change of screen shows the oldest if its rule allows.
    template <class T>
    void ScheduledShow(ToasterBehaviourConfig toasterBehaviourConfig, std::any args = {}) {
        ScheduledShowByType(&detail::IsComponentOf<T>, std::move(toasterBehaviourConfig), std::move(args));
    }
    virtual void ScheduledShowByType(TypeTest isOfType, ToasterBehaviourConfig toasterBehaviourConfig,
                                     std::any args) = 0;

    /// How many were removed.
    virtual int ScheduledRemove(const std::function<bool(const ScreenScheduledToaster&)>& predicate) = 0;
};

/// A scene's toaster, found through the service locator.
class ToasterView : public Component, public IToasterService {
public:
    using ScreenScheduledToaster = IToasterService::ScreenScheduledToaster;

    void Describe(Fields& fields) override;
    bool IsGameUIScene() const override { return _isGameUIScene; }
    Ref<BaseToasterEntry> ShowByType(TypeTest isOfType, const std::any& args) override;
    void ScheduledShowByType(TypeTest isOfType, ToasterBehaviourConfig toasterBehaviourConfig, std::any args) override;
    int ScheduledRemove(const std::function<bool(const ScreenScheduledToaster&)>& predicate) override;

private:
    void OnStart() override;
    void OnDestroy() override;
    void Place(BaseToasterEntry& toast, ToasterStartPoint startPoint, int slot);
    void OnToasterDestroyed(BaseToasterEntry& toast, ToasterStartPoint startPoint);
    void OnScreenChanged(MenusScreen screen);

    bool _isGameUIScene = false;
    Ref<ToasterConfig> _config;
    /// Absent in the game's own scene, where there are no menus whose screen changes it follows.
    Ref<UiControl> _menusUiControl;
    /// Each start point's stack; an empty slot is one whose notice has gone.
    std::map<ToasterStartPoint, std::vector<Ref<BaseToasterEntry>>> _activeInstances;
    /// Oldest first; one list for every toaster view, for the whole run, so that a notice scheduled in a level is
    /// shown by the menus' toaster.
    static Global<std::vector<ScreenScheduledToaster>> _screenScheduledToasters;
};

}  // namespace karvex::ui
