#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/popups/popup_info_view.h"
#include "framework/ui/popups/popup_view.h"
#include "game/liveevents/model/events_hub_config.h"
#include "game/liveevents/model/points_config.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
class ScrollView;
class Transform;
}  // namespace karvex

namespace karvex::ui {
class IViewSpawner;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::liveevents {

class ContentView;
struct LiveEvent;

/// The texts of an event's rules that the rules tab and the info popup share.
struct EventRulesTexts {
    /// The valid-weapons label, naming the allowed weapons, else the categories, else as it stands.
    static std::string ValidWeapons(std::string_view localizationKey,
                                    const std::vector<Ref<weapons::WeaponData>>& allowedWeapons,
                                    const std::vector<weapons::Category>& weaponsModes);
    /// A headline for each multiplier, then the owned weapons it counts, each on a line of its own.
    static std::string WeaponUpgradeBonus(std::string_view localizationKey, const PointsBaseConfig& config);
    /// The same for gear, over all the game's gear.
    static std::string GearUpgradeBonus(std::string_view localizationKey, const PointsBaseConfig& config);
    /// A multiplier written as a percentage: 0.05 as 5.
    static std::string Percent(float multiplier);
};

/// One line of an event's explanations, from the server's description of it.
ui::InfoFieldTextView::ViewInfo BuildFieldViewInfo(const FieldInfo& field, std::string_view localizationKey);

/// A two-field info line: a text and a picture.
class InfoComponentView : public Component {
public:
    struct ViewInfo {
        std::string LocalizedText;
        Sprite Sprite;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);

private:
    Ref<Label> _infoText;
    Ref<Image> _infoImage;
};

/// The event-info tab: the event's picture, a headline, a subtitle and its bullet lines.
class EventInfoView : public Component {
public:
    struct ViewInfo {
        std::string LocalizationKey;
        Ref<Texture> EventInfoSprite;
        std::string HeadlineLocalizationKey;
        std::string SubtitleLocalizationKey;
        std::vector<ui::InfoFieldTextView::ViewInfo> Bullets;
    };

    Signal<> InfoButtonClicked;

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
    bool ContentBuilt() const { return _contentBuilt; }
    const std::vector<Ref<ui::InfoFieldTextView>>& Bullets() const { return _bullets; }
    /// Where the lines reach past the bottom of their container, it gives up the last tenth of its width.
    static constexpr float narrowedAnchorMaxX = 0.9f;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Routine WidenCheck();

    Ref<ui::InfoFieldTextView> _infoFieldTextViewTemplate;
    Ref<ui::InfoFieldTextView> _infoFieldBackgroundViewTemplate;
    Ref<Button> _infoButton;
    Ref<Transform> _bulletsContainerRoot;
    Ref<Label> _title;
    Ref<Label> _description;
    Ref<Image> _background;
    std::vector<Ref<ui::InfoFieldTextView>> _bullets;
    bool _contentBuilt = false;
    RoutineHandle _widenCheck;
};

/// Fills the event-info tab once.
class EventInfoViewController : public Tracked {
public:
    EventInfoViewController(const core::TagLogger& logger, const LiveEvent& liveEvent, ContentView& contentView);
    ~EventInfoViewController() override;

    Signal<> InfoButtonClicked;

    /// Builds the tab unless its view already holds its content.
    void Present();
    void BuildContent();
    /// The info picture's resource of an event: "-active" while it runs, "-inactive" otherwise.
    static BundledResource InfoImageOf(const BundledResource& image, bool inProgress);

private:
    core::TagLogger _logger;
    // The event by its id, found again at each build: a refresh of the events list replaces the event records.
    std::string _eventId;
    ContentView& _contentView;
    Ref<EventInfoView> _view;
};

/// The rules tab: the main goal, the rules, the valid game modes and weapons, and the upgrades' bonus points.
class RulesView : public Component {
public:
    static constexpr std::string_view mainGoalLocalizationKey = "RulesMainGoalDescription";
    static constexpr std::string_view rulesDescriptionLocalizationKey = "RulesEventRulesDescription";
    static constexpr std::string_view bonusDescriptionLocalizationKey = "RulesEventRulesBonusDescription";
    static constexpr std::string_view rulesTitleLocalizationKey = "RulesEventRulesTitle";
    static constexpr std::string_view pointSystemDescriptionLocalizationKey = "RulesPointSystemDescription";
    static constexpr std::string_view weaponBonusPointsLocalizationKey = "WeaponBonusPointsLabel";
    static constexpr std::string_view gearBonusPointsLocalizationKey = "GearBonusPointsLabel";
    static constexpr std::string_view perUpgradeLocalizationKey = "PerUgradeBonusPointsLabel";

    struct ViewInfo {
        std::string LocalizationKey;
        std::vector<std::string> descriptionFields;
        std::vector<std::string> rulesFields;
        std::vector<PointProcessorFilter::LiveEventGameMode> gameModes;
        std::vector<weapons::Category> weaponsModes;
        std::vector<Ref<weapons::WeaponData>> allowedWeapons;
        PointsBaseConfig pointBaseConfig;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
    bool ContentBuilt() const { return _contentBuilt; }

private:
    Ref<Label> _headerContent;
    Ref<Label> _rulesDescription;
    Ref<Label> _bonusDescription;
    Ref<Label> _rulesLabel;
    Ref<Label> _rulesContent;
    Ref<Label> _validGameModes;
    Ref<Label> _validWeapons;
    Ref<Label> _weaponAndGearsBonus;
    bool _contentBuilt = false;
};

/// Fills the rules tab once.
class RulesViewController : public Tracked {
public:
    RulesViewController(const core::TagLogger& logger, const LiveEvent& liveEvent, ContentView& contentView);

    /// Builds the tab unless its view already holds its content.
    void Present();
    void BuildContent();
    static RulesView::ViewInfo BuildViewInfo(const LiveEvent& liveEvent);

private:
    core::TagLogger _logger;
    // The event by its id, found again at each build: a refresh of the events list replaces the event records.
    std::string _eventId;
    ContentView& _contentView;
};

/// The info popup's first section: the event's title and its main goal.
class EventMainSectionView : public Component {
public:
    void Describe(Fields& fields) override;
    void Setup(const std::string& localizationKey);

private:
    Ref<Label> _sectionTitle;
    Ref<Label> _mainGoalTitle;
    Ref<Label> _mainGoalDescription;
};

/// A card of one kind of target: its picture and facts.
class EventTargetView : public Component {
public:
    struct ViewInfo {
        Ref<Texture> Thumbnail;
        std::vector<ui::InfoFieldTextView::ViewInfo> TargetsViewInfo;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
    float GetComponentWidth() const;
    void SetPreferredWidth(float width);

private:
    Ref<ui::InfoFieldTextView> _infoFieldWithBackgroundViewTemplate;
    Ref<Image> _targetThumbnail;
    Ref<Transform> _targetsContainerRoot;
    /// The card's own rectangle. It also stands for a layout element's preferred width, which the engine's layout
    /// elements only answer and cannot be given: the card's width is set on the rectangle.
    Ref<RectTransform> _rectTransform;
};

/// The info popup's rules: the weapons that score and the upgrades' bonus points.
class EventRulesSectionView : public Component {
public:
    static constexpr std::string_view rulesTitleLocalizationKey = "Rules";
    static constexpr std::string_view weaponBonusPointsLocalizationKey = "WeaponBonusPointsLabel";
    static constexpr std::string_view gearBonusPointsLocalizationKey = "GearBonusPointsLabel";
    static constexpr std::string_view perUpgradeLocalizationKey = "PerUgradeBonusPointsLabel";
    static constexpr std::string_view rulesValidGameModeLocalizationKey = "RulesValidGameModeLabel";
    static constexpr std::string_view rulesValidWeaponsLocalizationKey = "RulesValidWeaponsLabel";

    struct ViewInfo {
        std::string LocalizationKey;
        std::vector<PointProcessorFilter::LiveEventGameMode> GameModes;
        std::vector<Ref<weapons::WeaponData>> AllowedWeapons;
        std::vector<weapons::Category> WeaponsModes;
        /// The record's `PointsBaseConfig`: a member of the type's own name would hide the type within the record.
        PointsBaseConfig PointsBaseConfig_;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
    /// The whole text of the section, without trailing blank lines.
    static std::string BuildContent(const ViewInfo& info);
    /// The weapons that score, and a blank line.
    static std::string BuildValidGameWeapons(const ViewInfo& info);
    static std::string GetFormattedWeaponUpgradeBonusContent(const ViewInfo& info);
    static std::string GetFormattedGearUpgradeBonusContent(const ViewInfo& info);

private:
    Ref<Label> _title;
    Ref<Label> _contentSection;
};

/// Explains one event: its main goal, its sections, its targets and its rules.
class EventInfoPopupView : public ui::PopupView {
public:
    struct ViewInfo {
        std::string LiveEventLocalizationKey;
        std::vector<ui::InfoSectionView::ViewInfo> SectionsViewInfo;
        std::vector<EventTargetView::ViewInfo> TargetsViewInfo;
        std::vector<PointProcessorFilter::LiveEventGameMode> GameModes;
        std::vector<Ref<weapons::WeaponData>> AllowedWeapons;
        std::vector<weapons::Category> WeaponsModes;
        /// The record's `PointsBaseConfig`, named apart from its type as in the rules section's record.
        PointsBaseConfig PointsBaseConfig_;
    };

    void Describe(Fields& fields) override;
    void SetupUiAndShowPopup(const ViewInfo& info);
    void SetupMainSection(const ViewInfo& info);
    void ResetScroll();
    const std::vector<Ref<ui::InfoSectionView>>& Sections() const { return _sections; }
    const std::vector<Ref<EventTargetView>>& Targets() const { return _targets; }

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void CleanUpSectionsAndTargets();
    void CreateSections(const ViewInfo& info);
    void CreateTargets(const ViewInfo& info);
    void SetupEventRules(const ViewInfo& info);
    Routine CalculatePreferredWidthForTargetComponent();

    Ref<ui::InfoSectionView> _sectionViewTemplate;
    Ref<EventTargetView> _targetViewTemplate;
    Ref<EventMainSectionView> _mainSection;
    Ref<EventRulesSectionView> _eventRulesSection;
    Ref<Transform> _sectionsContainerRoot;
    Ref<Transform> _targetsContainerRoot;
    Ref<SceneObject> _targetTitleContainer;
    Ref<Label> _targetTitle;
    Ref<ScrollView> _scroller;
    Ref<Button> _closeButton;
    std::vector<Ref<ui::InfoSectionView>> _sections;
    std::vector<Ref<EventTargetView>> _targets;
};

/// Opens the info popup of an event, built anew each time.
class EventInfoPopupViewController : public Tracked {
public:
    EventInfoPopupViewController(ui::IViewSpawner& popupSpawner, const core::TagLogger& logger);

    void Show(const LiveEvent& liveEventToShow);
    static EventInfoPopupView::ViewInfo BuildViewInfo(const LiveEvent& liveEvent);
    const Ref<EventInfoPopupView>& Popup() const { return _popup; }

private:
    ui::IViewSpawner& _popupSpawner;
    core::TagLogger _logger;
    // The event last shown, by its id: a refresh of the events list replaces the event records.
    std::string _eventId;
    Ref<EventInfoPopupView> _popup;
};

}  // namespace karvex::liveevents
