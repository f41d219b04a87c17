#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "framework/ui/windows/window_manager.h"
#include "framework/ui/windows/window_view.h"
#include "game/menus/shell/dependent.h"
#include "game/offers/battle_tokens_interactor.h"
#include "game/store/packstore/pack_store_types.h"

namespace karvex {
class Label;
class LayoutGroup;
class Toggle;
}  // namespace karvex

namespace karvex::store {

/// Names the category that a toggle of the older packs store's bottom bar selects.
class PacksCategory final : public Component {
public:
    void Describe(Fields& fields) override;

    store::Category Category() const { return _category; }

private:
    void OnCreate() override;
    void OnValueChanged(bool isOn);

    store::Category _category = store::Category::Packages;
};

/// The older packs store: a bottom bar of categories and one window of pack rows for each, shown one at a time. Its
/// packages window holds no one- or two-dollar packs for non-payers, so no chooser hides them and lays the row out
/// again. Its own window manager shows one category window at a time. It finds the menus' shell when it goes back, in
/// place of a field for it. The PvP-token interactor is injected into it as into the menus' other dependents; made
/// from its own template rather than laid out in the menus' scene, it asks the application for it when it is created.
class PacksStore final : public ui::WindowView, public menus::IDependent<offers::BattleTokensInteractor> {
public:
    /// Before the new category is kept: the newly selected category.
    Signal<store::Category> StoreViewChanged;

    void Describe(Fields& fields) override;

    std::optional<store::Category> SelectedCategory() const { return _selectedCategory; }
    /// Nothing happens when it is already the one selected.
    void SetSelectedCategory(std::optional<store::Category> category);
    void SelectCategoryByNumber(int category) { SetSelectedCategory(static_cast<store::Category>(category)); }
    void SelectCategory(const PacksCategory& category) { SetSelectedCategory(category.Category()); }
    void SelectSubCategory(store::Category category) { SetSelectedCategory(category); }

    /// A toggle of the bottom bar changed; a tap on the one already selected leaves it on. Our toggles have no
    /// toolkit-wide "current toggle", so each category's toggle reports itself with its category.
    void ToggleValueChanged(Toggle& toggle, const PacksCategory& category);
    void UpdateBottomBar();
    void UpdateUI();
    void UpdateSelectedToggle();
    void OnPackEnableChanged() { _needsReposition = true; }
    void OnAnySubscriptionChanged();

    /// Whether the PvP currency is shown and sold; null until it is injected.
    offers::BattleTokensInteractor* BattleTokensInteractor() const { return _battleTokensInteractor; }
    void Inject(offers::BattleTokensInteractor& interactor) override { _battleTokensInteractor = &interactor; }
    offers::BattleTokensInteractor* GetDependency() const override { return _battleTokensInteractor; }
    /// The window of the category shown now; null when none is.
    SceneObject* ShownWindow() const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnWillDismiss() override;
    void OnUpdate() override;

    std::vector<Ref<SceneObject>> Windows() const;
    /// Null for a category that has no window here.
    Ref<SceneObject> WindowOf(store::Category category) const;
    void ShowOnly(const Ref<SceneObject>& window);
    static void Reposition(const std::vector<Ref<LayoutGroup>>& layouts);

    Ref<ui::WindowManager> _windowManager;
    Ref<SceneObject> _normalBottomBar;
    Ref<SceneObject> _packagesWindow;
    Ref<LayoutGroup> _packagesTable;
    Ref<SceneObject> _softCurrencyWindow;
    std::vector<Ref<LayoutGroup>> _softCurrencyGrids;
    Ref<SceneObject> _hardCurrencyWindow;
    std::vector<Ref<LayoutGroup>> _hardCurrencyGrids;
    Ref<SceneObject> _pvpCurrencyWindow;
    Ref<LayoutGroup> _pvpCurrencyGrid;
    Ref<SceneObject> _pvpCurrencyButton;
    Ref<SceneObject> _subscriptionWindow;
    Ref<SceneObject> _subscriptionPlusWindow;
    Ref<SceneObject> _subscriptionButton;
    Ref<Label> _subscriptionButtonLabel;
    std::string _singlePlayerSubscriptionKey;
    std::string _multiplayerSubscriptionKey;

    offers::BattleTokensInteractor* _battleTokensInteractor = nullptr;
    std::optional<store::Category> _selectedCategory;
    bool _needsReposition = false;
};

}  // namespace karvex::store
