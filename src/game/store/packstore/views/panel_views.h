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
class Image;
class Label;
class RectTransform;
class ScrollView;
}  // namespace karvex

namespace karvex::store {

class CardView;

/// Counts down on a titled panel.
class TimedElementView : public Component {
public:
    void Describe(Fields& fields) override;
    /// Changes the text only when the shown time changes.
    void Show(TimeSpan remaining);

private:
    Ref<Label> _label;
    std::int64_t _shownSeconds = -1;
};

/// One panel of cards, laid out in its grid.
class PanelView : public Component {
public:
    void Describe(Fields& fields) override;

    virtual void Activate(const PanelInfo& info);
    virtual void SetCardsDispositionInGrid() {}
    /// Where the card views go.
    Transform& Grid() const;
    const PanelInfo& Info() const { return _info; }
    std::vector<Ref<CardView>>& CardsInPanel() { return _cardsInPanel; }
    float LengthPercentage() const { return _lengthPercentage; }

protected:
    Ref<RectTransform> _grid;
    float _lengthPercentage = 0;
    PanelInfo _info;
    std::vector<Ref<CardView>> _cardsInPanel;
};

/// A panel with a title bar, and a countdown when its model has an end.
class TitledPanelView : public PanelView {
public:
    void Describe(Fields& fields) override;
    void Activate(const PanelInfo& info) override;

    std::function<bool()> isTimed;
    /// Made under `timeFieldAnchoringAid` when the panel is timed.
    Ref<TimedElementView> CreateTimer();

private:
    Ref<Label> _title;
    Ref<RectTransform> _timeFieldAnchoringAid;
    Ref<TimedElementView> _timer;
};

/// The daily deals: a spinner until their cards come.
class DailyDealsPanelView : public TitledPanelView {
public:
    void Describe(Fields& fields) override;
    void Activate(const PanelInfo& info) override;
    void SetCardsDispositionInGrid() override;

private:
    Ref<SceneObject> _loadingObject;
};

/// One tab button of the tabbed store.
class PackStoreTabView : public Component {
public:
    void Describe(Fields& fields) override;

    void Init(Category category, std::function<void()> clicked);
    void SetSelected(bool selected);
    void SetOnSaleTag(Category category);

private:
    void OnClick();

    Ref<Label> _title;
    Ref<Image> _icon;
    Ref<SceneObject> _selectedFrame;
    Ref<SceneObject> _onSaleTag;
    std::function<void()> _clicked;
};

/// Which template shows each panel type, and each tab.
namespace PanelViewSelector {
std::string Select(PanelType type);
}  // namespace PanelViewSelector

}  // namespace karvex::store
