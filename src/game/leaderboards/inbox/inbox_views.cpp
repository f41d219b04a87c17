/*
 * Draws the widgets of the inbox window and turns taps into signals. A tap on a tab or a card
 * starts at its button, goes out through the item's own signal to the tab row or the list that
 * holds it, and leaves from there as a category or a message id. Cards paint themselves from their
 * own copy of the message info, while the list alone remembers which one is selected. The message
 * panel records where the link's characters are when it is given its text and compares clicks with
 * that record. Colour changes go through one shared tween helper.
 */
#include "game/leaderboards/inbox/inbox_views.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "base/fields.h"
#include "base/format.h"
#include "base/guid.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/leaderboards/inbox/inbox_text_link.h"
#include "game/menus/menu_music.h"

namespace karvex::leaderboards {

KARVEX_COMPONENT(InboxCategoryCounterView);
KARVEX_COMPONENT(InboxCategoryIndicatorView);
KARVEX_COMPONENT(InboxCategoryItemView);
KARVEX_COMPONENT(InboxCategoryView);
KARVEX_COMPONENT(InboxMessageCardView);
KARVEX_COMPONENT(InboxMessageStashView);
KARVEX_COMPONENT(InboxMessageContentView);
KARVEX_COMPONENT(InboxCustomScrollView);
KARVEX_COMPONENT(TextureScrollUV);
KARVEX_COMPONENT(TextureShineUVScroll);

namespace {

using localization::Localization;

// Nothing for a part the view lacks (a tab without an icon or a label). The tween runs over frames and may outlast its
// widget as the window closes, so each step looks again.
template <class WidgetType>
void TweenColor(const Tracked* owner, const Ref<WidgetType>& widget, Color to, float seconds) {
    if (!widget) return;
    // Without a duration the colour is in place on return, so a caller that reads it straight
    // afterwards gets the final value.
    if (seconds <= 0) {
        widget->SetColor(to);
        return;
    }
    // The tween's steps run after this call has returned, so they hold a copy of the reference
    // instead of the caller's parameter.
    Ref<WidgetType> target = widget;
    tween::To(
        owner, [target] { return target ? target->GetColor() : Color::White; },
        [target](Color color) {
            if (target) target->SetColor(color);
        },
        to, seconds);
}

// Gives the eight digits a colour tag takes, red first and alpha last. Clamping keeps each channel
// to two digits: (1, 0.5, 0, 1) becomes FF8000FF, as 127.5 rounds up to 128.
std::string HexOf(Color color) {
    const auto channel = [](float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0F, 1.0F) * 255)); };
    return Format("{0:X2}{1:X2}{2:X2}{3:X2}", channel(color.r), channel(color.g), channel(color.b), channel(color.a));
}

// Multiplies red, green and blue by 1 + percentage and keeps alpha: 0.4 with 0.5 gives 0.6, with
// -0.5 it gives 0.2. The result is not clamped, so 0.8 with 0.5 gives 1.2.
Color DarkerOf(Color color, float percentage) {
    return {color.r + color.r * percentage, color.g + color.g * percentage, color.b + color.b * percentage, color.a};
}

}  // namespace

Color InboxCategoryItemView::Darker(Color color, float percentage) {
    return DarkerOf(color, percentage);
}

Color InboxMessageCardView::Darker(Color color, float percentage) {
    return DarkerOf(color, percentage);
}

void InboxCategoryCounterView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("text", _text);
}

// Zero and negative counts hide the whole badge and leave its old text, which is replaced before
// it is seen again. 99 is shown as it is, 100 as "99+".
void InboxCategoryCounterView::SetUnreadQty(int unreadQty) {
    GetSceneObject().SetActive(unreadQty >= 1);
    if (unreadQty < 1) return;
    _text->SetText(unreadQty <= 99 ? std::to_string(unreadQty) : "99+");
}

void InboxCategoryIndicatorView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields("categoryTrail", _categoryTrail);
}

// Only the x of the given position is used. The height comes from the trail when there is one,
// otherwise from the indicator itself, so tabs at different heights do not move it up or down.
void InboxCategoryIndicatorView::SetCategoryPosition(const Vector3& position, float transitionDuration) {
    const float x = position.x;
    Transform& transform = GetTransform();
    const float y = _categoryTrail ? _categoryTrail->LocalPosition().y : transform.LocalPosition().y;
    // A move still running from an earlier tap would fight the new one.
    tween::Kill(&transform);
    if (transitionDuration <= 0) {
        transform.SetLocalPosition({x, y, 0});
        return;
    }
    tween::LocalMove(transform, {x, y, 0}, transitionDuration);
}

void InboxCategoryItemView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("icon", _icon);
    fields("label", _label);
    fields("type", _type);
    fields.Required("counterView", _counterView);
}

// The tab needs a Button on its own object, as the result is used unchecked. The icon and the
// label are optional, and the two flags tell the pointer handlers which of them to tint.
void InboxCategoryItemView::OnCreate() {
    _hasIcon = static_cast<bool>(_icon);
    _hasLabel = static_cast<bool>(_label);
    _button = GetComponent<Button>();
    _button->Clicked.Subscribe(this, &InboxCategoryItemView::TriggerCategoryClick);
}

void InboxCategoryItemView::OnDestroy() {
    _button->Clicked.UnsubscribeAll(this);
    CategoryClicked.Clear();
}

void InboxCategoryItemView::SetColor(Color targetColor, float transitionDuration) {
    TweenColor(this, _icon, targetColor, transitionDuration);
    TweenColor(this, _label, targetColor, transitionDuration);
}

void InboxCategoryItemView::SetText(const std::string& localizedText) {
    if (_label) _label->SetText(localizedText);
}

void InboxCategoryItemView::SetUnreadCount(int unreadQty) {
    _counterView->SetUnreadQty(unreadQty);
}

// The current colours are read before the tweens start, because OnPointerUp goes back to exactly
// these values.
void InboxCategoryItemView::OnPointerDown(const PointerEvent&) {
    if (_hasIcon) {
        _latestIconColor = _icon->GetColor();
        TweenColor(this, _icon, Darker(_latestIconColor, 0.5f), 0.2f);
    }
    if (_hasLabel) {
        _latestLabelColor = _label->GetColor();
        TweenColor(this, _label, Darker(_latestLabelColor, 0.5f), 0.2f);
    }
}

void InboxCategoryItemView::OnPointerUp(const PointerEvent&) {
    if (_hasIcon) TweenColor(this, _icon, _latestIconColor, 0.2f);
    if (_hasLabel) TweenColor(this, _label, _latestLabelColor, 0.2f);
}

void InboxCategoryView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields("indicator", _indicator);
    fields("unselectedColor", _unselectedColor);
    fields("selectedColor", _selectedColor);
    fields.Required("categories", _categories);
}

void InboxCategoryView::OnCreate() {
    for (const Ref<InboxCategoryItemView>& item : _categories)
        item->CategoryClicked.Subscribe(this, &InboxCategoryView::OnCategoryClick);
}

void InboxCategoryView::OnDestroy() {
    for (const Ref<InboxCategoryItemView>& item : _categories) item->CategoryClicked.UnsubscribeAll(this);
    CategoryClicked.Clear();
}

// The two tabs are treated differently: Personal takes its unselected colour at once, while News
// is selected only after the wait in SelectCategory, and that is also when listeners first hear of
// a category.
void InboxCategoryView::OnShow() {
    if (_indicator) _indicator->Show();
    SelectCategory(InboxNewsCategory::News);
    DeSelectCategory(InboxNewsCategory::Personal, 0);
}

// A selection still waiting is cancelled here, otherwise it would announce a category after the
// row was dismissed.
void InboxCategoryView::OnDismiss() {
    if (_indicator) _indicator->Dismiss();
    _firstPresentationDelayRoutine.Stop();
}

// Gives the first tab of the category, or null when the row has none; the callers check for null,
// so a text or a count for a category without a tab is dropped.
InboxCategoryItemView* InboxCategoryView::Find(InboxNewsCategory category) const {
    for (const Ref<InboxCategoryItemView>& item : _categories) {
        if (item->GetCategoryType() == category) return item.Get();
    }
    return nullptr;
}

// Falls back to the first tab when the category has none, and does nothing in an empty row. Select
// reads the tab's local position to place the indicator, so the call is put off until the row has
// had time to be drawn.
void InboxCategoryView::SelectCategory(InboxNewsCategory category) {
    InboxCategoryItemView* item = Find(category);
    if (!item && !_categories.empty()) item = _categories.front().Get();
    if (!item) return;
    // Only the latest request may land; an earlier one still waiting would select its own tab as
    // well.
    _firstPresentationDelayRoutine.Stop();
    // The tab may be destroyed during the wait, so the routine holds a checked reference and not
    // the bare pointer.
    Ref<InboxCategoryItemView> target(item);
    _firstPresentationDelayRoutine =
        StartRoutine(core::KarvexUtils::WaitAndExecuteAction(waitingForDrawBeforeMovingIndicatorDelay, [this, target] {
            if (target) Select(*target, 0);
        }));
}

void InboxCategoryView::Select(InboxCategoryItemView& item, float transitionDuration) {
    if (_indicator)
        _indicator->SetCategoryPosition(item.GetTransform().LocalPosition(), categoryIndicatorAnimationDuration);
    item.SetColor(_selectedColor, transitionDuration);
    // Goes out for the selection made on show as well as for taps, and again when the tab already
    // selected is tapped, so listeners cannot take it for a change of category.
    CategoryClicked(item.GetCategoryType());
}

void InboxCategoryView::DeSelectCategory(InboxNewsCategory category, float transitionDuration) {
    if (InboxCategoryItemView* item = Find(category)) item->SetColor(_unselectedColor, transitionDuration);
}

// The tapped tab is recognised by its address and not by its category. All the others are sent to
// the unselected colour, so the row needs no record of which one was selected before.
void InboxCategoryView::OnCategoryClick(InboxCategoryItemView& clicked) {
    for (const Ref<InboxCategoryItemView>& item : _categories) {
        if (item.Get() == &clicked) {
            Select(*item, categoryIndicatorAnimationDuration);
        } else {
            item->SetColor(_unselectedColor, categoryIndicatorAnimationDuration);
        }
    }
}

void InboxCategoryView::SetText(InboxNewsCategory category, const std::string& localizedText) {
    if (InboxCategoryItemView* item = Find(category)) item->SetText(localizedText);
}

void InboxCategoryView::SetUnreadCount(InboxNewsCategory category, int countUnreadMessages) {
    if (InboxCategoryItemView* item = Find(category)) item->SetUnreadCount(countUnreadMessages);
}

void InboxMessageCardColorSetup::Describe(Fields& fields) {
    fields("PrimaryFont", PrimaryFont);
    fields("SecondaryFont", SecondaryFont);
    fields("Border", Border);
    fields("PortraitFrame", PortraitFrame);
    fields("Background", Background);
}

void InboxMessageCardView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("portraitFrame", _portraitFrame);
    fields.Required("portraitImage", _portraitImage);
    fields.Required("newMessageContainer", _newMessageContainer);
    fields.Required("newMessageText", _newMessageText);
    fields.Required("messageTitle", _messageTitle);
    fields.Required("messageAge", _messageAge);
    fields.Required("cardBackground", _cardBackground);
    fields.Required("cardBorders", _cardBorders);
    fields.Required("unreadMessageIcon", _unreadMessageIcon);
    fields.Required("readMessageIcon", _readMessageIcon);
    fields.Required("defaultImage", _defaultImage);
    fields("unreadColors", _unreadColors);
    fields("readColors", _readColors);
    fields("selectedColors", _selectedColors);
    fields("pressedColor", _pressedColor);
}

void InboxMessageCardView::OnCreate() {
    Localize();
    _button = GetComponent<Button>();
    _button->Clicked.Subscribe(this, &InboxMessageCardView::TriggerClicked);
    // A stand-in until the list gives the card its message. A card made under a list that is hidden is created only
    // when the list is first shown, after the list gave it its message, which the stand-in would otherwise replace.
    if (!_info.Id.empty()) return;
    SetViewInfo({.Id = Guid::New().ToString(),
                 .MessageTitle = "GAME PVP UPDATE",
                 .MessageTitleSecondary = "V4.3",
                 .MessageAge = "3 DAYS AGO",
                 .IsMessageRead = false});
}

void InboxMessageCardView::OnDestroy() {
    _button->Clicked.UnsubscribeAll(this);
    Clicked.Clear();
}

void InboxMessageCardView::Localize() {
    _newMessageText->SetText(Localization::Get("InboxNewMessage"));
}

void InboxMessageCardView::TriggerClicked() {
    // A card shown without the application running (a view test) has no menu music to play.
    if (App::IsValid()) App::MenuMusic().PlayButtonPressClip();
    Clicked(_info.Id);
}

// The copy must be stored first: the repaint at the end takes the title from it, and later
// repaints, taps and UnselectMessage work on it too. A message without a portrait of its own gets
// the default image.
void InboxMessageCardView::SetViewInfo(const ViewInfo& newInfo) {
    _info = newInfo;
    _portraitImage->SetSprite(_info.CustomCharacterPortrait.value_or(_defaultImage));
    _messageAge->SetText(_info.MessageAge);
    UpdateCardState(_info);
}

// The info says nothing of selection, so giving a selected card new info paints it as read or
// unread until SelectMessage is called again.
void InboxMessageCardView::UpdateCardState(const ViewInfo& fromInfo) {
    SetCardState(fromInfo.IsMessageRead ? State::Read : State::Unread);
}

void InboxMessageCardView::SetCardState(State state) {
    switch (state) {
        case State::Unread: SetCardColor(_unreadColors); break;
        case State::Read: SetCardColor(_readColors); break;
        case State::Selected: SetCardColor(_selectedColors); break;
        default: return;
    }
    SetCardOpened(false);
}

// Changes the colours but not the read flag, so an unread message keeps its "new" marks while it
// is open and loses them when another card is selected.
void InboxMessageCardView::SelectMessage() {
    SetCardColor(_selectedColors);
    SetCardOpened(false);
}

void InboxMessageCardView::UnselectMessage() {
    // The flag has to change before SetCardState, which shows or hides the unread marks by it.
    _info.IsMessageRead = true;
    SetCardState(State::Read);
}

// Starts a fade on each part from whatever colour it has now. The read icon shares the title's
// primary colour, and the age text shares the secondary one. _info must already hold the message,
// as the title is written anew here.
void InboxMessageCardView::SetCardColor(const InboxMessageCardColorSetup& colors) {
    for (const Ref<Image>& border : _cardBorders) TweenColor(this, border, colors.Border, 0.2f);
    UpdateTitleText(_info.MessageTitle, _info.MessageTitleSecondary, colors.PrimaryFont, colors.SecondaryFont);
    TweenColor(this, _messageAge, colors.SecondaryFont, 0.15f);
    TweenColor(this, _portraitFrame, colors.PortraitFrame, 0.25f);
    TweenColor(this, _cardBackground, colors.Background, 0.25f);
    TweenColor(this, _readMessageIcon, colors.PrimaryFont, 0.2f);
}

void InboxMessageCardView::UpdateTitleText(const std::string& title, const std::string& secondaryTitle, Color primary,
                                           Color secondary) {
    TweenColor(this, _messageTitle, primary, 0.15f);
    // One label carries two colours: the primary is the label's own and fades, while the secondary
    // sits in a tag and changes at once. "EVENT" and "V2" with a white secondary give "EVENT
    // <color=#FFFFFFFF>V2</color>".
    _messageTitle->SetText(Format("{0} <color=#{1}>{2}</color>", title, HexOf(secondary), secondaryTitle));
}

// The marks follow the read flag in _info and nothing else, so that flag must be up to date before
// the call.
void InboxMessageCardView::SetCardOpened(bool) {
    const bool unread = !_info.IsMessageRead;
    _newMessageContainer->SetActive(unread);
    _unreadMessageIcon->GetSceneObject().SetActive(unread);
    _readMessageIcon->GetSceneObject().SetActive(!unread);
}

// Saves the four colours that a press tints, before the tweens alter them, for OnPointerUp to
// restore. The primary font colour is read from the read icon, which SetCardColor paints with it;
// the borders and the title are not tinted, so they are not saved.
void InboxMessageCardView::OnPointerDown(const PointerEvent&) {
    _latestColor.SecondaryFont = _messageAge->GetColor();
    _latestColor.PortraitFrame = _portraitFrame->GetColor();
    _latestColor.Background = _cardBackground->GetColor();
    _latestColor.PrimaryFont = _readMessageIcon->GetColor();
    TweenColor(this, _messageAge, Darker(_latestColor.SecondaryFont, 0.5f), 0.1f);
    TweenColor(this, _portraitFrame, Darker(_latestColor.PortraitFrame, 0.5f), 0.1f);
    TweenColor(this, _cardBackground, Darker(_latestColor.Background, 0.5f), 0.1f);
    TweenColor(this, _readMessageIcon, Darker(_latestColor.PrimaryFont, 0.5f), 0.1f);
}

void InboxMessageCardView::OnPointerUp(const PointerEvent&) {
    TweenColor(this, _messageAge, _latestColor.SecondaryFont, 0.1f);
    TweenColor(this, _portraitFrame, _latestColor.PortraitFrame, 0.1f);
    TweenColor(this, _cardBackground, _latestColor.Background, 0.1f);
    TweenColor(this, _readMessageIcon, _latestColor.PrimaryFont, 0.1f);
}

void InboxMessageStashView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("messageCardTemplate", _messageCardTemplate);
    fields("category", _category);
    // The list's scroll view keeps its column of cards on the child "Content", not on its own object, so the window
    // names the column rather than the list looking for it on itself.
    fields.Required("messageCardContainer", _messageCardContainer);
}

// Replaces the whole list and selects its first message, which also announces it. With 30 messages
// and a MaxMessages of 20 the first 20 get cards; with a bound of 0 there are none, and the
// selection finds no card and does nothing.
void InboxMessageStashView::SetCards(const std::vector<InboxMessageCardView::ViewInfo>& cardInfos) {
    // This also forgets the selection. If it stayed, and the new list began with the same message,
    // SelectMessage would return early and the new card would be neither painted as selected nor
    // announced.
    DestroyCards();
    // A negative bound in the configuration gives no card rather than wrapping round to every one.
    const std::size_t count =
        std::min(cardInfos.size(), static_cast<std::size_t>(std::max(InboxRemoteConfigFactory::Get().MaxMessages, 0)));
    // From here the list counts as filled even when it holds no card; SelectMessage does not look
    // for cards before that.
    _messageCards.emplace();
    for (std::size_t index = 0; index < count; ++index) {
        InboxMessageCardView& card = CreateCard(cardInfos[index]);
        _messageCards->insert_or_assign(cardInfos[index].Id, Ref<InboxMessageCardView>(&card));
    }
    // An empty answer has no first card to select.
    if (!cardInfos.empty()) SelectMessage(cardInfos.front().Id);
}

InboxMessageCardView& InboxMessageStashView::CreateCard(const InboxMessageCardView::ViewInfo& info) {
    const Ref<InboxMessageCardView> card = Instantiate(_messageCardTemplate, _messageCardContainer);
    card->GetSceneObject().SetName("Card " + info.Id);  // so that a script can name the card
    card->GetSceneObject().SetActive(true);             // the stored template waits inactive in the window
    card->Clicked.Subscribe(this, &InboxMessageStashView::TriggerCardClicked);
    card->SetViewInfo(info);
    return *card;
}

// Moves the selection from one card to another. With A selected and B asked for, A is marked as
// read, B takes the selected colours, and B's id is stored and announced. An id without a card
// still unselects A, but then nothing is selected and no signal goes out from here.
void InboxMessageStashView::SelectMessage(const std::string& messageID) {
    // Asking for the selected message again must not reach the code below, which would first
    // unselect that very card.
    if (_selectedMessage == messageID) return;
    if (_selectedMessage && _messageCards) {
        if (const auto previous = _messageCards->find(*_selectedMessage);
            previous != _messageCards->end() && previous->second) {
            previous->second->UnselectMessage();
            _selectedMessage.reset();
        }
    }
    if (!_messageCards) return;
    const auto card = _messageCards->find(messageID);
    if (card == _messageCards->end() || !card->second) return;
    card->second->SelectMessage();
    // Stored before the signal, so a handler that asks for the same message again is stopped by
    // the first check.
    _selectedMessage = messageID;
    MessageCardClicked(CardClickedInfo{messageID});
}

// SelectMessage returns early for the card already selected, so the signal sent here is what tells
// listeners of a repeated tap on it.
void InboxMessageStashView::TriggerCardClicked(const std::string& messageId) {
    SelectMessage(messageId);
    MessageCardClicked(CardClickedInfo{messageId});
}

void InboxMessageStashView::DestroyCards() {
    if (!_messageCards || _messageCards->empty()) return;
    for (const auto& [id, card] : *_messageCards) {
        // A card may have gone already with its scene, so each reference is checked before its
        // object is destroyed.
        if (card) Destroy(card->GetSceneObject());
    }
    _messageCards->clear();
    // The selected id refers to a card in the map, so the two are emptied together.
    _selectedMessage.reset();
}

void InboxMessageStashView::OnDismiss() {
    // DestroyCards returns before its own reset when there are no cards, so the selection is
    // dropped here as well.
    _selectedMessage.reset();
    DestroyCards();
}

void InboxMessageContentView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("banner", _banner);
    fields.Required("defaultBannerImage", _defaultBannerImage);
    fields.Required("bannerDate", _bannerDate);
    fields.Required("bannerTitle", _bannerTitle);
    fields.Required("messageText", _messageText);
    fields.Required("loadingText", _loadingText);
}

// Shows a message and ends the loading state. The info is kept because a click on the link sends
// its id, and a message without its own header gets the default banner.
void InboxMessageContentView::SetInfo(const ViewInfo& info) {
    _viewInfo = info;
    _banner->SetSprite(info.CustomHeader.value_or(_defaultBannerImage));
    _bannerTitle->SetText(info.MessageTitle);
    _bannerDate->SetText(info.MessageDate);
    _messageText->SetText(info.MessageText);
    // The positions must come from the very text the label was just given; with those of another
    // message, clicks would be tested against the wrong characters.
    _richTextCharsVertIndex = FindRichTextCharsVertsIndex(info.MessageText);
    _loadingText->GetSceneObject().SetActive(false);
    SetPanelActive(true);
}

void InboxMessageContentView::SetPanelActive(bool active) {
    _banner->GetSceneObject().SetActive(active);
    _messageText->GetSceneObject().SetActive(active);
}

// The counterpart of SetInfo: the banner and the text give way to the loading line until SetInfo
// brings them back.
void InboxMessageContentView::SetLoading(const std::string& text) {
    SetPanelActive(false);
    _loadingText->SetText(text);
    _loadingText->GetSceneObject().SetActive(true);
}

bool InboxMessageContentView::IsLoadingShown() const {
    return _loadingText->GetSceneObject().ActiveSelf();
}

// Finds the characters between the first tag and the second, which make up the link, and records
// each one's visible index times wordUpperLeftVertsOffset. In "Go <u>here</u>" two visible
// characters come before the link, so "here" gives indices 2 to 5, each multiplied. Text without
// tags gives an empty list, and then no click counts as one on the link.
std::vector<int> InboxMessageContentView::FindRichTextCharsVertsIndex(std::string_view text) {
    std::vector<int> indices;
    int delimiters = 0;
    char lastDelimiter = ' ';
    int visible = 0;
    int carriageReturns = 0;
    for (const char letter : text) {
        if (letter == richTextChars[0] || letter == richTextChars[1]) {
            ++delimiters;
            lastDelimiter = letter;
            continue;
        }
        const bool whiteSpace =
            letter == ' ' || letter == '\t' || letter == '\n' || letter == '\r' || letter == '\v' || letter == '\f';
        // An odd number of delimiters means the letter is inside a tag, so it is not drawn and not
        // counted. White space is not counted either, so a space within the link gets no entry.
        if (delimiters % 2 == 1 || whiteSpace) {
            // VisibleCharacterScreenRect counts a carriage return as a visible character, unlike
            // other white space. Without this tally, each index after one would name the character
            // before the right one.
            if (letter == '\r') ++carriageReturns;
            continue;
        }
        // A byte that continues a character of several is part of the one before.
        if ((static_cast<unsigned char>(letter) & 0xC0) == 0x80) continue;
        // Two delimiters, the last of them closing, means that exactly one tag has ended. After
        // the second tag the count is 4, so later text, even inside another pair of tags, is not
        // part of the link.
        if (delimiters == 2 && lastDelimiter == '>')
            indices.push_back((visible + carriageReturns) * wordUpperLeftVertsOffset);
        ++visible;
    }
    return indices;
}

bool InboxMessageContentView::IsPointEventInsideOfRichTextBounds(const PointerEvent& eventData,
                                                                 const Ref<Label>& text) const {
    if (!text || _richTextCharsVertIndex.empty()) return false;
    // The text layer hands out each character's box on the screen already, so the panel keeps no camera or scale of
    // its own: a recorded vertex index, four vertices a character, names the character whose box is tested.
    for (const int vertex : _richTextCharsVertIndex) {
        const std::optional<Rect> box = VisibleCharacterScreenRect(*text, vertex / wordUpperLeftVertsOffset);
        // A character without a box is passed over and the rest are still tried. The boxes are
        // asked for at each click, so they match where the text is at that moment.
        if (box && box->Contains(eventData.position)) return true;
    }
    return false;
}

// Gives the middle of the link's first character, a point that the click test accepts. None when
// there is no link or its character has no box yet.
std::optional<Vector2> InboxMessageContentView::LinkScreenPoint() const {
    if (!_messageText || _richTextCharsVertIndex.empty()) return std::nullopt;
    const std::optional<Rect> box =
        VisibleCharacterScreenRect(*_messageText, _richTextCharsVertIndex.front() / wordUpperLeftVertsOffset);
    if (!box) return std::nullopt;
    return box->Center();
}

// Clicks elsewhere in the panel are ignored; one on the link sends the id of the message last
// given to SetInfo.
void InboxMessageContentView::OnPointerClick(const PointerEvent& eventData) {
    if (IsPointEventInsideOfRichTextBounds(eventData, _messageText)) Clicked(_viewInfo.Id);
}

void InboxCustomScrollView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("fixedScrollbarSize", _fixedScrollbarSize);
    // The list's scroll view draws its bar as the child "Thumb", which the window names; there is no bar component on
    // the list's own object to find.
    fields.Required("scrollbar", _scrollbar);
}

void InboxCustomScrollView::OnLateUpdate() {
    // The cast gives null both for a missing bar and for one whose transform has no size, and the
    // height is then left alone.
    auto* handle = dynamic_cast<RectTransform*>(_scrollbar.Get());
    const Ref<RectTransform> view = GetComponent<RectTransform>();
    // A scroll bar here keeps no size of its own: the handle's share of the bar is its height against the view's.
    if (handle && view) handle->SetHeight(view->Height() * _fixedScrollbarSize);
}

void TextureScrollUV::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("speed", _speed);
}

void TextureScrollUV::OnCreate() {
    _img = GetComponent<Image>();
}

void TextureScrollUV::OnUpdate() {
    // No template places it yet, and nothing ensures an image beside it: without one it has nothing to scroll.
    if (!_img) return;
    Rect uv = _img->UvRect();
    // Moves by speed times the frame's time, so the pace does not depend on the frame rate: a
    // speed of 0.5 over 0.02 seconds adds 0.01. The offset is not wrapped here.
    uv.x += Time::DeltaTime() * _speed;
    _img->SetUvRect(uv);
}

void TextureShineUVScroll::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("speed", _speed);
    fields("minX", _minX);
    fields("maxX", _maxX);
    fields("pingPong", _pingPong);
}

void TextureShineUVScroll::OnCreate() {
    _img = GetComponent<Image>();
}

// Turns the running time into an offset between minX and maxX. Ping-pong follows a sine, so it
// swings smoothly both ways; otherwise the fraction of the timer runs from 0 to 1 and jumps back.
// Without ping-pong, a timer of 2.25 between -1 and 1 gives t = 0.25 and an offset of -0.5.
float TextureShineUVScroll::ShineX(float timer, float minX, float maxX, bool pingPong) {
    float t = pingPong ? 0.5f + 0.5f * std::sin(timer) : std::fmod(timer, 1.0f);
    // The remainder of a negative timer is negative too; the clamp holds it at minX.
    t = std::clamp(t, 0.0f, 1.0f);
    return minX + (maxX - minX) * t;
}

void TextureShineUVScroll::OnUpdate() {
    // The speed is applied as time is added up, not to the total, so changing it alters the pace
    // without making the shine jump.
    _timer += Time::DeltaTime() * _speed;
    Rect uv = _img->UvRect();
    uv.x = ShineX(_timer, _minX, _maxX, _pingPong);
    _img->SetUvRect(uv);
}

}  // namespace karvex::leaderboards
