/*
 * Drives the pack store's panels, tabs and countdowns from data and callbacks that controllers
 * hand in. Activating a panel stores its info, lays out the cards already listed for it, takes its
 * width share and then shows it, so the card list has to be filled first; the titled panels run
 * their own steps after that. Countdowns and timed titles are polled each frame through callbacks,
 * and an unset callback means that nothing is timed. Tabs are independent of panels: they fade
 * between two looks and read the store catalogue for their sale tag.
 */
#include "game/store/packstore/views/panel_views.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/text_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/layout/distributors.h"
#include "framework/ui/text/colour_markup.h"
#include "framework/ui/text/widget_utils.h"
#include "game/metagame/handlers/store_handler.h"
#include "game/store/packstore/views/card_views.h"
#include "game/store/packstore/views/view_selectors.h"

namespace karvex::store {

KARVEX_COMPONENT(TimedElementView);
KARVEX_COMPONENT(PanelView);
KARVEX_COMPONENT(TitledPanelView);
KARVEX_COMPONENT(SubtitledPanelView);
KARVEX_COMPONENT(DailyDealsPanelView);
KARVEX_COMPONENT(PackStoreTabView);

void TimedElementView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("timer", _timer);
    fields.Required("timerIcon", _timerIcon);
}

void TimedElementView::Init(const Ref<RectTransform>& anchoring) {
    // A timer template sized by the row it sits in carries no size-from-anchor component, and keeps its size.
    if (const Ref<ui::SetSizeFromObjectAnchor> sizer = GetComponent<ui::SetSizeFromObjectAnchor>())
        sizer->UpdateAnchor(anchoring, -1, -1);
}

void TimedElementView::Activate() {
    // The callback is tested before it is called, because calling an empty std::function throws.
    // Time that has run out does not hide the view here; that takes a call to DisableView.
    if (getRemainingTime && getRemainingTime() > TimeSpan()) GetSceneObject().SetActive(true);
}

void TimedElementView::DisableView() {
    GetSceneObject().SetActive(false);
}

void TimedElementView::SetIconActive(bool active) {
    _timerIcon->GetSceneObject().SetActive(active);
}

void TimedElementView::OnUpdate() {
    // Nothing counts down before a controller is set up, or after it has gone.
    if (!getRemainingTime) return;
    // A time that has run out is still formatted and shown, since the view does not hide itself at
    // the end.
    const TimeSpan remaining = getRemainingTime();
    // A controller that sets no format gets the widgets' usual one rather than a call to nothing.
    _timer->SetText(formatTimeSpan ? formatTimeSpan(remaining) : ui::WidgetUtils::FormatTimeSpan(remaining));
}

void PanelView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("grid", _grid);
    fields("lengthPercentage", _lengthPercentage);
    fields.Required("cardViews", _cardViews);
}

// Gives the sizer the template's own share before it is anchored. Activate may replace that share
// later with one from the panel's info.
void PanelView::Init(const Ref<RectTransform>& anchoring) {
    const Ref<ui::SetSizeFromObjectAnchor> sizer = GetComponent<ui::SetSizeFromObjectAnchor>();
    if (!sizer) return;
    sizer->SetWidthPercentage(_lengthPercentage);
    sizer->UpdateAnchor(anchoring, -1, -1);
}

// The layout call is virtual, so the daily deals panel refreshes its spinner at this point too.
void PanelView::Activate(const PanelInfo& info) {
    _info = info;
    SetCardsDispositionInGrid();
    // A share of zero or less means the info asks for none, and the width set by Init stands.
    if (info.LengthPercentage > 0) {
        const Ref<ui::SetSizeFromObjectAnchor> sizer = GetComponent<ui::SetSizeFromObjectAnchor>();
        // Without a sizer the panel cannot take the share it is given, and stays hidden.
        if (!sizer) return;
        sizer->SetWidthPercentage(info.LengthPercentage);
    }
    GetSceneObject().SetActive(true);
}

void PanelView::SetCardsDispositionInGrid() {
    // With no cards the grid stays as it was last laid out. The check also keeps the square root
    // below from asking for zero lines.
    if (_cardsInPanel.empty()) return;
    // A null card counts as not large, so a single one switches the panel to the square root rule.
    // For example, 3 mixed cards give 1 line, 5 give 2 (2.23 cut down) and 9 give 3, while 9 large
    // cards stay in 1.
    const bool allLarge = std::ranges::all_of(
        _cardsInPanel, [](const Ref<CardView>& card) { return card && card->Info().Size == CardSize::Large; });
    // The lines grow sideways.
    _grid->SetMaxLinesInAxis(allLarge ? 1 : static_cast<int>(std::sqrt(static_cast<double>(_cardsInPanel.size()))));
    _grid->SetAxis(Axis::Horizontal);
    _grid->Setup();
    _grid->TryUpdateGrid();
}

int PanelView::GridLines() const {
    return _grid->MaxLinesInAxis();
}

void PanelView::CategorySelected(Category category) {
    // The comparison uses the info stored by the last Activate, so a panel has to be activated
    // before it can answer for its category.
    const bool concerned =
        category == _info.Category || (PanelInfo::IsSubsection(_info.Category) && PanelInfo::IsSubsection(category));
    if (!concerned) return;
    for (const Ref<CardView>& card : _cardsInPanel) {
        if (card) card->OnPanelSelection(true);
    }
}

Transform& PanelView::Grid() const {
    return _grid->GetTransform();
}

// Parts registered without Required may be missing from a template, and the code that uses them
// tests for null. The timer widget and its anchoring aid are required because CreateTimer
// dereferences both without a test.
void TitledPanelView::Describe(Fields& fields) {
    PanelView::Describe(fields);
    fields("topBar", _topBar);
    fields("topbarIcon", _topbarIcon);
    fields("title", _title);
    fields("timedTitle", _timedTitle);
    fields.Required("timeFieldAnchoringAid", _timeFieldAnchoringAid);
    fields("panelColoring", _panelColoring);
    fields.Required("timeCounterWidget", _timeCounterWidget);
}

void TitledPanelView::Activate(const PanelInfo& info) {
    // The base can return early and leave the panel hidden when it has no sizer; the title and
    // colours are set all the same.
    PanelView::Activate(info);
    SetTopArea();
    SetTimedElems();
}

void TitledPanelView::SetTopArea() {
    // A panel whose info names no title shows neither title, rather than the template's placeholder text.
    const bool titled = _info.Title.has_value() && !_info.Title->empty();
    // The timed title stands in for the title only while the panel counts down. The templates give it no text of its
    // own: it is the same title, set smaller beside the countdown, so it takes the panel's title too.
    const bool timed = titled && isTimed && isTimed();
    for (const Ref<Label>& label : {_title, _timedTitle}) {
        if (!label) continue;
        // The comparison holds for one label at a time: when not timed, `_title` gives false ==
        // false and shows; when timed, `_timedTitle` gives true == true and shows. Without a title
        // both are hidden.
        label->GetSceneObject().SetActive(titled && (label == _timedTitle) == timed);
        // Both labels get the text, including the hidden one, so SetTimedElems can swap them later
        // by visibility alone.
        if (titled) label->SetKey(*_info.Title);
    }
    // Without a colouring the bar and its icon keep the look of their template.
    if (!_panelColoring) return;
    const PanelColoring::PanelColoringInfo coloring = _panelColoring->Select(_info.TopBarColor);
    if (_topBar) _topBar->SetColor(coloring.color);
    if (_topbarIcon) {
        _topbarIcon->SetSprite(coloring.icon);
        // A colour that comes without a sprite hides the icon object rather than leaving an empty
        // image in the bar.
        _topbarIcon->GetSceneObject().SetActive(static_cast<bool>(coloring.icon));
    }
}

// Runs every frame, so each label is compared with its wanted state and touched only on a change,
// such as the frame in which the countdown ends. An untitled panel leaves early; otherwise this
// would switch on the title that SetTopArea has hidden.
void TitledPanelView::SetTimedElems() {
    if (!isTimed || !_info.Title || _info.Title->empty()) return;
    const bool timed = isTimed();
    if (_title && _title->GetSceneObject().ActiveSelf() == timed) _title->GetSceneObject().SetActive(!timed);
    if (_timedTitle && _timedTitle->GetSceneObject().ActiveSelf() != timed)
        _timedTitle->GetSceneObject().SetActive(timed);
}

void TitledPanelView::OnUpdate() {
    SetTimedElems();
}

// The timer is made on the first call and kept, so later calls return the same one and never stack
// a second under the anchor. Its Init is not called here.
Ref<TimedElementView> TitledPanelView::CreateTimer() {
    if (!_timer) {
        const Ref<SceneObject> widget =
            Instantiate(Ref(&_timeCounterWidget->GetSceneObject()), Ref(&_timeFieldAnchoringAid->GetTransform()));
        _timer = widget->GetComponent<TimedElementView>();
    }
    return _timer;
}

void SubtitledPanelView::Describe(Fields& fields) {
    TitledPanelView::Describe(fields);
    fields.Required("subtitle", _subtitle);
}

void SubtitledPanelView::Activate(const PanelInfo& info) {
    // Must come first: it stores the info whose category GetCurrencyName reads.
    TitledPanelView::Activate(info);
    SetSubtitles();
}

// The calls work from the inside out: the currency name goes into the translated text, the colour
// marks are converted, and the first letter is raised last, so that it applies to the finished
// sentence.
void SubtitledPanelView::SetSubtitles() {
    // The label reads the toolkit's bold and italic marks as they stand; only its colour marks take the canvas form.
    _subtitle->SetText(core::KarvexUtils::CapitalizeFirst(ui::ToCanvasColourMarkup(
        localization::Localization::Format("FirstIapDoubleCustomPackStoreMessage", GetCurrencyName()))));
}

std::string SubtitledPanelView::GetCurrencyName() const {
    switch (_info.Category) {
        case Category::SoftCurrency: return localization::Localization::Get("SoftCurrencyName");
        case Category::HardCurrency: return localization::Localization::Get("HardCurrencyName");
        case Category::PvP: return localization::Localization::Get("PvPCurrencyName");
        case Category::Shards: return localization::Localization::Get("ShardsName");
        case Category::Tickets: return localization::Localization::Get("TicketsName");
        // Any other category gives an empty name; the subtitle is still set, with nothing in the
        // name's place.
        default: return {};
    }
}

void DailyDealsPanelView::Describe(Fields& fields) {
    TitledPanelView::Describe(fields);
    fields("loadingObject", _loadingObject);
}

// The spinner follows the grid's children, not `_cardsInPanel`, and is refreshed only when this
// runs. Cards added after activation therefore need another layout call before the spinner goes.
void DailyDealsPanelView::SetCardsDispositionInGrid() {
    if (!_loadingObject || !_grid) return;
    // The spinner stands while the grid has no deal card yet.
    _loadingObject->SetActive(_grid->GetTransform().ChildCount() == 0);
    PanelView::SetCardsDispositionInGrid();
}

void PackStoreTabView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("title", _title);
    fields.Required("icon", _icon);
    fields("specialFrame", _specialFrame);
    fields("selectedFrame", _selectedFrame);
    fields("onSaleTag", _onSaleTag);
    fields("onSaleTagDefaultBackground", _onSaleTagDefaultBackground);
    fields("onSaleTagSelectedBackground", _onSaleTagSelectedBackground);
    fields.Required("button", _button);
    fields("grayScaleMaterial", _grayScaleMaterial);
    fields("tweener", _tweener);
}

void PackStoreTabView::SetOnClick(std::function<void()> onClickAction) {
    _button->Clicked.Subscribe(this, std::move(onClickAction));
}

// Uses the icon's rectangle, or the tab's own when there is no icon. GetPosition and GetSize make
// the same choice, so the three describe the same rectangle.
Rect PackStoreTabView::IconRectIn(const Transform& space) const {
    const Ref<RectTransform> rect = _icon ? _icon->GetComponent<RectTransform>() : GetComponent<RectTransform>();
    return rect->RectIn(space);
}

Vector2 PackStoreTabView::GetPosition() const {
    const Ref<RectTransform> rect = _icon ? _icon->GetComponent<RectTransform>() : GetComponent<RectTransform>();
    const Vector3 position = rect->GetTransform().Position();
    return {position.x, position.y};
}

Vector2 PackStoreTabView::GetSize() const {
    const Ref<RectTransform> rect = _icon ? _icon->GetComponent<RectTransform>() : GetComponent<RectTransform>();
    return rect->Size();
}

// The views point at string literals, so they stay valid after the call. An empty result tells
// SetOnSaleTag to leave the tag alone.
std::string_view PackStoreTabView::GroupKeyOf(Category category) {
    switch (category) {
        case Category::SoftCurrency: return "gold";
        case Category::HardCurrency: return "gems";
        case Category::PvP: return "tokens";
        case Category::Shards: return "shards";
        case Category::Tickets: return "tickets";
        default: return {};
    }
}

void PackStoreTabView::ToggleSelected(bool option, bool playBrightnessEffect) {
    const auto fadeAlpha = [this](const auto& target, float to) {
        if (!target) return;
        // The tween runs on after this call returns, so its closures hold their own reference and
        // test it each time, as the widget may be gone by then.
        const auto held = target;
        tween::To(
            this, [held] { return held ? held->Alpha() : 0.0F; },
            [held](float alpha) {
                if (held) held->SetAlpha(alpha);
            },
            to, FadeSeconds);
    };
    const auto fadeColor = [this](const Ref<Image>& image, Color to) {
        if (!image) return;
        const Ref<Image> held = image;
        // White is only the answer for an image that has gone; the setter then does nothing, so it
        // is never drawn.
        tween::To(
            this, [held] { return held ? held->GetColor() : Color::White; },
            [held](Color color) {
                if (held) held->SetColor(color);
            },
            to, FadeSeconds);
    };
    fadeAlpha(_selectedFrame, option ? 1.0F : 0.0F);
    // Unselected halves the three colour channels but keeps alpha at 1, so the tab darkens without
    // turning see-through.
    const Color look = option ? Color{1, 1, 1, 1} : Color{0.5F, 0.5F, 0.5F, 1};
    fadeColor(_specialFrame, look);
    fadeColor(_icon, look);
    // The material switches at once, while the tint takes FadeSeconds to arrive.
    _icon->SetMaterial(option ? Ref<Material>() : _grayScaleMaterial);
    // The tag's backgrounds fade only while the tag is shown, so SetOnSaleTag has to run before
    // this for them to match the selection.
    if (_onSaleTag && _onSaleTag->ActiveSelf()) {
        fadeAlpha(_onSaleTagDefaultBackground, option ? 0.0F : 1.0F);
        fadeAlpha(_onSaleTagSelectedBackground, option ? 1.0F : 0.0F);
    }
    if (option && playBrightnessEffect && _tweener) {
        // Rewound first, so that selecting the tab again plays the effect from its start.
        _tweener->ResetToBeginning();
        _tweener->PlayForward();
    }
}

void PackStoreTabView::SetOnSaleTag(Category category) {
    const std::string_view group = GroupKeyOf(category);
    if (group.empty() || !_onSaleTag) return;
    // Stays false when there is no catalogue or it lacks the group, and the tag is then hidden.
    // This differs from the return above, which does not touch the tag.
    bool onSale = false;
    if (const metagame::StoreCatalogue* items = metagame::StoreHandler::Items()) {
        if (const auto* packs = items->Find(group)) {
            onSale = std::ranges::any_of(*packs, [](const auto& entry) {
                const metagame::StoreItem& item = entry.second;
                // The modifier is tested before its type is read, as an item may have none. One
                // matching pack is enough.
                return item.itemModifier && item.itemModifier->type == "progressiveSales";
            });
        }
    }
    _onSaleTag->SetActive(onSale);
}

}  // namespace karvex::store
