/*
 * Turns a live event's hub configuration and point rules into the texts, pictures and rows of the
 * info tab, the rules tab and the info popup. The controllers read the event record, pack what is
 * needed into a ViewInfo and hand it to a view's Setup, which localizes and formats the texts and
 * fills the widgets. The tab controllers keep the event's id and look the record up at build time,
 * and their Present skips a view that reports its content as built. The popup is instead refilled
 * on each showing, from the event passed to Show. The bonus and weapon texts come from
 * EventRulesTexts, shared by the rules tab and the popup, so a change there shows in both.
 */
#include "game/liveevents/screens/event_info.h"

#include <algorithm>

#include "base/fields.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/text/markup.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/localization/localization_support.h"
#include "framework/localization/widget_localization.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/windows/view_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/item_lookups.h"
#include "game/gear/gear_data.h"
#include "game/liveevents/hub/events_hub.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/event_screen_parts.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(InfoComponentView);
KARVEX_COMPONENT(EventInfoView);
KARVEX_COMPONENT(RulesView);
KARVEX_COMPONENT(EventMainSectionView);
KARVEX_COMPONENT(EventTargetView);
KARVEX_COMPONENT(EventRulesSectionView);
KARVEX_COMPONENT(EventInfoPopupView);

namespace {

using localization::Localization;

// A localized text's widget markup as the labels' rich text.
std::string Converted(std::string_view text) {
    return localization::RichTextLocalization::ConvertFormat(text);
}

// A text given nothing to put in is shown as it stands, rather than read for places that nothing fills.
std::string FormatWith(const std::string& text, const std::vector<std::string>& fields) {
    if (fields.empty()) return text;
    const std::vector<FormatArgument> arguments(fields.begin(), fields.end());
    return FormatList(App::GetCurrentCulture(), text, arguments);
}

// Builds the heading line of one bonus. A multiplier of 0.25 gives the label, a colon, "25%" and
// the per-upgrade text, then a line break, so item titles can follow directly on their own lines.
std::string BonusBlock(std::string_view localizationKey, std::string_view labelKey, float multiplier) {
    return Format("{0}: {1}% {2}\n", LiveEventsLocalization::Get(localizationKey, labelKey),
                  EventRulesTexts::Percent(multiplier),
                  LiveEventsLocalization::Get(localizationKey, EventRulesSectionView::perUpgradeLocalizationKey));
}

}  // namespace

// Takes a fraction and returns the bare number: 0.125 becomes "12.5" and 1.5 becomes "150". The
// percent sign is added by the caller's format.
std::string EventRulesTexts::Percent(float multiplier) {
    // Taken in single precision, then written in the general form of a float: at most 7 significant digits, no
    // decimals for a whole number and no trailing zeros.
    const float percent = multiplier * 100.0f;
    return Format("{0}", percent);
}

// Named weapons take precedence over categories: when the event lists weapons, `weaponsModes` is
// not read. With two weapons allowed and three categories set, the two weapon titles are shown.
std::string EventRulesTexts::ValidWeapons(std::string_view localizationKey,
                                          const std::vector<Ref<weapons::WeaponData>>& allowedWeapons,
                                          const std::vector<weapons::Category>& weaponsModes) {
    // The label's markup is converted before the names go in, so that the names are shown as they are written.
    const std::string label = Converted(
        LiveEventsLocalization::Get(localizationKey, EventRulesSectionView::rulesValidWeaponsLocalizationKey));
    std::vector<std::string> names;
    if (!allowedWeapons.empty()) {
        // A weapon's title is its localized text already: looked up once more as a key it would come back unchanged,
        // and be announced through `Localization::KeyMissed` as a text that no language file holds, once per weapon.
        for (const Ref<weapons::WeaponData>& weapon : allowedWeapons) {
            // A null entry is skipped here but still counts as a restriction, since the choice
            // between weapons and categories looks at the list and not at the names gathered.
            if (weapon) names.push_back(weapon->Title());
        }
    } else {
        for (const weapons::Category category : weaponsModes) {
            names.push_back(LiveEventsLocalization::LocalizeWeaponCategory(category));
        }
    }
    // An event that restricts neither weapons nor categories shows the label alone.
    if (allowedWeapons.empty() && weaponsModes.empty()) return label;
    // Joined by ", ", and in Arabic, which is read from the right, by its own comma in display order.
    return Format(label, localization::JoinNames(std::move(names)));
}

// Writes one block per multiplier entry: the heading line, the weapons' titles indented by a tab,
// then an empty line. An event without weapon bonuses gives an empty string, so the result can be
// joined to other texts unchecked.
std::string EventRulesTexts::WeaponUpgradeBonus(std::string_view localizationKey, const PointsBaseConfig& config) {
    std::string text;
    for (const WeaponUpgradesBasePointsMultiplier& entry : config.weaponUpgradesBaseMultipliers) {
        text += BonusBlock(localizationKey, EventRulesSectionView::weaponBonusPointsLocalizationKey, entry.multiplier);
        for (const std::string& id : entry.weaponIDs) {
            // Without the game (the texts built on their own) there is no inventory to find the weapons in.
            if (!App::IsValid()) break;
            const Ref<core::ItemData> item = App::User().Inventory().FindUniqueId(id);
            // The cast gives null both for an id the inventory does not find and for an item that
            // is no weapon. Such an id is left out while its block keeps the heading and the other
            // titles.
            if (const auto* weapon = dynamic_cast<const weapons::WeaponData*>(item.Get())) {
                text += "\t" + ToUpper(weapon->Title()) + "\n";
            }
        }
        // Ends the block with an empty line, which sets it apart from the next one and from the
        // gear bonuses that the callers append.
        text += "\n";
    }
    return text;
}

// Laid out like the weapon bonuses so that the two texts can be joined as they are. The gear is
// looked up in the item catalogue, not in the player's inventory.
std::string EventRulesTexts::GearUpgradeBonus(std::string_view localizationKey, const PointsBaseConfig& config) {
    std::string text;
    for (const GearUpgradesBasePointsMultiplier& entry : config.gearUpgradesBaseMultipliers) {
        text += BonusBlock(localizationKey, EventRulesSectionView::gearBonusPointsLocalizationKey, entry.multiplier);
        for (const std::string& id : entry.gearIDs) {
            // As for the weapons: without the game there is no gear catalogue to find the gear in.
            if (!App::IsValid()) break;
            // An id without gear in the catalogue adds no line; the heading above it stays.
            if (const Ref<gear::GearData> gear = bundles::GetItemData::GetGearFromId(id)) {
                text += "\t" + ToUpper(gear->Title()) + "\n";
            }
        }
        text += "\n";
    }
    return text;
}

// Shared by the info tab's bullets and by the popup's sections and targets, so a field reads the
// same in all three. The text is looked up under the event's own localization key.
ui::InfoFieldTextView::ViewInfo BuildFieldViewInfo(const FieldInfo& field, std::string_view localizationKey) {
    Sprite icon;
    // The icon stays a default Sprite when the hub's resources or their bullet selector are not
    // there; the text is built all the same.
    if (const Ref<EventsHubResourceProvider> resources = EventsHubResourceProvider::Get()) {
        if (const Ref<BulletSpriteSelector>& selector = resources->GetBulletSpriteSelector()) {
            icon = selector->SelectSprite(field.iconName);
        }
    }
    // The line view puts the numbers in, converts the text and upper-cases it.
    return {
        .Icon = icon,
        .LocalizedText = LiveEventsLocalization::Get(localizationKey, field.localizationKey),
        .NumbersToFormat = field.numbersToFormat,
        .HasBackground = field.hasBackground,
    };
}

void InfoComponentView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("infoText", _infoText);
    fields.Required("infoImage", _infoImage);
}

void InfoComponentView::Setup(const ViewInfo& info) {
    _infoText->SetText(info.LocalizedText);
    _infoImage->SetSprite(info.Sprite);
}

void EventInfoView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("infoFieldTextViewTemplate", _infoFieldTextViewTemplate);
    fields.Required("infoFieldBackgroundViewTemplate", _infoFieldBackgroundViewTemplate);
    // Described without Required, unlike its neighbours, so code that uses the button must test it
    // first.
    fields("infoButton", _infoButton);
    fields.Required("bulletsContainerRoot", _bulletsContainerRoot);
    fields.Required("title", _title);
    fields.Required("description", _description);
    fields.Required("background", _background);
}

void EventInfoView::OnCreate() {
    // The tab's template may go without an info button.
    if (_infoButton) _infoButton->Clicked.Subscribe(this, [this] { InfoButtonClicked(); });
}

// The button's handler captures this view, so it is taken off before the view goes. Clearing the
// signal then drops whoever listened to the view.
void EventInfoView::OnDestroy() {
    if (_infoButton) _infoButton->Clicked.UnsubscribeAll(this);
    InfoButtonClicked.Clear();
}

// May run again on a view already filled: the old lines are destroyed first, otherwise the new
// bullets would be added below them.
void EventInfoView::Setup(const ViewInfo& info) {
    for (const Ref<ui::InfoFieldTextView>& bullet : _bullets) {
        // Destroys the line's whole scene object; destroying the component alone would leave its
        // widgets in the container.
        if (bullet) Destroy(bullet->GetSceneObject());
    }
    _bullets.clear();
    // The markup is stripped before the upper-casing, so ToUpper works on plain words and not on
    // tags.
    _title->SetText(
        ToUpper(StripMarkup(LiveEventsLocalization::Get(info.LocalizationKey, info.HeadlineLocalizationKey))));
    _description->SetText(
        ToUpper(StripMarkup(LiveEventsLocalization::Get(info.LocalizationKey, info.SubtitleLocalizationKey))));
    // Without a picture the background keeps the texture it already has, be it the template's or
    // that of an earlier Setup.
    if (info.EventInfoSprite) _background->SetTexture(info.EventInfoSprite);
    for (const ui::InfoFieldTextView::ViewInfo& bullet : info.Bullets) {
        // The background is a matter of which template is copied, so a bullet's look is settled
        // here, before its Setup.
        const Ref<ui::InfoFieldTextView>& original =
            bullet.HasBackground ? _infoFieldBackgroundViewTemplate : _infoFieldTextViewTemplate;
        const Ref<ui::InfoFieldTextView> line = Instantiate(original, _bulletsContainerRoot);
        // Switched on explicitly, so that the line shows even when its template is kept inactive.
        line->GetSceneObject().SetActive(true);
        line->Setup(bullet);
        _bullets.push_back(line);
    }
    // Read by the controller's Present, which from now on leaves the view as it is when the tab is
    // opened again.
    _contentBuilt = true;
    // The lines are measured once the layout has placed them, at the end of this frame.
    _widenCheck.Stop();
    // Routines run only on an active object: a tab filled while hidden keeps its anchors.
    if (GetSceneObject().ActiveInHierarchy()) _widenCheck = StartRoutine(WidenCheck());
}

// Checks whether the lines run past the bottom of their container and, if one does, moves the
// container's right anchor to `narrowedAnchorMaxX`. It has to wait for the end of the frame,
// because heights and positions read in Setup would predate the layout.
Routine EventInfoView::WidenCheck() {
    co_await EndOfFrame();
    // The wait is over, so the handle is let go; a later Setup then has no finished routine to
    // stop.
    _widenCheck = {};
    const Ref<RectTransform> root = _bulletsContainerRoot->GetComponent<RectTransform>();
    if (!root) co_return;
    const float height = root->LocalRect().height;
    for (const Ref<ui::InfoFieldTextView>& line : _bullets) {
        const Ref<RectTransform> rect = line ? line->GetComponent<RectTransform>() : nullptr;
        if (rect && rect->LocalRect().height - line->GetTransform().LocalPosition().y > height) {
            // Just the x of the anchor changes. Further lines that overflow write the same value
            // again, so the loop needs no early exit.
            root->SetAnchorMax({narrowedAnchorMaxX, root->AnchorMax().y});
        }
    }
}

// Keeps the event's id rather than the record, which may be replaced between two builds.
EventInfoViewController::EventInfoViewController(const core::TagLogger& logger, const LiveEvent& liveEvent,
                                                 ContentView& contentView)
    : _logger(logger.WithTags({"event-info-controller"})), _eventId(liveEvent.id), _contentView(contentView) {}

// The handler on the view captures this controller, and the view can outlive it, so the handler
// must come off here.
EventInfoViewController::~EventInfoViewController() {
    // No view before the tab was first presented.
    if (_view) _view->InfoButtonClicked.UnsubscribeAll(this);
    InfoButtonClicked.Clear();
}

// Works on a clone because the image belongs to the event's configuration: appending to the
// original would add a further suffix at each build. A resource named "banner" becomes
// "banner-active" while the event runs and "banner-inactive" otherwise.
BundledResource EventInfoViewController::InfoImageOf(const BundledResource& image, bool inProgress) {
    BundledResource copy = image.Clone();
    copy.resourceName += inProgress ? "-active" : "-inactive";
    return copy;
}

// Run when the tab is shown. A view already filled is kept; if there is no view yet, BuildContent
// finds none either and returns, and a later call tries again.
void EventInfoViewController::Present() {
    const Ref<EventInfoView> view = _contentView.GetEventViewInfo();
    if (!view || !view->ContentBuilt()) BuildContent();
}

void EventInfoViewController::BuildContent() {
    const LiveEvent* event = FindListedEvent(_eventId);
    const Ref<EventInfoView> view = _contentView.GetEventViewInfo();
    // The event may be gone from a list fetched again; the tab's view is made only once its tab is first opened.
    if (!event || !view) return;
    // A copy, and a default configuration for an event that has none, so the code below needs no
    // check for a missing hub.
    const EventsHubEventConfig hub = event->eventsHub.value_or(EventsHubEventConfig());
    EventInfoView::ViewInfo info{
        .LocalizationKey = event->localizationKey,
        .HeadlineLocalizationKey = hub.infoHeadline,
        .SubtitleLocalizationKey = hub.infoSubtitle,
    };
    if (hub.infoImage) {
        // Whether the event runs is read at build time, so the picture stays that of the last
        // build until BuildContent is called again.
        info.EventInfoSprite =
            EventsHubViewController::GetSpriteFromBundle(InfoImageOf(*hub.infoImage, event->IsEventRunning()));
    }
    for (const FieldInfo& bullet : hub.infoBullets) {
        info.Bullets.push_back(BuildFieldViewInfo(bullet, event->localizationKey));
    }
    // Kept so that the destructor can unsubscribe from the very view that was filled.
    _view = view;
    // Passes the press on through the controller's own signal, so its listeners need not know the
    // view or when it was made.
    _view->InfoButtonClicked.Subscribe(this, [this] { InfoButtonClicked(); });
    view->Setup(info);
}

void RulesView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("headerContent", _headerContent);
    fields.Required("rulesDescription", _rulesDescription);
    fields.Required("bonusDescription", _bonusDescription);
    fields.Required("rulesLabel", _rulesLabel);
    fields.Required("rulesContent", _rulesContent);
    fields.Required("validGameModes", _validGameModes);
    fields.Required("validWeapons", _validWeapons);
    fields.Required("weaponAndGearsBonus", _weaponAndGearsBonus);
}

void RulesView::Setup(const ViewInfo& info) {
    const std::string& key = info.LocalizationKey;
    const auto text = [&](std::string_view name) { return LiveEventsLocalization::Get(key, name); };
    // The goal's text is put into the "RulesMainGoal" text first and the whole is converted
    // afterwards, so markup in either part takes effect. Upper-casing comes last.
    _headerContent->SetText(ToUpper(Converted(Format(text("RulesMainGoal"), text(mainGoalLocalizationKey)))));
    _rulesLabel->SetText(Converted(text(rulesTitleLocalizationKey)));
    // The fields go in before the conversion, so markup sent within a field is converted as well.
    _rulesDescription->SetText(Converted(FormatWith(text(rulesDescriptionLocalizationKey), info.descriptionFields)));
    _bonusDescription->SetText(Converted(text(bonusDescriptionLocalizationKey)));
    const std::string pointSystem = text(pointSystemDescriptionLocalizationKey);
    // The lookup ends at the bare key, which comes back as itself when no language file has it: no content either.
    const bool none = pointSystem == Format("LiveEvent{0}", pointSystemDescriptionLocalizationKey) ||
                      pointSystem == pointSystemDescriptionLocalizationKey;
    // An empty string stands for "no point system text" and decides below whether the block is
    // shown.
    const std::string rules = none ? std::string() : Converted(FormatWith(pointSystem, info.rulesFields));
    // Set in both directions, so a block hidden by one Setup comes back when a later one brings
    // rules.
    _rulesContent->GetSceneObject().SetActive(!rules.empty());
    if (!rules.empty()) _rulesContent->SetText(rules);
    std::vector<std::string> modes;
    for (const PointProcessorFilter::LiveEventGameMode mode : info.gameModes)
        modes.push_back(LiveEventsLocalization::LocalizeGameModes(mode));
    // The label is converted before the mode names go in, as for the weapons. With no modes it is
    // shown unformatted, since there is nothing to fill its place with.
    const std::string modeLabel = Converted(text(EventRulesSectionView::rulesValidGameModeLocalizationKey));
    _validGameModes->SetText(modes.empty() ? modeLabel : Format(modeLabel, localization::JoinNames(std::move(modes))));
    _validWeapons->SetText(EventRulesTexts::ValidWeapons(key, info.allowedWeapons, info.weaponsModes));
    // Either part may be empty. Each weapon block ends with an empty line, so the gear bonuses
    // start clear of it.
    _weaponAndGearsBonus->SetText(EventRulesTexts::WeaponUpgradeBonus(key, info.pointBaseConfig) +
                                  EventRulesTexts::GearUpgradeBonus(key, info.pointBaseConfig));
    _contentBuilt = true;
}

RulesViewController::RulesViewController(const core::TagLogger& logger, const LiveEvent& liveEvent,
                                         ContentView& contentView)
    : _logger(logger.WithTags({"rules-controller"})), _eventId(liveEvent.id), _contentView(contentView) {}

// Depends on the event alone and touches no view, which lets the popup's controller take its rules
// from here too.
RulesView::ViewInfo RulesViewController::BuildViewInfo(const LiveEvent& liveEvent) {
    const EventsHubEventConfig hub = liveEvent.eventsHub.value_or(EventsHubEventConfig());
    RulesView::ViewInfo info{
        .LocalizationKey = liveEvent.localizationKey,
        .descriptionFields = hub.rulesDescriptionFormatFields,
        .rulesFields = hub.rulesContentFormatFields,
        .pointBaseConfig = liveEvent.pointsBaseConfig.value_or(PointsBaseConfig()),
    };
    // An event without a filter and a filter without a given list both end in an empty list, which
    // the texts treat as no restriction.
    if (liveEvent.pointProcessorFilter) {
        info.gameModes = liveEvent.pointProcessorFilter->GetValidGameModes().value_or(
            std::vector<PointProcessorFilter::LiveEventGameMode>{});
        info.weaponsModes =
            liveEvent.pointProcessorFilter->GetValidWeaponCategories().value_or(std::vector<weapons::Category>{});
        info.allowedWeapons =
            liveEvent.pointProcessorFilter->ValidWeapons().value_or(std::vector<Ref<weapons::WeaponData>>{});
    }
    return info;
}

void RulesViewController::Present() {
    const Ref<RulesView> view = _contentView.GetRulesView();
    if (!view || !view->ContentBuilt()) BuildContent();
}

// With the event gone from the list or the view not made yet, nothing is filled and the view is
// not marked as built, so the next Present tries again.
void RulesViewController::BuildContent() {
    const LiveEvent* event = FindListedEvent(_eventId);
    const Ref<RulesView> view = _contentView.GetRulesView();
    if (event && view) view->Setup(BuildViewInfo(*event));
}

void EventMainSectionView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("sectionTitle", _sectionTitle);
    fields.Required("mainGoalTitle", _mainGoalTitle);
    fields.Required("mainGoalDescription", _mainGoalDescription);
}

void EventMainSectionView::Setup(const std::string& localizationKey) {
    _sectionTitle->SetText(ToUpper(Converted(LiveEventsLocalization::Get(localizationKey, "Title"))));
    _mainGoalDescription->SetText(
        ToUpper(Converted(LiveEventsLocalization::Get(localizationKey, RulesView::mainGoalLocalizationKey))));
    // This heading is looked up directly and not under the event's key: it is the same for all
    // events, unlike the two texts above.
    _mainGoalTitle->SetText(ToUpper(Converted(Localization::Get("MainGoals"))));
}

void EventTargetView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("infoFieldWithBackgroundViewTemplate", _infoFieldWithBackgroundViewTemplate);
    fields.Required("targetThumbnail", _targetThumbnail);
    fields.Required("targetsContainerRoot", _targetsContainerRoot);
    fields.Required("rectTransform", _rectTransform);
}

// Adds its lines without removing earlier ones, so a card is to be set up once. The popup keeps to
// this by destroying its cards and making new ones for each showing.
void EventTargetView::Setup(const ViewInfo& info) {
    // A target sent without a picture, or whose picture is not in its bundle, shows an empty thumbnail.
    _targetThumbnail->SetTexture(info.Thumbnail);
    for (const ui::InfoFieldTextView::ViewInfo& field : info.TargetsViewInfo) {
        const Ref<ui::InfoFieldTextView> line =
            Instantiate(_infoFieldWithBackgroundViewTemplate, _targetsContainerRoot);
        line->GetSceneObject().SetActive(true);
        line->Setup(field);
    }
}

float EventTargetView::GetComponentWidth() const {
    return _rectTransform->Size().x;
}

void EventTargetView::SetPreferredWidth(float width) {
    // The engine's layout elements only answer what they would like to be, with nothing to set: the card's own
    // rectangle takes the width instead.
    _rectTransform->SetWidth(width);
}

void EventRulesSectionView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("title", _title);
    fields.Required("contentSection", _contentSection);
}

// The two line breaks leave an empty line before the bonuses. When there are no bonuses,
// BuildContent trims them off.
std::string EventRulesSectionView::BuildValidGameWeapons(const ViewInfo& info) {
    return Converted(EventRulesTexts::ValidWeapons(info.LocalizationKey, info.AllowedWeapons, info.WeaponsModes) +
                     "\n\n");
}

std::string EventRulesSectionView::GetFormattedWeaponUpgradeBonusContent(const ViewInfo& info) {
    return EventRulesTexts::WeaponUpgradeBonus(info.LocalizationKey, info.PointsBaseConfig_);
}

std::string EventRulesSectionView::GetFormattedGearUpgradeBonusContent(const ViewInfo& info) {
    return EventRulesTexts::GearUpgradeBonus(info.LocalizationKey, info.PointsBaseConfig_);
}

// Joins weapons, weapon bonuses and gear bonuses in that order. The parts end in line breaks to
// keep them apart, and the last of these are trimmed so that the section does not end in empty
// space.
std::string EventRulesSectionView::BuildContent(const ViewInfo& info) {
    return TrimEnd(BuildValidGameWeapons(info) + GetFormattedWeaponUpgradeBonusContent(info) +
                   GetFormattedGearUpgradeBonusContent(info));
}

void EventRulesSectionView::Setup(const ViewInfo& info) {
    _title->SetText(ToUpper(LiveEventsLocalization::Get(info.LocalizationKey, rulesTitleLocalizationKey)));
    _contentSection->SetText(ToUpper(BuildContent(info)));
}

void EventInfoPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("sectionViewTemplate", _sectionViewTemplate);
    fields.Required("targetViewTemplate", _targetViewTemplate);
    fields.Required("mainSection", _mainSection);
    fields.Required("eventRulesSection", _eventRulesSection);
    fields.Required("sectionsContainerRoot", _sectionsContainerRoot);
    fields.Required("targetsContainerRoot", _targetsContainerRoot);
    fields.Required("targetTitleContainer", _targetTitleContainer);
    fields.Required("targetTitle", _targetTitle);
    fields.Required("scroller", _scroller);
    fields.Required("closeButton", _closeButton);
}

void EventInfoPopupView::OnCreate() {
    PopupView::OnCreate();
    _closeButton->Clicked.Subscribe(this, [this] {
        App::MenuMusic().PlayBackButtonClip();
        Dismiss(false);
    });
    // The targets' title does not depend on the event, so it is set once here and not at each
    // showing.
    _targetTitle->SetText(ToUpper(Localization::Get("LiveEventTargetTitle")));
}

// The same popup serves one event after another, so its scroll is put back as it goes off;
// otherwise the next event would open where the last was left.
void EventInfoPopupView::OnDisable() {
    PopupView::OnDisable();
    ResetScroll();
}

void EventInfoPopupView::ResetScroll() {
    _scroller->ResetPosition();
}

void EventInfoPopupView::SetupMainSection(const ViewInfo& info) {
    _mainSection->Setup(info.LiveEventLocalizationKey);
}

// The order matters. Old rows go first because the popup is reused, the new ones are made before
// it is shown, and the widths are evened out after Show, since the routine needs an active object.
void EventInfoPopupView::SetupUiAndShowPopup(const ViewInfo& info) {
    CleanUpSectionsAndTargets();
    SetupMainSection(info);
    CreateSections(info);
    CreateTargets(info);
    SetupEventRules(info);
    Show();
    // A popup shown under a hidden parent runs no routine; its cards keep the widths they were made with.
    if (GetSceneObject().ActiveInHierarchy()) StartRoutine(CalculatePreferredWidthForTargetComponent());
}

void EventInfoPopupView::CleanUpSectionsAndTargets() {
    // The list is emptied before its rows are destroyed, so `_sections` holds no row that is on
    // its way out. The targets below are treated the same way, which also leaves a width routine
    // still waiting with no old cards to measure.
    for (const Ref<ui::InfoSectionView>& section : std::exchange(_sections, {})) {
        if (section) Destroy(section->GetSceneObject());
    }
    for (const Ref<EventTargetView>& target : std::exchange(_targets, {})) {
        if (target) Destroy(target->GetSceneObject());
    }
}

void EventInfoPopupView::CreateSections(const ViewInfo& info) {
    for (const ui::InfoSectionView::ViewInfo& section : info.SectionsViewInfo) {
        const Ref<ui::InfoSectionView> view = Instantiate(_sectionViewTemplate, _sectionsContainerRoot);
        view->GetSceneObject().SetActive(true);
        view->Setup(section);
        _sections.push_back(view);
    }
}

void EventInfoPopupView::CreateTargets(const ViewInfo& info) {
    const bool hasTargets = !info.TargetsViewInfo.empty();
    // Set on each showing, so the title hidden for an event without targets returns for one that
    // has them.
    _targetTitleContainer->SetActive(hasTargets);
    for (const EventTargetView::ViewInfo& target : info.TargetsViewInfo) {
        const Ref<EventTargetView> view = Instantiate(_targetViewTemplate, _targetsContainerRoot);
        view->GetSceneObject().SetActive(true);
        view->Setup(target);
        _targets.push_back(view);
    }
}

void EventInfoPopupView::SetupEventRules(const ViewInfo& info) {
    _eventRulesSection->Setup({
        .LocalizationKey = info.LiveEventLocalizationKey,
        .GameModes = info.GameModes,
        .AllowedWeapons = info.AllowedWeapons,
        .WeaponsModes = info.WeaponsModes,
        .PointsBaseConfig_ = info.PointsBaseConfig_,
    });
}

// The popup may close during the frame's wait, taking its targets with it.
Routine EventInfoPopupView::CalculatePreferredWidthForTargetComponent() {
    // The cards were made in this frame and get their widths from the layout, so they are measured
    // at its end.
    co_await EndOfFrame();
    float width = 0;
    // Finds the widest card first; the widths can be set only once all are known. Cards 180, 240
    // and 210 wide all end up at 240.
    for (const Ref<EventTargetView>& target : _targets) {
        if (target) width = std::max(width, target->GetComponentWidth());
    }
    for (const Ref<EventTargetView>& target : _targets) {
        if (target) target->SetPreferredWidth(width);
    }
}

EventInfoPopupViewController::EventInfoPopupViewController(ui::IViewSpawner& popupSpawner,
                                                           const core::TagLogger& logger)
    : _popupSpawner(popupSpawner), _logger(logger.WithTags({"event-info-popup"})) {}

// Gathers what the popup shows from two places: sections and targets from the hub configuration,
// the rules from the event's filter and points. Without a hub configuration a default one is used.
EventInfoPopupView::ViewInfo EventInfoPopupViewController::BuildViewInfo(const LiveEvent& liveEvent) {
    const EventsHubEventConfig hub = liveEvent.eventsHub.value_or(EventsHubEventConfig());
    EventInfoPopupView::ViewInfo info{.LiveEventLocalizationKey = liveEvent.localizationKey};
    for (const SectionInfo& section : hub.sections) {
        ui::InfoSectionView::ViewInfo view{.LocalizationKeyTitle = section.title};
        for (const FieldInfo& field : section.subSections) {
            view.SubSectionViewsInfo.push_back(BuildFieldViewInfo(field, liveEvent.localizationKey));
        }
        info.SectionsViewInfo.push_back(std::move(view));
    }
    for (const TargetInfo& target : hub.targets) {
        EventTargetView::ViewInfo view;
        // A target without an image keeps the default thumbnail, and its card is made all the
        // same.
        if (target.image) view.Thumbnail = EventsHubViewController::GetSpriteFromBundle(*target.image);
        for (const FieldInfo& field : target.fields) {
            view.TargetsViewInfo.push_back(BuildFieldViewInfo(field, liveEvent.localizationKey));
        }
        info.TargetsViewInfo.push_back(std::move(view));
    }
    // Taken from the rules tab's builder, so that both screens name the same weapons and bonuses
    // for an event. The format fields in it are left aside, as the popup has no text that uses
    // them.
    const RulesView::ViewInfo rules = RulesViewController::BuildViewInfo(liveEvent);
    info.GameModes = rules.gameModes;
    info.AllowedWeapons = rules.allowedWeapons;
    info.WeaponsModes = rules.weaponsModes;
    info.PointsBaseConfig_ = rules.pointBaseConfig;
    return info;
}

// Fills the popup from the record passed in, without looking it up by id. The id is noted first,
// even if no popup can then be shown.
void EventInfoPopupViewController::Show(const LiveEvent& liveEventToShow) {
    _eventId = liveEventToShow.id;
    const Ref<EventsHubResourceProvider> resources = EventsHubResourceProvider::Get();
    // Missing hub resources and resources without a popup template are handled alike: a warning is
    // logged and nothing is shown.
    const Ref<SceneObject> popupTemplate = resources ? resources->GetEventInfoPopupTemplate() : Ref<SceneObject>();
    if (!popupTemplate) {
        _logger.LogWarning("The events hub has no info popup");
        return;
    }
    // The spawner makes one popup per template and hands that one out again.
    _popup = _popupSpawner.InstantiateView<EventInfoPopupView>(popupTemplate);
    _popup->SetupUiAndShowPopup(BuildViewInfo(liveEventToShow));
}

}  // namespace karvex::liveevents
