/*
 * Turns the player's weapons and their materials into a scrolling row of cards, one per weapon.
 * The controller looks each weapon up in the repository and builds a plain view info with texts,
 * colours, layout type and part rarities; the view creates or updates cards from those, and a card
 * passes them to one of three layouts and to its row of dots. A click travels the other way, from
 * card to view to the view's listeners. Cards are keyed by weapon id, and they must exist before a
 * selection can mark one, so filling comes before selecting.
 */
#include "game/weapons/materials/materials_scroll_view.h"

#include <algorithm>

#include "base/enum.h"
#include "base/strings.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/ui/controls/scroll_helpers.h"
#include "game/weapons/materials/materials_widgets.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/model/weapon_repository.h"

namespace karvex::weapons {

KARVEX_COMPONENT(AssembleWeaponLayout);
KARVEX_COMPONENT(InsufficientMaterialsLayout);
KARVEX_COMPONENT(OwnedWeaponLayout);
KARVEX_COMPONENT(PartsDotView);
KARVEX_COMPONENT(MaterialsWeaponCardView);
KARVEX_COMPONENT(MaterialsScrollView);

using localization::Localization;
using LayoutType = MaterialsWeaponCardView::ViewInfoLayoutType;

void ScrollElementLayout::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("weaponName", _weaponName);
    fields.Required("bgSelected", _bgSelected);
    fields.Required("bgNotSelected", _bgNotSelected);
}

void ScrollElementLayout::Setup(const MaterialsWeaponCardViewInfo& viewInfo) {
    _weaponName->SetText(viewInfo.WeaponName);
}

// Exactly one of the two backgrounds is active after a call; until the first call both stay as the
// template left them.
void ScrollElementLayout::SetSelected(bool selected) {
    _selected = selected;
    _bgSelected->GetSceneObject().SetActive(selected);
    _bgNotSelected->GetSceneObject().SetActive(!selected);
}

void OwnedWeaponLayout::Describe(Fields& fields) {
    ScrollElementLayout::Describe(fields);
    fields.Required("weaponRarity", _weaponRarity);
}

// The base call fills in the name. The rarity arrives already translated and coloured, so nothing
// is worked out here.
void OwnedWeaponLayout::Setup(const MaterialsWeaponCardViewInfo& viewInfo) {
    ScrollElementLayout::Setup(viewInfo);
    _weaponRarity->SetText(viewInfo.WeaponRarity);
    _weaponRarity->SetColor(viewInfo.RarityColour);
}

void PartsDotView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields("background", _background);
}

// A part's enum value is the index of its dot, so the order of the dots must follow the enum.
// Parts absent from the map leave their dots as they were, which is why the controller supplies an
// entry for each part, `Rarity::None` included.
void PartsDotView::Setup(const std::map<MaterialPart, Rarity>& partsRarities) {
    for (const auto& [part, rarity] : partsRarities)
        SetupBackground(static_cast<int>(part), rarity != Rarity::None, RarityUtils::GetColor(rarity));
}

void PartsDotView::SetupBackground(int partId, bool hasMaterialForPart, Color color) {
    // A dot row drawn with fewer dots than parts shows those it has.
    if (partId < 0 || partId >= static_cast<int>(_background.size()) || !_background[partId]) return;
    const Ref<Image>& dot = _background[partId];
    dot->GetSceneObject().SetActive(hasMaterialForPart);
    dot->SetColor(color);
}

// Gives one colour per dot, in dot order. A hidden or missing dot counts as clear rather than
// being skipped, so indices still match the parts: with only the middle of three dots hidden, the
// result is first colour, clear, third colour.
std::vector<Color> PartsDotView::DotColors() const {
    std::vector<Color> colors;
    for (const Ref<Image>& dot : _background) {
        colors.push_back(dot && dot->GetSceneObject().ActiveSelf() ? dot->GetColor() : Color::Clear);
    }
    return colors;
}

void MaterialsWeaponCardView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("assembleItem", _assembleItem);
    fields.Required("ownedWeaponItem", _ownedWeaponItem);
    fields.Required("insufficientMaterialsItem", _insufficientMaterialsItem);
    fields.Required("partsDotView", _partsDotView);
    fields.Required("weaponTier", _weaponTier);
}

void MaterialsWeaponCardView::OnCreate() {
    WindowView::OnCreate();
    // The button is optional: a card without one on its own object still displays, but reports no
    // clicks.
    if (const Ref<Button> button = GetComponent<Button>())
        button->Clicked.Subscribe(this, [this] { OnWeaponCardClick(); });
}

// `AssembleAvailable` leaves the switch and shares the final return with any value outside the
// enum, so there is a layout to return in every case.
ScrollElementLayout& MaterialsWeaponCardView::LayoutFor(ViewInfoLayoutType type) const {
    switch (type) {
        case ViewInfoLayoutType::OwnedWeapon: return *_ownedWeaponItem;
        case ViewInfoLayoutType::InsufficientMaterials: return *_insufficientMaterialsItem;
        case ViewInfoLayoutType::AssembleAvailable: break;
    }
    return *_assembleItem;
}

void MaterialsWeaponCardView::UpdateCard(const ViewInfo& viewInfo) {
    // The type is stored first because `UpdateActiveTypeLayout` reads it to choose which layout to
    // show. Only the chosen layout receives the new texts; the other two keep their old ones while
    // hidden, and are filled when a later update picks them.
    _cardLayoutType = viewInfo.LayoutType;
    LayoutFor(_cardLayoutType).Setup(viewInfo);
    UpdateActiveTypeLayout();
    UpdatePartsDots(viewInfo.PartsRarities);
    UpdateTier(viewInfo);
    _weaponId = viewInfo.WeaponId;
}

void MaterialsWeaponCardView::UpdateActiveTypeLayout() {
    for (const LayoutType type :
         {LayoutType::AssembleAvailable, LayoutType::InsufficientMaterials, LayoutType::OwnedWeapon})
        LayoutFor(type).GetSceneObject().SetActive(type == _cardLayoutType);
}

void MaterialsWeaponCardView::UpdatePartsDots(const std::map<MaterialPart, Rarity>& partsRarities) {
    _partsDotView->Setup(partsRarities);
}

void MaterialsWeaponCardView::UpdateTier(const ViewInfo& viewInfo) {
    _weaponTier->SetText(viewInfo.WeaponTier);
}

// All three layouts are told, not just the visible one, so a card that changes layout, for
// instance from insufficient materials to owned, keeps its selected look without being selected
// again.
void MaterialsWeaponCardView::SetSelected(bool selected) {
    _assembleItem->SetSelected(selected);
    _ownedWeaponItem->SetSelected(selected);
    _insufficientMaterialsItem->SetSelected(selected);
}

bool MaterialsWeaponCardView::IsSelected() const {
    return LayoutFor(_cardLayoutType).IsSelected();
}

void MaterialsWeaponCardView::OnWeaponCardClick() {
    WeaponCardClick(_weaponId);
}

void MaterialsScrollView::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("weaponCardTemplate", _weaponCardTemplate);
    fields.Required("cardsContainer", _cardsContainer);
    fields.Required("scrollRect", _scrollRect);
}

void MaterialsScrollView::Setup(const std::vector<MaterialsWeaponCardView::ViewInfo>& cardsViewInfos) {
    // `_hasCards` records that a first fill has taken place, not that the row holds anything:
    // after an empty list it is true, and the next list with a weapon in it goes through the
    // rebuild below.
    if (!_hasCards) {
        _hasCards = true;
        for (const MaterialsWeaponCardView::ViewInfo& info : cardsViewInfos) {
            // A weapon listed twice gets one card, which the later entry updates: a second card would be one that no
            // selection could reach.
            if (const Ref<MaterialsWeaponCardView> known = CardOf(info.WeaponId)) {
                known->UpdateCard(info);
                continue;
            }
            const Ref<MaterialsWeaponCardView> card =
                Instantiate(_weaponCardTemplate, *_cardsContainer)->GetComponent<MaterialsWeaponCardView>();
            // Subscribed under `this`, the same key that `DestroyChildrenCards` uses to
            // unsubscribe.
            card->WeaponCardClick.Subscribe(this, [this](const std::string& id) { AnyWeaponClick(id); });
            _weaponCards.emplace(info.WeaponId, card);
            // The map serves lookup by id, while this list remembers the order in which cards were
            // made. Entries b, a, b give two cards in the order b, a, with b showing the values of
            // the third entry.
            _cardOrder.push_back(info.WeaponId);
            card->UpdateCard(info);
        }
        return;
    }
    // Later fills reuse the existing cards, so an unchanged set of weapons creates and destroys
    // nothing. Cards whose weapon the new list omits are left as they are unless a rebuild
    // happens.
    for (const MaterialsWeaponCardView::ViewInfo& info : cardsViewInfos) {
        if (const auto card = _weaponCards.find(info.WeaponId); card != _weaponCards.end()) {
            card->second->UpdateCard(info);
            continue;
        }
        // A weapon that has no card yet: every card is built again, in the new list's order, and the walk goes on
        // over the new cards.
        DestroyChildrenCards();
        // The nested call takes the first branch, since `_hasCards` has just been cleared, so it
        // goes no deeper than one level. With cards a and b and the list a, c, b: a is updated, c
        // is missing, all three are built, then b is found and updated once more. The loop walks
        // the caller's list, so emptying the map doesn't disturb it. New cards start without a
        // selection from this view.
        Setup(cardsViewInfos);
    }
}

// Unsubscribes before destroying, so a discarded card can no longer reach this view. Clearing
// `_hasCards` makes the next `Setup` build from nothing; the selected id is kept.
void MaterialsScrollView::DestroyChildrenCards() {
    for (const auto& [id, card] : _weaponCards) {
        if (!card) continue;
        card->WeaponCardClick.UnsubscribeAll(this);
        Destroy(card->GetSceneObject());
    }
    _weaponCards.clear();
    _cardOrder.clear();
    _hasCards = false;
}

void MaterialsScrollView::AnyWeaponClick(const std::string& weaponId) {
    // Listeners hear of the click before the view moves its own selection, so while they run the
    // previous card is still the marked one, unless they change it themselves.
    AnyWeaponCardClicked(weaponId);
    SetSelectedWeapon(weaponId);
}

// Every card is cleared before one is marked, so at most one is selected. An id without a card
// leaves none selected. Centring is only requested here and happens in `OnLateUpdate`, so several
// selections before then scroll once, to the last.
void MaterialsScrollView::SetSelectedWeapon(const std::string& weaponId) {
    _selectedWeaponId = weaponId;
    for (const auto& [id, card] : _weaponCards) {
        if (card) card->SetSelected(false);
    }
    if (const Ref<MaterialsWeaponCardView> card = CardOf(weaponId)) card->SetSelected(true);
    _centerSelectedWeapon = true;
}

void MaterialsScrollView::OnLateUpdate() {
    if (!_centerSelectedWeapon) return;
    // The request is used up even when the selected id has no card; it isn't tried again until the
    // next selection.
    _centerSelectedWeapon = false;
    if (const Ref<MaterialsWeaponCardView> card = CardOf(_selectedWeaponId)) CenterWeapon(*card);
}

void MaterialsScrollView::CenterWeapon(MaterialsWeaponCardView& weaponCard) {
    if (!_centerWeaponBehavior) {
        _centerWeaponBehavior = GetComponent<ui::CenterChildOnParent>();
        // A view placed without one still centres the selected card, rather than failing at the first selection.
        if (!_centerWeaponBehavior) _centerWeaponBehavior = &GetSceneObject().AddComponent<ui::CenterChildOnParent>();
    }
    // A centring still in progress is ended first, so a quick second selection doesn't start on
    // top of the first.
    if (_centerWeaponBehavior->HasToAdvance()) _centerWeaponBehavior->End();
    _centerWeaponBehavior->Begin(*_scrollRect, *weaponCard.GetComponent<RectTransform>());
}

RectTransform& MaterialsScrollView::Blocker() {
    if (!_blocker) _blocker = &CreateBlocker(GetSceneObject());
    return *_blocker;
}

// Copies the view's size as it is at this moment; the blocker is made here if it doesn't exist
// yet. `Show` repeats this on each fill.
void MaterialsScrollView::SetupBlockerSize() {
    Blocker().SetSize(GetComponent<RectTransform>()->Size());
}

void MaterialsScrollView::MockFillScroll() {
    // Emptying the row first makes `Setup` build the samples in the order below instead of
    // updating cards.
    DestroyChildrenCards();
    std::map<MaterialPart, Rarity> rarities = {{MaterialPart::Muzzle, Rarity::Common},
                                               {MaterialPart::Ammo, Rarity::Uncommon},
                                               {MaterialPart::BodyGrip, Rarity::Rare},
                                               {MaterialPart::Scope, Rarity::Epic},
                                               {MaterialPart::Magazine, Rarity::Legendary}};
    std::vector<MaterialsWeaponCardView::ViewInfo> infos;
    for (const LayoutType type :
         {LayoutType::AssembleAvailable, LayoutType::InsufficientMaterials, LayoutType::OwnedWeapon}) {
        // The layout's enum value numbers its sample: value 1 gives the name "Sample 1", the id
        // "sample1" and tier 2. The layout is set directly, so the insufficient materials sample
        // also shows five filled parts.
        const int index = static_cast<int>(type);
        infos.push_back({.WeaponName = "Sample " + std::to_string(index),
                         .WeaponRarity = ToUpper(Localization::Get(EnumName(Rarity::Common))),
                         .WeaponId = "sample" + std::to_string(index),
                         .WeaponTier = Localization::Format("WeaponTier", index + 1),
                         .RarityColour = RarityUtils::GetColor(Rarity::Common),
                         .LayoutType = type,
                         .PartsRarities = rarities});
    }
    Setup(infos);
}

std::vector<Ref<MaterialsWeaponCardView>> MaterialsScrollView::Cards() const {
    std::vector<Ref<MaterialsWeaponCardView>> cards;
    for (const std::string& id : _cardOrder) {
        if (const Ref<MaterialsWeaponCardView> card = CardOf(id)) cards.push_back(card);
    }
    return cards;
}

// An unknown id gives an empty reference, which callers must test before use.
Ref<MaterialsWeaponCardView> MaterialsScrollView::CardOf(const std::string& weaponId) const {
    const auto found = _weaponCards.find(weaponId);
    return found == _weaponCards.end() ? Ref<MaterialsWeaponCardView>() : found->second;
}

MaterialsScrollViewController::MaterialsScrollViewController(const Ref<MaterialsScrollView>& view,
                                                             IWeaponRepository& weaponRepository)
    : WindowViewControllerOf(view), _weaponRepository(weaponRepository) {}

void MaterialsScrollViewController::Show(const std::vector<WeaponMaterials>& allWeaponsMaterials,
                                         const std::string& selectedWeaponId) {
    // The order matters: `Setup` may replace all the cards, and a selection made before it would
    // be lost with the old ones.
    View()->Setup(CreateCardInfosFromWeapons(allWeaponsMaterials));
    View()->SetSelectedWeapon(selectedWeaponId);
    View()->SetupBlockerSize();
}

void MaterialsScrollViewController::SetSelectedWeapon(const std::string& weaponId) {
    View()->SetSelectedWeapon(weaponId);
}

std::vector<MaterialsWeaponCardView::ViewInfo> MaterialsScrollViewController::CreateCardInfosFromWeapons(
    const std::vector<WeaponMaterials>& allWeaponsMaterials) const {
    std::vector<MaterialsWeaponCardView::ViewInfo> infos;
    for (const WeaponMaterials& weaponMaterials : allWeaponsMaterials) {
        // The server may still list a weapon that this catalogue no longer has: it gets no card.
        const Ref<WeaponData> weapon = _weaponRepository.GetById(weaponMaterials.WeaponId());
        if (!weapon) continue;
        // The card's id is the catalogue's `UniqueId`, so clicks report that id and selections
        // must use it. Cards follow the order of the incoming list.
        infos.push_back(
            CreateCardInfo(weapon->Title(), weapon->UniqueId(), weapon->Tier(), weapon->Owned(), weaponMaterials));
    }
    return infos;
}

MaterialsWeaponCardView::ViewInfo MaterialsScrollViewController::CreateCardInfo(
    const std::string& weaponName, const std::string& weaponId, const std::string& tier, bool owned,
    const WeaponMaterials& weaponMaterials) {
    const Rarity rarity = weaponMaterials.GetWeaponRarity();
    std::map<MaterialPart, Rarity> partsRarities;
    // Parts without a material get an entry too; its `Rarity::None` is what switches off a dot
    // left lit by an earlier update.
    for (const MaterialPart part : EnumValues<MaterialPart>())
        partsRarities[part] = weaponMaterials.GetMaterialForPart(part).rarity;
    // The rarity's enum name doubles as its localization key, so renaming an enumerator changes
    // the text looked up. Upper case is applied after translation.
    return {.WeaponName = weaponName,
            .WeaponRarity = ToUpper(Localization::Get(EnumName(rarity))),
            .WeaponId = weaponId,
            .WeaponTier = Localization::Format("WeaponTier", tier),
            .RarityColour = RarityUtils::GetColor(rarity),
            .LayoutType = GetCardType(owned, weaponMaterials),
            .PartsRarities = std::move(partsRarities)};
}

MaterialsWeaponCardView::ViewInfoLayoutType MaterialsScrollViewController::GetCardType(
    bool owned, const WeaponMaterials& weaponMaterials) {
    // Ownership is decided first, so an owned weapon keeps its layout however few materials
    // remain. For one not owned, with five parts in all, four valid materials give
    // `InsufficientMaterials` and five give `AssembleAvailable`.
    if (owned) return LayoutType::OwnedWeapon;
    return weaponMaterials.AmountOfPartsWithValidMaterials() != MaterialPartUtils::Count
               ? LayoutType::InsufficientMaterials
               : LayoutType::AssembleAvailable;
}

}  // namespace karvex::weapons
