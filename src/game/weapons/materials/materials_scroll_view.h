#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "framework/ui/screens/view_controller.h"
#include "framework/ui/windows/window_view.h"
#include "game/weapons/materials/materials_model.h"

namespace karvex {
class Image;
class Label;
class RectTransform;
class ScrollView;
}  // namespace karvex

namespace karvex::ui {
class CenterChildOnParent;
}

namespace karvex::weapons {

class IWeaponRepository;

/// What a dezive's card shows: its name, tier and overall rarity, which layout, and the rarity of each part's material.
/// The card names it `ViewInfo`; it stands beside the card because the layouts, declared before the card, take it, and
/// a type nested in a class cannot be declared ahead of that class.
struct MaterialsWeaponCardViewInfo;

/// One of a card's three layouts; only the one that fits the weapon is shown.
class ScrollElementLayout : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    virtual void Setup(const MaterialsWeaponCardViewInfo& viewInfo);
    virtual void SetSelected(bool selected);
    bool IsSelected() const { return _selected; }

protected:
    Ref<Label> _weaponName;
    Ref<Image> _bgSelected;
    Ref<Image> _bgNotSelected;
    bool _selected = false;
};

/// A weapon that all five parts have a material for and that can be assembled.
class AssembleWeaponLayout final : public ScrollElementLayout {};

/// A weapon that some part has no material for.
class InsufficientMaterialsLayout final : public ScrollElementLayout {};

/// A weapon the player owns, with its overall rarity in the rarity's colour.
class OwnedWeaponLayout final : public ScrollElementLayout {
public:
    void Describe(Fields& fields) override;
    void Setup(const MaterialsWeaponCardViewInfo& viewInfo) override;

private:
    Ref<Label> _weaponRarity;
};

/// Five dots, one a part in part order: shown in the material's rarity colour, or hidden without a material.
class PartsDotView : public ui::WindowView {
public:
    void Describe(Fields& fields) override;

    void Setup(const std::map<MaterialPart, Rarity>& partsRarities);
    /// The colour of each part's dot, in part order; clear for a hidden dot.
    std::vector<Color> DotColors() const;

private:
    void SetupBackground(int partId, bool hasMaterialForPart, Color color);

    std::vector<Ref<Image>> _background;
};

/// A dezive's card on the materials screen.
class MaterialsWeaponCardView : public ui::WindowView {
public:
    enum class ViewInfoLayoutType { AssembleAvailable = 0, InsufficientMaterials = 1, OwnedWeapon = 2 };
    using ViewInfo = MaterialsWeaponCardViewInfo;

    Signal<const std::string&> WeaponCardClick;

    void Describe(Fields& fields) override;

    void UpdateCard(const ViewInfo& viewInfo);
    void SetSelected(bool selected);
    /// The card's button.
    void OnWeaponCardClick();

    /// What the card shows, for the materials screen's tests.
    const std::string& WeaponId() const { return _weaponId; }
    ViewInfoLayoutType CardLayoutType() const { return _cardLayoutType; }
    bool IsSelected() const;
    const Ref<PartsDotView>& PartsDots() const { return _partsDotView; }

private:
    void OnCreate() override;
    ScrollElementLayout& LayoutFor(ViewInfoLayoutType type) const;
    void UpdateActiveTypeLayout();
    void UpdatePartsDots(const std::map<MaterialPart, Rarity>& partsRarities);
    void UpdateTier(const ViewInfo& viewInfo);

    Ref<AssembleWeaponLayout> _assembleItem;
    Ref<OwnedWeaponLayout> _ownedWeaponItem;
    Ref<InsufficientMaterialsLayout> _insufficientMaterialsItem;
    Ref<PartsDotView> _partsDotView;
    Ref<Label> _weaponTier;
    std::string _weaponId;
    ViewInfoLayoutType _cardLayoutType = ViewInfoLayoutType::InsufficientMaterials;
};

struct MaterialsWeaponCardViewInfo {
    std::string WeaponName;
    std::string WeaponRarity;
    std::string WeaponId;
    std::string WeaponTier;
    Color RarityColour;
    MaterialsWeaponCardView::ViewInfoLayoutType LayoutType = MaterialsWeaponCardView::ViewInfoLayoutType::OwnedWeapon;
    std::map<MaterialPart, Rarity> PartsRarities;
};

/// The row of dezive cards: tapping one selects it and glides the row to put it in the middle.
class MaterialsScrollView : public ui::WindowView {
public:
    Signal<const std::string&> AnyWeaponCardClicked;

    void Describe(Fields& fields) override;

    /// Keeps the cards while the same weapons come back, and builds them all again when one has none.
    void Setup(const std::vector<MaterialsWeaponCardView::ViewInfo>& cardsViewInfos);
    void SetSelectedWeapon(const std::string& weaponId);
    void SetupBlockerSize();
    /// Three sample cards, one a layout, for trying the card's looks out. Nothing in the game calls it: we have no
    /// layout tool that would.
    void MockFillScroll();

    /// The selection, the cards and the centring, for the materials screen's tests.
    const std::string& SelectedWeaponId() const { return _selectedWeaponId; }
    /// The cards in the order they were set up.
    std::vector<Ref<MaterialsWeaponCardView>> Cards() const;
    Ref<MaterialsWeaponCardView> CardOf(const std::string& weaponId) const;
    const Ref<ui::CenterChildOnParent>& CenterBehavior() const { return _centerWeaponBehavior; }

private:
    void OnLateUpdate() override;
    void DestroyChildrenCards();
    void AnyWeaponClick(const std::string& weaponId);
    void CenterWeapon(MaterialsWeaponCardView& weaponCard);
    RectTransform& Blocker();

    Ref<SceneObject> _weaponCardTemplate;
    Ref<Transform> _cardsContainer;
    Ref<ScrollView> _scrollRect;
    Ref<RectTransform> _blocker;
    Ref<ui::CenterChildOnParent> _centerWeaponBehavior;
    std::string _selectedWeaponId;
    bool _centerSelectedWeapon = false;
    bool _hasCards = false;
    std::map<std::string, Ref<MaterialsWeaponCardView>> _weaponCards;
    std::vector<std::string> _cardOrder;
};

/// Fills the row of cards from the server's materials of every dezive.
class MaterialsScrollViewController final : public ui::WindowViewControllerOf<MaterialsScrollView> {
public:
    MaterialsScrollViewController(const Ref<MaterialsScrollView>& view, IWeaponRepository& weaponRepository);

    /// The view's `AnyWeaponCardClicked`.
    Signal<const std::string&>& AnyWeaponClicked() { return View()->AnyWeaponCardClicked; }

    void Show(const std::vector<WeaponMaterials>& allWeaponsMaterials, const std::string& selectedWeaponId);
    void SetSelectedWeapon(const std::string& weaponId);

    static MaterialsWeaponCardView::ViewInfo CreateCardInfo(const std::string& weaponName, const std::string& weaponId,
                                                            const std::string& tier, bool owned,
                                                            const WeaponMaterials& weaponMaterials);
    static MaterialsWeaponCardView::ViewInfoLayoutType GetCardType(bool owned, const WeaponMaterials& weaponMaterials);

private:
    std::vector<MaterialsWeaponCardView::ViewInfo> CreateCardInfosFromWeapons(
        const std::vector<WeaponMaterials>& allWeaponsMaterials) const;

    IWeaponRepository& _weaponRepository;
};

}  // namespace karvex::weapons
