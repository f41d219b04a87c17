#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "framework/ui/windows/window_view.h"
#include "game/store/packstore/helpers.h"
#include "game/store/packstore/panel.h"

namespace karvex {
class Button;
class CanvasGroup;
class Material;
class Tweener;
class Image;
class Label;
class RectTransform;
class ScrollView;
}  // namespace karvex

namespace karvex::ui {
class GridScaler;
}  // namespace karvex::ui

namespace karvex::store {

class CardView;
class CardViewSelector;
class PanelColoring;

/// The time left on a card, a panel or a popup. While shown it asks `getRemainingTime` each frame and shows its answer
/// through `formatTimeSpan`.
class TimedElementView : public Component {
public:
    void Describe(Fields& fields) override;
    /// Sizes the view by the shares of its template within `anchoring`.
    void Init(const Ref<RectTransform>& anchoring);
    /// Shows the view when time is left; otherwise leaves it as it is.
    void Activate();
    void DisableView();
    void SetIconActive(bool active);

    std::function<TimeSpan()> getRemainingTime;
    std::function<std::string(TimeSpan)> formatTimeSpan;

private:
    void OnUpdate() override;

    Ref<Label> _timer;
    Ref<Image> _timerIcon;
};

/// One panel of cards, laid out in its grid: in one line when every card is large, otherwise in as many lines as the
/// square root of their number, rounded down, growing sideways. The grid's cells share the panel's room among them.
class PanelView : public Component {
public:
    void Describe(Fields& fields) override;

    /// A panel sized by a share of another rectangle takes `anchoring` as that rectangle, keeping its shares.
    void Init(const Ref<RectTransform>& anchoring);
    virtual void Activate(const PanelInfo& info);
    virtual void SetCardsDispositionInGrid();
    /// The cards of a panel of that category, or of any currency when both are currencies, count as seen.
    void CategorySelected(Category category);
    /// Where the card views go.
    Transform& Grid() const;
    const PanelInfo& Info() const { return _info; }
    std::vector<Ref<CardView>>& CardsInPanel() { return _cardsInPanel; }
    /// The card view templates of the panel, by card type and size.
    const CardViewSelector& CardViews() const { return *_cardViews; }
    /// The panel's width as a share of the store's panels area, from its template.
    float LengthPercentage() const { return _lengthPercentage; }
    /// Lines of the card grid, once laid out.
    int GridLines() const;

protected:
    Ref<ui::GridScaler> _grid;
    float _lengthPercentage = 0;
    Ref<CardViewSelector> _cardViews;
    PanelInfo _info;
    std::vector<Ref<CardView>> _cardsInPanel;
};

/// A panel with a title bar in the colour of what it sells, and a countdown when its model has an end.
class TitledPanelView : public PanelView {
public:
    void Describe(Fields& fields) override;
    void Activate(const PanelInfo& info) override;

    /// Set by the panel's controller from its model: the timed title shows while it answers true.
    std::function<bool()> isTimed;
    /// Made under `timeFieldAnchoringAid` when the panel is timed.
    Ref<TimedElementView> CreateTimer();
    void SetTopArea();
    void SetTimedElems();

private:
    void OnUpdate() override;

    /// The daily deals panel has no top bar either; its use checks too.
    Ref<Image> _topBar;
    Ref<Image> _topbarIcon;
    Ref<Label> _title;
    /// The daily deals panel has no timed title and no colouring, so each use of these checks.
    Ref<Label> _timedTitle;
    Ref<RectTransform> _timeFieldAnchoringAid;
    Ref<PanelColoring> _panelColoring;
    Ref<TimedElementView> _timeCounterWidget;
    Ref<TimedElementView> _timer;
};

/// A titled panel that says under its title that the first purchase of its currency counts double.
class SubtitledPanelView : public TitledPanelView {
public:
    void Describe(Fields& fields) override;
    void Activate(const PanelInfo& info) override;

    void SetSubtitles();
    std::string GetCurrencyName() const;

private:
    Ref<Label> _subtitle;
};

/// The daily deals: a spinner until their cards come.
class DailyDealsPanelView : public TitledPanelView {
public:
    void Describe(Fields& fields) override;
    void SetCardsDispositionInGrid() override;

private:
    Ref<SceneObject> _loadingObject;
};

/// One tab button of the tabbed store.
class PackStoreTabView : public Component {
public:
    static constexpr float FadeSeconds = 0.3F;

    void Describe(Fields& fields) override;

    /// Adds the action to the tab's button clicks.
    void SetOnClick(std::function<void()> onClickAction);
    /// Fades the tab to its selected or unselected look; a tab that becomes selected may shine once.
    void ToggleSelected(bool option, bool playBrightnessEffect);
    /// A currency's tab shows its tag while the server's store list has a progressive sale among its packs; any
    /// other keeps the tag as its template has it.
    void SetOnSaleTag(Category category);
    /// The icon's rectangle: its place in the world and its size.
    Vector2 GetPosition() const;
    Vector2 GetSize() const;
    Rect IconRectIn(const Transform& space) const;
    /// The server store list's group of a currency category, or empty.
    static std::string_view GroupKeyOf(Category category);

private:
    Ref<Label> _title;
    Ref<Image> _icon;
    /// The tab template has no special frame and no on-sale backgrounds, so each use of these checks.
    Ref<Image> _specialFrame;
    /// The selected frame holds its accent bar as a child: it fades as a group, so that the bar fades with it.
    Ref<CanvasGroup> _selectedFrame;
    Ref<SceneObject> _onSaleTag;
    Ref<Image> _onSaleTagDefaultBackground;
    Ref<Image> _onSaleTagSelectedBackground;
    Ref<Button> _button;
    Ref<Material> _grayScaleMaterial;
    Ref<Tweener> _tweener;
};

}  // namespace karvex::store
