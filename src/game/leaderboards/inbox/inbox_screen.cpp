/*
 * Runs the inbox screen, from its simple views up to the controller that opens it. The controller
 * creates the composer, which starts the fetch at once and connects the presenters; all of them
 * read from one communicator. A trigger then leads to the loading state or to the messages.
 * Choosing a category fills its card list, and the selected card's id travels by signal to the
 * details panel, the header counts and the read list, in that order. Dismissing the screen takes
 * the handlers off and saves both image caches.
 */
#include "game/leaderboards/inbox/inbox_screen.h"

#include <memory>

#include "base/errors.h"
#include "base/fields.h"
#include "base/guard.h"
#include "engine/content/asset.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/home/topbar/top_bar_view_controller.h"

namespace karvex::leaderboards {

KARVEX_COMPONENT(InboxLoadingView);
KARVEX_COMPONENT(InboxNoMessageView);
KARVEX_COMPONENT(InboxNoMessageInCategoryView);
KARVEX_COMPONENT(InboxViewFactory);
KARVEX_COMPONENT(InboxView);

using localization::Localization;

void InboxLoadingView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("loadingMessageText", _loadingMessageText);
}

void InboxLoadingView::Setup(const ViewInfo& info) {
    _loadingMessageText->SetText(info.LoadingMessage);
}

void InboxNoMessageView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("noMessagesText", _noMessagesText);
}

void InboxNoMessageView::SetText(const std::string& text) {
    _noMessagesText->SetText(text);
}

void InboxNoMessageInCategoryView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("noMessagesText", _noMessagesText);
    fields.Required("noMessageIcon", _noMessageIcon);
    fields.Required("personalIcon", _personalIcon);
    fields.Required("newsIcon", _newsIcon);
}

void InboxNoMessageInCategoryView::SetText(const std::string& text) {
    _noMessagesText->SetText(text);
}

// A category other than these two leaves the icon as it was.
void InboxNoMessageInCategoryView::SetCategoryIcon(InboxNewsCategory category) {
    if (category == InboxNewsCategory::News) _noMessageIcon->SetSprite(_newsIcon);
    if (category == InboxNewsCategory::Personal) _noMessageIcon->SetSprite(_personalIcon);
}

// The composer takes the views for its presenters from here.
void InboxViewFactory::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("messageContentView", _messageContentView);
    fields.Required("categoryView", _categoryView);
    fields.Required("systemMessagesView", _systemMessagesView);
    fields.Required("personalMessagesView", _personalMessagesView);
    fields.Required("inboxLoadingView", _inboxLoadingView);
    fields.Required("inboxNoMessageView", _inboxNoMessageView);
    fields.Required("inboxNoMessageInCategoryView", _inboxNoMessageInCategoryView);
}

std::string InboxMessageHelper::GetMessageDateText(const DateTime& date) {
    return date.ToString("d", App::GetCurrentCulture());
}

std::string InboxMessageHelper::GetMessageAgeText(const DateTime& date) {
    const DateTime now = App::DateTime().UtcNow();
    // Days are counted from the start of the message's day, not from its hour. A message of 23:00
    // read at 01:00 the next night is 25 hours from that midnight, so it counts as 1 day old,
    // although only 2 hours have passed.
    const auto days = static_cast<int>((now - date.Date()).TotalDays());
    // A date in the future gives zero or a negative number and reads as today.
    if (days <= 0) return Localization::Get(todayMessageKey);
    return Localization::Format(daysAgoKey, days);
}

Ref<Texture> InboxMessageHelper::TryCreateTexture() {
    if (!CanCreateTexture()) return nullptr;
    // Made empty; `GetCharacterPortrait` puts the decoded picture into it later.
    return CreateAsset<Texture>(0, 0, defaultTextureFormat);
}

// Serves the banner of the details panel as well as the card portraits. A missing texture or bytes
// that do not decode give no sprite, and the callers then show the message without its picture.
std::optional<Sprite> InboxMessageHelper::GetCharacterPortrait(const Ref<Texture>& texture,
                                                               const std::string& imageData) {
    if (!texture) return std::nullopt;
    try {
        texture->SetBitmap(Bitmap::Decode(imageData));
    } catch (const FormatError&) {
        return std::nullopt;
    }
    return Sprite(texture);
}

InboxHeaderPresenter::InboxHeaderPresenter(InboxCategoryView* inboxMenuHeaderView, IInboxNewsGetter& inboxCommunicator)
    : _inboxMenuHeaderView(inboxMenuHeaderView),
      _inboxCommunicator(inboxCommunicator),
      _inboxReadingState(InboxReadingState::Instance()) {}

// Counts over the lists the communicator has already cut to `MaxMessages`, so a badge does not
// exceed the number of cards its list can show.
void InboxHeaderPresenter::Recount() {
    for (const InboxNewsCategory category : {InboxNewsCategory::News, InboxNewsCategory::Personal}) {
        _inboxMenuHeaderView->SetUnreadCount(
            category, _inboxReadingState.CountUnreadMessages(_inboxCommunicator.GetNews(category), category));
    }
}

// The composer has subscribed its category handler before this runs, so a click signal raised
// while the first category is being selected would already reach the scroll presenter.
void InboxHeaderPresenter::Show() {
    _inboxMenuHeaderView->SetText(InboxNewsCategory::News, Localization::Get("InboxHeaderNews"));
    _inboxMenuHeaderView->SetText(InboxNewsCategory::Personal, Localization::Get("InboxHeaderPersonal"));
    Recount();
    _inboxMenuHeaderView->Show();
    _inboxMenuHeaderView->SelectCategory(InboxNewsCategory::News);
}

// This runs before the clicked message is marked read, so the message still counts. With 3 unread,
// opening the first leaves the badge at 3, and opening the second brings it to 2.
void InboxHeaderPresenter::OnScrollMessageClick(const IInboxMessageStashView::CardClickedInfo&) {
    Recount();
}

void InboxHeaderPresenter::Dismiss() {
    if (_inboxMenuHeaderView) _inboxMenuHeaderView->Dismiss();
}

void InboxHeaderPresenter::RegisterCallBack(std::function<void(InboxNewsCategory)> onCategoryClick) {
    // An empty function is not subscribed. The presenter itself is the key of the subscription, by
    // which `UnregisterCallBack` removes it.
    if (onCategoryClick) _inboxMenuHeaderView->CategoryClicked.Subscribe(this, std::move(onCategoryClick));
}

void InboxHeaderPresenter::UnregisterCallBack() {
    _inboxMenuHeaderView->CategoryClicked.UnsubscribeAll(this);
}

InboxScrollPresenter::InboxScrollPresenter(InboxMessageStashView* systemMessageStashView,
                                           InboxMessageStashView* personalMessageStashView,
                                           InboxNoMessageInCategoryView* inboxNoMessageInCategoryView,
                                           IInboxNewsGetter& inboxNewsGetter)
    : _systemMessageStashView(systemMessageStashView),
      _personalMessageStashView(personalMessageStashView),
      _inboxNewsGetter(inboxNewsGetter),
      _inboxReadingState(InboxReadingState::Instance()),
      _inboxNoMessageInCategoryView(inboxNoMessageInCategoryView) {}

void InboxScrollPresenter::Show() {
    for (const Ref<InboxMessageStashView>& list : {_systemMessageStashView, _personalMessageStashView})
        list->MessageCardClicked.Subscribe(this, &InboxScrollPresenter::OnMessageCardSelected);
    // After the composer's handlers, so that the counts are taken before the message is marked read; shown again
    // on a later answer, the handler is moved to the end rather than added twice.
    UnregisterCallBack(_onClick);
    _onClick = RegisterCallBack([this](const IInboxMessageStashView::CardClickedInfo& info) { OnClick(info); });
    // Starts with the news list. When that category holds no message, its notice is shown instead.
    ShowView(_systemMessageStashView.Get());
}

Subscription InboxScrollPresenter::RegisterCallBack(
    std::function<void(const IInboxMessageStashView::CardClickedInfo&)> callback) {
    if (!callback) return Subscription::None;
    return MessageCardSelected.Subscribe(this, std::move(callback));
}

void InboxScrollPresenter::UnregisterCallBack(Subscription callback) {
    MessageCardSelected.Unsubscribe(callback);
}

void InboxScrollPresenter::OnClick(const IInboxMessageStashView::CardClickedInfo& info) {
    // `ShowView` sends an empty id when its list has no selected card; that must not enter the
    // read list.
    if (!info.MessageId.empty()) _inboxReadingState.Read(info.MessageId);
}

// The first click on a category builds its cards, and later clicks only bring the list back. This
// saves building the cards and asking for their images again.
void InboxScrollPresenter::OnCategoryClick(InboxNewsCategory category) {
    if (_categoriesShown[category]) {
        ShowView(category);
        return;
    }
    OnNewsReceived(_inboxNewsGetter.GetNews(category), category);
    // Set as soon as the work is started, not when it ends, so a second click while portraits are
    // still arriving does not start a second round of downloads.
    _categoriesShown[category] = true;
}

InboxMessageStashView* InboxScrollPresenter::GetCurrentView(InboxNewsCategory category) const {
    // Whatever is not `Personal` falls to the system list.
    return category == InboxNewsCategory::Personal ? _personalMessageStashView.Get() : _systemMessageStashView.Get();
}

void InboxScrollPresenter::DisableAllViews() {
    _personalMessageStashView->GetSceneObject().SetActive(false);
    _systemMessageStashView->GetSceneObject().SetActive(false);
    _inboxNoMessageInCategoryView->GetSceneObject().SetActive(false);
}

// Makes one of the three views visible and announces what is selected in it. The signal has the
// same effect as a tap on a card: the details follow, the header recounts, and the selected
// message is marked read.
void InboxScrollPresenter::ShowView(InboxMessageStashView* view) {
    DisableAllViews();
    const InboxNewsCategory category = view->GetCategory();
    if (_inboxNewsGetter.AreThereAnyMessageInCategory(category)) {
        view->GetSceneObject().SetActive(true);
        // An empty id tells the details panel that no card is selected; it finds no message for it
        // and stays hidden.
        MessageCardSelected({view->GetSelectedMessageId().value_or(std::string())});
        return;
    }
    _inboxNoMessageInCategoryView->SetText(Localization::Get(noMessageKey));
    _inboxNoMessageInCategoryView->SetCategoryIcon(category);
    _inboxNoMessageInCategoryView->GetSceneObject().SetActive(true);
    NoCardSelected();
}

void InboxScrollPresenter::OnNewsReceived(const NewsList& newsCollection, InboxNewsCategory category) {
    // With no messages no card would ever be counted as settled, so the view is shown directly.
    if (newsCollection.empty()) {
        ShowView(GetCurrentView(category));
        return;
    }
    // The cached portraits are read away from the frames first.
    _inboxImagePersistence.WhenLoaded(
        Guard(this, [this, newsCollection, category] { ShowCards(newsCollection, category); }));
}

// Fills one card record per message and hands them to the list together, once every portrait is
// settled. Of three messages, one without a picture and one cached bring the counter to 1 and 2
// inside the loop; the third, downloaded, brings it to 3 and shows the list. Each outcome of a
// message must therefore count it exactly once: a missed count keeps the list from appearing, and
// a doubled one shows it too early.
void InboxScrollPresenter::ShowCards(const NewsList& newsCollection, InboxNewsCategory category) {
    const NewsList news = newsCollection;
    const int count = static_cast<int>(news.size());
    // Sized in full beforehand and filled by index, so the cards keep the order of the messages
    // whichever download ends first. Shared ownership keeps the records alive for answers that
    // come after this method has returned.
    auto infos = std::make_shared<std::vector<InboxMessageCardView::ViewInfo>>(news.size());
    auto counter = std::make_shared<std::atomic<int>>(0);
    const bool canCreateTexture = InboxMessageHelper::CanCreateTexture();
    for (std::size_t index = 0; index < news.size(); ++index) {
        const NewsData& message = *news[index];
        InboxMessageCardView::ViewInfo& info = (*infos)[index];
        info.Id = message.Id;
        info.MessageTitle = message.Title;
        info.IsMessageRead = message.Read;
        // The minimum date stands for no date, and such a card gets no age text.
        if (message.Date != DateTime::MinValue()) info.MessageAge = InboxMessageHelper::GetMessageAgeText(message.Date);
        if (!canCreateTexture || !InboxMessageHelper::HasCustomImage(message.ThumbnailImage)) {
            IncrementCounterAndShowCards(counter, count, infos, category);
            continue;
        }
        const Ref<Texture> texture = InboxMessageHelper::TryCreateTexture();
        // A cached portrait settles its card here, without a request.
        if (const std::optional<std::string> cached = _inboxImagePersistence.Get(message.ThumbnailImage)) {
            info.CustomCharacterPortrait = InboxMessageHelper::GetCharacterPortrait(texture, *cached);
            IncrementCounterAndShowCards(counter, count, infos, category);
            continue;
        }
        const std::string address = message.ThumbnailImage;
        _inboxNewsGetter.GetMessageImage(
            address,
            Guard(this,
                  [this, index, texture, address, counter, count, infos, category](const std::string& bytes) {
                      if (!texture) return;
                      // An empty answer still counts as settled, but it is not stored, so the
                      // image can be asked for again another time.
                      if (!bytes.empty()) {
                          (*infos)[index].CustomCharacterPortrait =
                              InboxMessageHelper::GetCharacterPortrait(texture, bytes);
                          _inboxImagePersistence.Persist(address, bytes);
                      }
                      IncrementCounterAndShowCards(counter, count, infos, category);
                  }),
            Guard(this, [this, counter, count, infos, category] {
                // A failed download settles its card without a portrait; otherwise one failure
                // would hold back the whole list.
                IncrementCounterAndShowCards(counter, count, infos, category);
            }));
    }
}

void InboxScrollPresenter::IncrementCounterAndShowCards(
    const std::shared_ptr<std::atomic<int>>& counter, int collectionSize,
    const std::shared_ptr<std::vector<InboxMessageCardView::ViewInfo>>& infos, InboxNewsCategory category) {
    // The incremented value is taken in one atomic step, so just one caller sees the full count
    // and sets the cards.
    const int settled = ++*counter;
    // The lists are tested because a download may be answered after their views are gone.
    if (!_systemMessageStashView || !_personalMessageStashView || settled != collectionSize) return;
    InboxMessageStashView* list = GetCurrentView(category);
    list->SetCards(*infos);
    ShowView(list);
}

// Can be called when nothing was shown or when the views are already gone, which is why each one
// is tested. The images are kept in memory; `Dispose` goes further and saves them.
void InboxScrollPresenter::Dismiss() {
    for (const Ref<InboxMessageStashView>& list : {_systemMessageStashView, _personalMessageStashView}) {
        if (!list) continue;
        list->Dismiss();
        list->MessageCardClicked.UnsubscribeAll(this);
    }
    if (_inboxNoMessageInCategoryView) _inboxNoMessageInCategoryView->Dismiss();
    UnregisterCallBack(_onClick);
    _onClick = Subscription::None;
}

void InboxScrollPresenter::Dispose() {
    Dismiss();
    // Removes the subscriptions of the other presenters too, not just this presenter's own.
    MessageCardSelected.Clear();
    // Without this a category would count as built, and its cards would not be made again.
    _categoriesShown.clear();
    _inboxImagePersistence.Save();
}

InboxMessageDetailsPresenter::InboxMessageDetailsPresenter(InboxMessageContentView* inboxMessageContentView,
                                                           IInboxNewsGetter& inboxNewsGetter)
    : _inboxMessageContentView(inboxMessageContentView), _inboxNewsGetter(inboxNewsGetter) {}

// Subscribes to clicks inside the message; `Dismiss` takes that handler off again.
void InboxMessageDetailsPresenter::Show() {
    _inboxMessageContentView->Clicked.Subscribe(this, &InboxMessageDetailsPresenter::OnMessageDetailClick);
    _inboxMessageContentView->Show();
}

void InboxMessageDetailsPresenter::Dismiss() {
    if (!_inboxMessageContentView) return;
    _inboxMessageContentView->Clicked.UnsubscribeAll(this);
    _inboxMessageContentView->Dismiss();
}

void InboxMessageDetailsPresenter::Dispose() {
    Dismiss();
    _inboxImagePersistence.Save();
}

void InboxMessageDetailsPresenter::OnScrollMessageClick(const IInboxMessageStashView::CardClickedInfo& info) {
    // An empty or unknown id gives a null message, which leaves the panel hidden.
    DisplayMessageDetail(_inboxNewsGetter.GetNews(info.MessageId));
}

void InboxMessageDetailsPresenter::HideMessage() {
    _inboxMessageContentView->GetSceneObject().SetActive(false);
}

void InboxMessageDetailsPresenter::ShowLoading() {
    _inboxMessageContentView->SetLoading(Localization::Get(loadingKey));
}

// Hides the previous message first, so that its text does not stand under a new selection. The
// loading text is then set, and `DisplayMessage` replaces it, either at once or after the banner
// has been settled.
void InboxMessageDetailsPresenter::DisplayMessageDetail(const std::shared_ptr<NewsData>& news) {
    HideMessage();
    if (!news) return;
    ShowLoading();
    InboxMessageContentView::ViewInfo info{.Id = news->Id,
                                           .MessageTitle = news->Title,
                                           .MessageDate = news->Date != DateTime::MinValue()
                                                              ? InboxMessageHelper::GetMessageDateText(news->Date)
                                                              : std::string(),
                                           .MessageText = news->Description};
    // Without a banner, or where textures cannot be made, there is nothing to wait for.
    if (news->Image.empty() || !InboxMessageHelper::CanCreateTexture()) {
        DisplayMessage(info);
        return;
    }
    GetHeaderImageAndDisplayMessage(std::move(info), news->Image);
}

void InboxMessageDetailsPresenter::DisplayMessage(const InboxMessageContentView::ViewInfo& info) {
    // Reached from image callbacks too, when the panel may already be gone.
    if (!_inboxMessageContentView) return;
    _inboxMessageContentView->SetInfo(info);
    _inboxMessageContentView->GetSceneObject().SetActive(true);
}

// Looks in memory first and then asks the server; each answered path ends in `DisplayMessage`, so
// a missing banner does not cost the player the text.
void InboxMessageDetailsPresenter::GetHeaderImageAndDisplayMessage(InboxMessageContentView::ViewInfo info,
                                                                   const std::string& imageUri) {
    if (!_inboxImagePersistence.IsLoaded()) {
        // The cached banners are read away from the frames first.
        return _inboxImagePersistence.WhenLoaded(Guard(this, [this, info = std::move(info), imageUri]() mutable {
            // Calls this method again with the same message. The cache is marked as loaded before
            // its waiting callbacks run, so the second pass goes straight on and does not wait
            // again.
            GetHeaderImageAndDisplayMessage(std::move(info), imageUri);
        }));
    }
    const Ref<Texture> texture = InboxMessageHelper::TryCreateTexture();
    if (const std::optional<std::string> cached = _inboxImagePersistence.Get(imageUri)) {
        info.CustomHeader = InboxMessageHelper::GetCharacterPortrait(texture, *cached);
        DisplayMessage(info);
        return;
    }
    _inboxNewsGetter.GetMessageImage(imageUri,
                                     Guard(this,
                                           [this, texture, info, imageUri](const std::string& bytes) mutable {
                                               if (!texture) return;
                                               // An empty answer shows the message without a banner
                                               // and stores nothing.
                                               if (!bytes.empty()) {
                                                   info.CustomHeader =
                                                       InboxMessageHelper::GetCharacterPortrait(texture, bytes);
                                                   _inboxImagePersistence.Persist(imageUri, bytes);
                                               }
                                               DisplayMessage(info);
                                           }),
                                     Guard(this, [this, info] { DisplayMessage(info); }));
}

void InboxMessageDetailsPresenter::OnMessageDetailClick(const std::string& messageId) {
    // A click that carries no message id has no action to look up.
    if (messageId.empty()) return;
    const std::shared_ptr<NewsData> message = _inboxNewsGetter.GetNews(messageId);
    _messageActionFactory.CreateInstance(message)->Execute();
}

void InboxLoadingPresenter::Show() {
    _inboxLoadingView->Setup({Localization::Get("InboxLoadingMessage")});
    _inboxLoadingView->Show();
}

void InboxLoadingPresenter::Dismiss() {
    _inboxLoadingView->Dismiss();
}

void InboxNoMessagePresenter::Show() {
    _noMessageView->SetText(Localization::Get(noMessageKey));
    _noMessageView->GetSceneObject().SetActive(true);
}

void InboxNoMessagePresenter::Dismiss() {
    _noMessageView->Dismiss();
}

namespace {

InboxViewFactory& FactoryOf(InboxView& view) {
    // The result is dereferenced untested: the object that holds the `InboxView` must hold an
    // `InboxViewFactory` as well.
    return *view.GetComponent<InboxViewFactory>();
}

}  // namespace

// The presenters are built from views that `_factory` supplies. Members are initialised in the
// order of their declaration, so `_factory` has to stay declared ahead of them in the class.
InboxComposer::InboxComposer(InboxView& inboxView)
    : _inbox(&inboxView),
      _factory(&FactoryOf(inboxView)),
      _inboxCommunicator(MailboxServiceHandler::Instance()),
      _inboxHeaderPresenter(_factory->GetInboxMenuHeaderView(), _inboxCommunicator),
      _inboxScrollPresenter(_factory->GetSystemMessageStashView(), _factory->GetPersonalMessageStashView(),
                            _factory->GetNoMessageInCategoryView(), _inboxCommunicator),
      _inboxMessageDetailsPresenter(_factory->GetInboxMessageDetailView(), _inboxCommunicator),
      _inboxLoadingPresenter(_factory->GetLoadingView()),
      _inboxNoMessagePresenter(_factory->GetNoMessageView()),
      _asyncPresenterTrigger(_inboxCommunicator) {}

void InboxComposer::OnStartFeature() {
    // The request starts with the feature, before the screen is presented, so the answer may be
    // there by the time the player sees it.
    _inboxCommunicator.Fetch();
}

void InboxComposer::OnPresent() {
    // Must come before the trigger below, since a state it raises at once would find no handler.
    CreateUseCases();
    _asyncPresenterTrigger.TriggerPresentEvents();
}

void InboxComposer::CreateUseCases() {
    // The screen is presented again each time a screen over it closes: the handlers are made once, not stacked.
    _asyncPresenterTrigger.PresentLoadedState.UnsubscribeAll(this);
    _asyncPresenterTrigger.PresentLoadingState.UnsubscribeAll(this);
    _asyncPresenterTrigger.PresentLoadedState.Subscribe(this, &InboxComposer::ShowInboxMessages);
    _asyncPresenterTrigger.PresentLoadingState.Subscribe(this, &InboxComposer::ShowLoading);
}

void InboxComposer::ShowLoading() {
    // The notice may still stand from an earlier presentation that had no messages.
    _inboxNoMessagePresenter.Dismiss();
    if (_inbox) _inbox->Show();
    _inboxLoadingPresenter.Show();
}

// Handles an answer with messages and an empty one alike. It can run again on the same screen, so
// each branch also undoes what the other has left behind.
void InboxComposer::ShowInboxMessages() {
    _inboxLoadingPresenter.Dismiss();
    if (_inbox) _inbox->Show();
    if (_inboxCommunicator.AreThereAnyMessages()) {
        // Comes before the presenters are shown, because the scroll presenter announces its
        // selected card while it is being shown, and the details and header must already be
        // listening.
        RegisterCallbacks();
        _inboxHeaderPresenter.Show();
        _inboxScrollPresenter.Show();
        _inboxMessageDetailsPresenter.Show();
        return;
    }
    // An earlier answer may have had messages; its handlers and views are taken away before the
    // notice appears.
    UnregisterCallbacks();
    _inboxHeaderPresenter.Dismiss();
    _inboxScrollPresenter.Dismiss();
    _inboxMessageDetailsPresenter.Dismiss();
    _inboxNoMessagePresenter.Show();
}

void InboxComposer::RegisterCallbacks() {
    // A later answer of the communicator shows the messages again: each handler stays subscribed once.
    UnregisterCallbacks();
    // The order of subscription matters: details first, then the header's recount, while the
    // scroll presenter adds its own handler, which marks the message read, afterwards in its
    // `Show`.
    _inboxScrollPresenter.MessageCardSelected.Subscribe(&_inboxMessageDetailsPresenter,
                                                        &InboxMessageDetailsPresenter::OnScrollMessageClick);
    _inboxScrollPresenter.NoCardSelected.Subscribe(&_inboxMessageDetailsPresenter,
                                                   &InboxMessageDetailsPresenter::OnNoCardSelected);
    _inboxScrollPresenter.MessageCardSelected.Subscribe(&_inboxHeaderPresenter,
                                                        &InboxHeaderPresenter::OnScrollMessageClick);
    _inboxHeaderPresenter.RegisterCallBack(
        Guard(this, [this](InboxNewsCategory category) { _inboxScrollPresenter.OnCategoryClick(category); }));
}

// The handlers are removed by the presenter they were subscribed under, the same keys that
// `RegisterCallbacks` uses; the two methods have to change together.
void InboxComposer::UnregisterCallbacks() {
    _inboxScrollPresenter.MessageCardSelected.UnsubscribeAll(&_inboxMessageDetailsPresenter);
    _inboxScrollPresenter.NoCardSelected.UnsubscribeAll(&_inboxMessageDetailsPresenter);
    _inboxScrollPresenter.MessageCardSelected.UnsubscribeAll(&_inboxHeaderPresenter);
    _inboxHeaderPresenter.UnregisterCallBack();
}

// The handlers go first, so that closing the views raises no work in the presenters. Disposing of
// the scroll and details presenters also saves their image caches.
void InboxComposer::OnDisposeFeature() {
    UnregisterCallbacks();
    if (_inbox) _inbox->Dismiss();
    _inboxHeaderPresenter.Dismiss();
    _inboxScrollPresenter.Dispose();
    _inboxMessageDetailsPresenter.Dispose();
    _asyncPresenterTrigger.Dispose();
}

InboxScreenViewController::InboxScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::Inbox, input) {
    // The inbox's own screen has no inbox button on its bar.
    AddWindowViewController(
        home::TopBarViewControllerFactory::GetMenuTopBarViewController(app::GameMode::Default, input, false));
    const Ref<InboxView> view = AddWindow<InboxView>();
    // The composer takes the view by reference and reads its factory while it is being
    // constructed, so the window has to be added first.
    _inboxComposer = std::make_shared<InboxComposer>(*view);
    _inboxComposer->StartFeature();
}

InboxScreenViewController::~InboxScreenViewController() = default;

void InboxScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    _inboxComposer->OnPresent();
}

void InboxScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    // Ends the feature with the dismissal, not with the destructor, so the image caches are saved
    // when the screen closes.
    _inboxComposer->DisposeFeature();
}

}  // namespace karvex::leaderboards
