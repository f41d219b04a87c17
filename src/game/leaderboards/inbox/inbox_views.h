#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/views/component_view.h"
#include "game/leaderboards/inbox/inbox_news.h"

namespace karvex {
class Button;
class Image;
class Label;
class ScrollView;
class Transform;
}  // namespace karvex

namespace karvex::leaderboards {

/// The unread count on a tab: hidden below 1, "99+" from 100.
class InboxCategoryCounterView : public Component {
public:
    void Describe(Fields& fields) override;
    void SetUnreadQty(int unreadQty);

private:
    Ref<Label> _text;
};

/// The line under the tabs that moves to the selected one.
class InboxCategoryIndicatorView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    void SetCategoryPosition(const Vector3& position, float transitionDuration);

private:
    Ref<Transform> _categoryTrail;
};

/// One tab of the inbox: its icon and label, which lighten while pressed, and its unread counter.
class InboxCategoryItemView : public Component, public PressHandler {
public:
    Signal<InboxCategoryItemView&> CategoryClicked;

    void Describe(Fields& fields) override;

    void TriggerCategoryClick() { CategoryClicked(*this); }
    InboxNewsCategory GetCategoryType() const { return _type; }
    void SetColor(Color targetColor, float transitionDuration);
    void SetText(const std::string& localizedText);
    void SetUnreadCount(int unreadQty);

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    /// Each of r, g and b plus that share of itself; with 0.5, the lighter colour of a pressed tab.
    static Color Darker(Color color, float percentage);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Image> _icon;
    Ref<Label> _label;
    InboxNewsCategory _type = InboxNewsCategory::News;
    Ref<InboxCategoryCounterView> _counterView;
    Ref<Button> _button;
    /// Whether the tab has each part, fixed when it is created.
    bool _hasIcon = false;
    bool _hasLabel = false;
    Color _latestIconColor;
    Color _latestLabelColor;
};

// The views' interfaces carry their events as signals declared on the interface itself, which the view raises: the
// language has no event members that a class of pure operations could leave to its implementer, and a presenter
// holding only the interface subscribes to them.

class IInboxCategoryView {
public:
    virtual ~IInboxCategoryView() = default;
    Signal<InboxNewsCategory> CategoryClicked;
};

/// The row of category tabs with its indicator. Showing it selects News, a tenth of a second later.
class InboxCategoryView : public ui::ComponentView, public IInboxCategoryView {
public:
    static constexpr float waitingForDrawBeforeMovingIndicatorDelay = 0.1f;
    static constexpr float categoryIndicatorAnimationDuration = 0.3f;

    void Describe(Fields& fields) override;

    void SelectCategory(InboxNewsCategory category);
    void DeSelectCategory(InboxNewsCategory category, float transitionDuration);
    void SetText(InboxNewsCategory category, const std::string& localizedText);
    void SetUnreadCount(InboxNewsCategory category, int countUnreadMessages);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnShow() override;
    void OnDismiss() override;

private:
    void OnCategoryClick(InboxCategoryItemView& item);
    void Select(InboxCategoryItemView& item, float transitionDuration);
    InboxCategoryItemView* Find(InboxNewsCategory category) const;

    /// Optional: a tab row without one neither shows nor dismisses it.
    Ref<InboxCategoryIndicatorView> _indicator;
    Color _unselectedColor = Color::Gray;
    Color _selectedColor = Color::White;
    std::vector<Ref<InboxCategoryItemView>> _categories;
    RoutineHandle _firstPresentationDelayRoutine;
};

/// The colours of a card in one state.
struct InboxMessageCardColorSetup {
    Color PrimaryFont = Color::White;
    Color SecondaryFont = Color::Gray;
    Color Border = Color::Gray;
    Color PortraitFrame = Color::Gray;
    Color Background = Color::Black;

    void Describe(Fields& fields);
};

/// What a card shows: `InboxMessageCardView::ViewInfo`, declared ahead of the card because the card's interface,
/// which comes first, takes it.
struct InboxMessageCardViewInfo {
    std::string Id;
    std::optional<Sprite> CustomCharacterPortrait;
    std::string MessageTitle;
    std::string MessageTitleSecondary;
    std::string MessageAge;
    bool IsMessageRead = false;
};

class IInboxMessageCardView {
public:
    virtual ~IInboxMessageCardView() = default;
    Signal<const std::string&> Clicked;
    virtual void SetViewInfo(const InboxMessageCardViewInfo& newInfo) = 0;
    virtual void SelectMessage() = 0;
    virtual void UnselectMessage() = 0;
    virtual const std::string& GetId() const = 0;
};

/// One message in a list: portrait, title, age and the read or unread marks.
class InboxMessageCardView : public ui::ComponentView, public IInboxMessageCardView, public PressHandler {
public:
    enum class State { Unread = 0, Read = 1, Selected = 2 };

    using ViewInfo = InboxMessageCardViewInfo;

    void Describe(Fields& fields) override;

    void SetViewInfo(const ViewInfo& newInfo) override;
    void SelectMessage() override;
    void UnselectMessage() override;
    const std::string& GetId() const override { return _info.Id; }
    void Localize();
    void TriggerClicked();
    void UpdateCardState(const ViewInfo& fromInfo);
    void SetCardState(State state);
    void SetCardColor(const InboxMessageCardColorSetup& colors);
    /// The argument changes nothing: the marks follow whether the message is read.
    void SetCardOpened(bool isCardOpened);
    void UpdateTitleText(const std::string& title, const std::string& secondaryTitle, Color primary, Color secondary);
    /// What a test or a script looks at.
    const ViewInfo& Info() const { return _info; }

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    /// Each of r, g and b plus that share of itself; with 0.5, the lighter colour of a pressed card.
    static Color Darker(Color color, float percentage);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Image> _portraitFrame;
    Ref<Image> _portraitImage;
    Ref<SceneObject> _newMessageContainer;
    Ref<Label> _newMessageText;
    Ref<Label> _messageTitle;
    Ref<Label> _messageAge;
    Ref<Image> _cardBackground;
    std::vector<Ref<Image>> _cardBorders;
    Ref<Image> _unreadMessageIcon;
    Ref<Image> _readMessageIcon;
    Sprite _defaultImage;
    InboxMessageCardColorSetup _unreadColors;
    InboxMessageCardColorSetup _readColors;
    InboxMessageCardColorSetup _selectedColors;
    InboxMessageCardColorSetup _pressedColor;
    InboxMessageCardColorSetup _latestColor;
    Ref<Button> _button;
    ViewInfo _info;
};

class IInboxMessageStashView {
public:
    struct CardClickedInfo {
        std::string MessageId;
    };

    virtual ~IInboxMessageStashView() = default;
    Signal<const CardClickedInfo&> MessageCardClicked;
    virtual void SetCards(const std::vector<InboxMessageCardView::ViewInfo>& cardInfos) = 0;
    virtual void SelectMessage(const std::string& messageID) = 0;
};

/// The cards of one category, one of them selected.
class InboxMessageStashView : public ui::ComponentView, public IInboxMessageStashView {
public:
    void Describe(Fields& fields) override;

    void SetCards(const std::vector<InboxMessageCardView::ViewInfo>& cardInfos) override;
    void SelectMessage(const std::string& messageID) override;
    void DestroyCards();
    InboxMessageCardView& CreateCard(const InboxMessageCardView::ViewInfo& info);
    void TriggerCardClicked(const std::string& messageId);
    const std::optional<std::string>& GetSelectedMessageId() const { return _selectedMessage; }
    InboxNewsCategory GetCategory() const { return _category; }

protected:
    void OnDismiss() override;

private:
    Ref<InboxMessageCardView> _messageCardTemplate;
    InboxNewsCategory _category = InboxNewsCategory::News;
    Ref<Transform> _messageCardContainer;
    std::optional<std::map<std::string, Ref<InboxMessageCardView>>> _messageCards;
    std::optional<std::string> _selectedMessage;
};

/// The details of a message: banner, title, date and text, whose first tagged span is a link.
class InboxMessageContentView : public ui::ComponentView, public PressHandler {
public:
    struct ViewInfo {
        std::string Id;
        std::string MessageTitle;
        std::string MessageDate;
        std::string MessageText;
        std::optional<Sprite> CustomHeader;
    };

    /// What opens and closes a tag.
    static constexpr std::array<char, 2> richTextChars{'<', '>'};
    static constexpr int wordUpperLeftVertsOffset = 4;
    static constexpr int wordLowerRightVertsOffset = 2;

    Signal<const std::string&> Clicked;

    void Describe(Fields& fields) override;

    void SetInfo(const ViewInfo& info);
    void ShowMessage() { SetPanelActive(true); }
    void HideMessage() { SetPanelActive(false); }
    void SetPanelActive(bool active);
    void SetLoading(const std::string& text);
    /// The vertex index (4 a character) of each visible character of the text's first tagged span.
    static std::vector<int> FindRichTextCharsVertsIndex(std::string_view text);
    /// Whether the point falls on a character of the link span recorded for the label's text.
    bool IsPointEventInsideOfRichTextBounds(const PointerEvent& eventData, const Ref<Label>& text) const;
    void OnPointerClick(const PointerEvent& eventData) override;

    // What a test or a script looks at.
    const ViewInfo& Info() const { return _viewInfo; }
    /// The centre of the link's first character on the screen, for a tap; none without a link.
    std::optional<Vector2> LinkScreenPoint() const;
    bool IsLoadingShown() const;

private:
    Ref<Image> _banner;
    Sprite _defaultBannerImage;
    Ref<Label> _bannerDate;
    Ref<Label> _bannerTitle;
    Ref<Label> _messageText;
    Ref<Label> _loadingText;
    ViewInfo _viewInfo;
    /// The link's characters. No camera or screen scale is kept to place them: our canvases are laid out in screen
    /// space, with no world camera to project a vertex through, and a label's rectangle carries its characters'
    /// boxes to the screen (`VisibleCharacterScreenRect`).
    std::vector<int> _richTextCharsVertIndex;
};

/// Keeps its scroll bar's handle at one size, whatever the content.
class InboxCustomScrollView : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnLateUpdate() override;

private:
    float _fixedScrollbarSize = 0.5f;
    Ref<Transform> _scrollbar;
};

/// Moves an image's texture along x at a steady speed.
class TextureScrollUV : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    float _speed = 0;
    Ref<Image> _img;
    float _timer = 0;
};

/// Sweeps a shine across an image, once per 1/speed seconds or back and forth.
class TextureShineUVScroll : public Component {
public:
    void Describe(Fields& fields) override;
    /// The x of the texture rectangle after that much time.
    static float ShineX(float timer, float minX, float maxX, bool pingPong);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    float _speed = 0;
    float _minX = -2;
    float _maxX = 2;
    bool _pingPong = false;
    Ref<Image> _img;
    float _timer = 0;
};

}  // namespace karvex::leaderboards
