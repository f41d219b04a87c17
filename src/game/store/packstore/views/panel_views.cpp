#include "game/store/packstore/views/panel_views.h"

#include "engine/content/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/store/packstore/views/card_views.h"

namespace karvex::store {
namespace {

const char* IconOf(Category category) {
    switch (category) {
        case Category::FixedOffers: return "star";
        case Category::DailyDeals: return "calendar";
        case Category::Packages: return "package-variant";
        case Category::Special: return "crown";
        case Category::LootBox: return "chest";
        case Category::SoftCurrency:
        case Category::HardCurrency:
        case Category::Currencies: return "diamond";
        case Category::PvP: return "token";
        case Category::SpecialBullets: return "bullet";
        default: return "tag";
    }
}

}  // namespace

KARVEX_COMPONENT(TimedElementView);
KARVEX_COMPONENT(PanelView);
KARVEX_COMPONENT(TitledPanelView);
KARVEX_COMPONENT(DailyDealsPanelView);
KARVEX_COMPONENT(PackStoreTabView);

void TimedElementView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("label", _label);
}

void TimedElementView::Show(TimeSpan remaining) {
    const auto seconds = static_cast<std::int64_t>(remaining.TotalSeconds());
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    _label->SetText(ui::WidgetUtils::FormatTimeSpan(TimeSpan::FromSeconds(static_cast<double>(seconds))));
}

void PanelView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("grid", _grid);
    fields("lengthPercentage", _lengthPercentage);
}

void PanelView::Activate(const PanelInfo& info) {
    _info = info;
    GetSceneObject().SetActive(true);
}

Transform& PanelView::Grid() const {
    return _grid->GetTransform();
}

void TitledPanelView::Describe(Fields& fields) {
    PanelView::Describe(fields);
    fields("title", _title);
    fields("timeFieldAnchoringAid", _timeFieldAnchoringAid);
}

void TitledPanelView::Activate(const PanelInfo& info) {
    PanelView::Activate(info);
    if (!_title) return;
    _title->GetSceneObject().SetActive(info.Title.has_value() && !info.Title->empty());
    if (info.Title && !info.Title->empty()) _title->SetKey(*info.Title);
}

Ref<TimedElementView> TitledPanelView::CreateTimer() {
    if (!_timeFieldAnchoringAid) return {};
    if (!_timer) {
        const Ref<SceneObject> widget = Instantiate(Resources::Load<SceneObject>("store/packstore/TimedElement"),
                                                    _timeFieldAnchoringAid->GetTransform());
        _timer = widget->GetComponent<TimedElementView>();
    }
    return _timer;
}

void DailyDealsPanelView::Describe(Fields& fields) {
    TitledPanelView::Describe(fields);
    fields("loadingObject", _loadingObject);
}

void DailyDealsPanelView::Activate(const PanelInfo& info) {
    TitledPanelView::Activate(info);
    if (_loadingObject) _loadingObject->SetActive(_cardsInPanel.empty());
}

void DailyDealsPanelView::SetCardsDispositionInGrid() {
    if (_loadingObject) _loadingObject->SetActive(_cardsInPanel.empty());
}

void PackStoreTabView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("title", _title);
    fields("icon", _icon);
    fields("selectedFrame", _selectedFrame);
    fields("onSaleTag", _onSaleTag);
    fields.Method("OnClick", &PackStoreTabView::OnClick);
}

void PackStoreTabView::Init(Category category, std::function<void()> clicked) {
    _clicked = std::move(clicked);
    _title->SetKey("StoreTab" + std::string(EnumName(category)));
    if (_icon) _icon->SetSprite(IconOf(category));
    SetOnSaleTag(category);
    SetSelected(false);
}

void PackStoreTabView::SetSelected(bool selected) {
    if (_selectedFrame) _selectedFrame->SetActive(selected);
    if (_icon) _icon->SetAlpha(selected ? 1.0F : 0.6F);
}

void PackStoreTabView::SetOnSaleTag(Category category) {
    if (_onSaleTag) _onSaleTag->SetActive(category == Category::DailyDeals || category == Category::FixedOffers);
}

void PackStoreTabView::OnClick() {
    if (_clicked) _clicked();
}

std::string PanelViewSelector::Select(PanelType type) {
    switch (type) {
        case PanelType::DailyDealRegular:
        case PanelType::DailyDealMedium: return "store/packstore/DailyDealsPanel";
        case PanelType::Regular:
        case PanelType::Medium:
        case PanelType::Small:
        case PanelType::Subtitled: return "store/packstore/TitledPanel";
        default: return "store/packstore/TitlelessPanel";
    }
}

}  // namespace karvex::store
