#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/render/texture.h"
#include "framework/ui/views/component_view.h"
#include "framework/ui/views/composer.h"
#include "framework/ui/windows/window_view.h"
#include "game/leaderboards/inbox/inbox_communicator.h"
#include "game/leaderboards/inbox/inbox_image_caches.h"
#include "game/leaderboards/inbox/inbox_views.h"
#include "game/leaderboards/inbox/message_actions.h"
#include "game/menus/screens/menu_screen_view_controller.h"
#include "game/pvp/arenachallenge/arena_challenge_tab.h"

namespace karvex::leaderboards {

class InboxLoadingView : public ui::ComponentView {
public:
    struct ViewInfo {
        std::string LoadingMessage;
    };

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);

private:
    Ref<Label> _loadingMessageText;
};

class InboxNoMessageView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    void SetText(const std::string& text);

private:
    Ref<Label> _noMessagesText;
};

class InboxNoMessageInCategoryView : public ui::ComponentView {
public:
    void Describe(Fields& fields) override;
    void SetText(const std::string& text);
    void SetCategoryIcon(InboxNewsCategory category);

private:
    Ref<Label> _noMessagesText;
    Ref<Image> _noMessageIcon;
    Sprite _personalIcon;
    Sprite _newsIcon;
};

/// The parts of the window "InboxView".
class InboxViewFactory : public Component {
public:
    void Describe(Fields& fields) override;

    InboxMessageContentView* GetInboxMessageDetailView() const { return _messageContentView.Get(); }
    InboxCategoryView* GetInboxMenuHeaderView() const { return _categoryView.Get(); }
    InboxMessageStashView* GetSystemMessageStashView() const { return _systemMessagesView.Get(); }
    InboxMessageStashView* GetPersonalMessageStashView() const { return _personalMessagesView.Get(); }
    InboxLoadingView* GetLoadingView() const { return _inboxLoadingView.Get(); }
    InboxNoMessageView* GetNoMessageView() const { return _inboxNoMessageView.Get(); }
    InboxNoMessageInCategoryView* GetNoMessageInCategoryView() const { return _inboxNoMessageInCategoryView.Get(); }

private:
    Ref<InboxMessageContentView> _messageContentView;
    Ref<InboxCategoryView> _categoryView;
    Ref<InboxMessageStashView> _systemMessagesView;
    Ref<InboxMessageStashView> _personalMessagesView;
    Ref<InboxLoadingView> _inboxLoadingView;
    Ref<InboxNoMessageView> _inboxNoMessageView;
    Ref<InboxNoMessageInCategoryView> _inboxNoMessageInCategoryView;
};

/// The inbox's window. A window view rather than a plain component view, since a screen adds, shows and hides only
/// window views among its windows.
class InboxView final : public ui::WindowView {};

struct InboxMessageHelper {
    static constexpr const char* daysAgoKey = "InboxDaysAgo";
    static constexpr const char* todayMessageKey = "InboxTodayMessage";
    static constexpr const char* bossKey = "boss";
    /// 32-bit RGBA: what the pictures decode into.
    static constexpr TextureFormat defaultTextureFormat = TextureFormat::Rgba;

    /// The short date of the current language.
    static std::string GetMessageDateText(const DateTime& date);
    /// "Today", or how many whole days since the start of the message's day.
    static std::string GetMessageAgeText(const DateTime& date);
    /// Decodes the PNG or JPEG bytes into the texture, which takes the picture's size, and answers a sprite over the
    /// whole texture, pivot at its centre; none when the bytes are no picture, since a sprite of an empty texture
    /// would draw nothing where the default picture belongs.
    static std::optional<Sprite> GetCharacterPortrait(const Ref<Texture>& texture, const std::string& imageData);
    static Ref<Texture> TryCreateTexture();
    /// Our renderer draws 32-bit RGBA textures on every device it runs on, so pictures can always be decoded.
    static bool CanCreateTexture() { return true; }
    static bool HasCustomImage(const std::string& url) { return !url.empty() && !IsDefaultImage(url); }
    static bool IsDefaultImage(const std::string& url) { return url.find(bossKey) != std::string::npos; }
};

/// The News and Personal tabs with their unread counts.
class InboxHeaderPresenter : public Tracked {
public:
    InboxHeaderPresenter(InboxCategoryView* inboxMenuHeaderView, IInboxNewsGetter& inboxCommunicator);

    void Show();
    void Dismiss();
    void Dispose() { Dismiss(); }
    void OnScrollMessageClick(const IInboxMessageStashView::CardClickedInfo& info);
    void RegisterCallBack(std::function<void(InboxNewsCategory)> onCategoryClick);
    /// Removes the handler that `RegisterCallBack` added. Our signals drop a handler by its owner, this presenter,
    /// rather than by the function, so the function is not passed again.
    void UnregisterCallBack();

private:
    void Recount();

    Ref<InboxCategoryView> _inboxMenuHeaderView;
    IInboxNewsGetter& _inboxCommunicator;
    InboxReadingState& _inboxReadingState;
};

/// The lists of cards, one a category, built when a category is first shown.
class InboxScrollPresenter : public Tracked {
public:
    static constexpr const char* noMessageKey = "InboxNoMessageInCategory";

    InboxScrollPresenter(InboxMessageStashView* systemMessageStashView, InboxMessageStashView* personalMessageStashView,
                         InboxNoMessageInCategoryView* inboxNoMessageInCategoryView, IInboxNewsGetter& inboxNewsGetter);

    Signal<const IInboxMessageStashView::CardClickedInfo&> MessageCardSelected;
    Signal<> NoCardSelected;

    void Show();
    void Dismiss();
    void Dispose();
    void OnCategoryClick(InboxNewsCategory category);
    /// Adds a handler of `MessageCardSelected` after those already there; an empty one is ignored. Our signals remove
    /// a handler by the subscription they gave for it, so that is what `UnregisterCallBack` takes.
    Subscription RegisterCallBack(std::function<void(const IInboxMessageStashView::CardClickedInfo&)> callback);
    void UnregisterCallBack(Subscription callback);

private:
    void OnMessageCardSelected(const IInboxMessageStashView::CardClickedInfo& info) { MessageCardSelected(info); }
    void OnClick(const IInboxMessageStashView::CardClickedInfo& info);
    void OnNewsReceived(const NewsList& newsCollection, InboxNewsCategory category);
    void ShowCards(const NewsList& newsCollection, InboxNewsCategory category);
    void IncrementCounterAndShowCards(const std::shared_ptr<std::atomic<int>>& counter, int collectionSize,
                                      const std::shared_ptr<std::vector<InboxMessageCardView::ViewInfo>>& infos,
                                      InboxNewsCategory category);
    void ShowView(InboxNewsCategory category) { ShowView(GetCurrentView(category)); }
    void ShowView(InboxMessageStashView* view);
    InboxMessageStashView* GetCurrentView(InboxNewsCategory category) const;
    void DisableAllViews();

    Ref<InboxMessageStashView> _systemMessageStashView;
    Ref<InboxMessageStashView> _personalMessageStashView;
    IInboxNewsGetter& _inboxNewsGetter;
    InboxReadingState& _inboxReadingState;
    InboxCardImagesCache _inboxImagePersistence;
    /// Like the two lists, a view of the window that may be gone when the screen is torn down after its scene.
    Ref<InboxNoMessageInCategoryView> _inboxNoMessageInCategoryView;
    std::map<InboxNewsCategory, bool> _categoriesShown;
    Subscription _onClick = Subscription::None;
};

/// The selected message's banner, title, date and text, and its link.
class InboxMessageDetailsPresenter : public Tracked {
public:
    static constexpr const char* loadingKey = "InboxLoadingMessage";

    InboxMessageDetailsPresenter(InboxMessageContentView* inboxMessageContentView, IInboxNewsGetter& inboxNewsGetter);

    void Show();
    void Dismiss();
    void Dispose();
    void OnScrollMessageClick(const IInboxMessageStashView::CardClickedInfo& info);
    void OnNoCardSelected() { HideMessage(); }
    void OnMessageDetailClick(const std::string& messageId);

private:
    void DisplayMessageDetail(const std::shared_ptr<NewsData>& news);
    void DisplayMessage(const InboxMessageContentView::ViewInfo& info);
    void HideMessage();
    void ShowLoading();
    void GetHeaderImageAndDisplayMessage(InboxMessageContentView::ViewInfo info, const std::string& imageUri);

    MessageActionFactory _messageActionFactory;
    /// A banner decoded after the window has gone with the scene finds this empty, so showing a message checks it.
    Ref<InboxMessageContentView> _inboxMessageContentView;
    IInboxNewsGetter& _inboxNewsGetter;
    InboxBannerImagesCache _inboxImagePersistence;
};

class InboxLoadingPresenter {
public:
    explicit InboxLoadingPresenter(InboxLoadingView* view) : _inboxLoadingView(view) {}
    void Show();
    void Dismiss();

private:
    Ref<InboxLoadingView> _inboxLoadingView;
};

class InboxNoMessagePresenter {
public:
    static constexpr const char* noMessageKey = "InboxNoMessage";

    explicit InboxNoMessagePresenter(InboxNoMessageView* view) : _noMessageView(view) {}
    void Show();
    void Dismiss();

private:
    Ref<InboxNoMessageView> _noMessageView;
};

/// Wires the inbox window: the messages of this screen, the tabs, the lists, the details and the empty states.
class InboxComposer final : public ui::Composer {
public:
    explicit InboxComposer(InboxView& inboxView);

    void OnPresent();

protected:
    void OnStartFeature() override;
    void OnDisposeFeature() override;

private:
    void CreateUseCases();
    void ShowLoading();
    void ShowInboxMessages();
    void RegisterCallbacks();
    void UnregisterCallbacks();

    /// The window is its scene's; the communicator's answer and the disposal may come after the scene has gone, so
    /// each use checks.
    Ref<InboxView> _inbox;
    Ref<InboxViewFactory> _factory;
    InboxCommunicator _inboxCommunicator;
    InboxHeaderPresenter _inboxHeaderPresenter;
    InboxScrollPresenter _inboxScrollPresenter;
    InboxMessageDetailsPresenter _inboxMessageDetailsPresenter;
    InboxLoadingPresenter _inboxLoadingPresenter;
    InboxNoMessagePresenter _inboxNoMessagePresenter;
    pvp::AsyncPresenterTrigger _asyncPresenterTrigger;
};

/// The inbox (`MenusScreen::Inbox`), from the hamburger menu's inbox slot.
class InboxScreenViewController final : public menus::MenuScreenViewController {
public:
    explicit InboxScreenViewController(const ui::ScreenViewControllerInput& input);
    ~InboxScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;

private:
    std::shared_ptr<InboxComposer> _inboxComposer;
};

}  // namespace karvex::leaderboards
