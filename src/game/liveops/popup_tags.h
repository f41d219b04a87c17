#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "framework/core/logging/logger.h"

namespace karvex::liveops {

class IResourcesManager;
class IScheduler;
struct OnResourceDownloadedEventArgs;
struct OnResourceErrorDownloadEventArgs;

/// The popup service's client for popups grouped by tag. It asks nothing of the service in this game.
class IPopupTagApi {
public:
    virtual ~IPopupTagApi() = default;
};

class PopupTagApi final : public IPopupTagApi {
public:
    PopupTagApi(std::string apiUrl, std::string playerId, int gameId, std::shared_ptr<core::ILogger> logger)
        : _apiUrl(std::move(apiUrl)), _playerId(std::move(playerId)), _gameId(gameId), _logger(std::move(logger)) {}

    const std::string& ApiUrl() const { return _apiUrl; }
    const std::string& PlayerId() const { return _playerId; }
    int GameId() const { return _gameId; }

private:
    std::string _apiUrl;
    std::string _playerId;
    int _gameId = 0;
    std::shared_ptr<core::ILogger> _logger;
};

/// One downloaded popup of a tag, and whether it has been shown. Options are equal when their ids are, and hash as
/// their ids do, whether they have been shown or not.
class PopupTagOptions {
public:
    PopupTagOptions(std::string id, bool wasShown) : _id(std::move(id)), WasShown(wasShown) {}

    const std::string& Id() const { return _id; }
    bool operator==(const PopupTagOptions& other) const { return _id == other._id; }

private:
    std::string _id;

public:
    bool WasShown = false;
};

struct OnDownloadPopupTagSuccessEventArgs {
    std::string Tag;
    /// The popups of the tag not yet shown.
    int QueueCount = 0;
};

struct OnDownloadPopupTagErrorEventArgs {
    std::string Tag;
    std::string Message;
};

struct OnShowPopupByTagSuccessEventArgs {
    std::string PopupId;
    std::string Tag;
    int QueueCount = 0;
};

struct OnShowPopupByTagErrorEventArgs {
    std::string PopupId;
    std::string Tag;
    std::string ErrorMessage;
    int QueueCount = 0;
};

using OnDownloadPopupTagSuccess = std::function<void(const OnDownloadPopupTagSuccessEventArgs&)>;
using OnDownloadPopupTagError = std::function<void(const OnDownloadPopupTagErrorEventArgs&)>;
using OnShowPopupByTagSuccess = std::function<void(const OnShowPopupByTagSuccessEventArgs&)>;
using OnShowPopupByTagError = std::function<void(const OnShowPopupByTagErrorEventArgs&)>;

/// Whom to tell when a tag's downloads end. Either callback may be empty.
class DownloadPopupsWithTagCallbacks {
public:
    DownloadPopupsWithTagCallbacks(OnDownloadPopupTagSuccess onSuccess, OnDownloadPopupTagError onError)
        : _onSuccess(std::move(onSuccess)), _onError(std::move(onError)) {}

    const OnDownloadPopupTagSuccess& OnSuccess() const { return _onSuccess; }
    const OnDownloadPopupTagError& OnError() const { return _onError; }

private:
    OnDownloadPopupTagSuccess _onSuccess;
    OnDownloadPopupTagError _onError;
};

/// Whom to tell when a popup asked for by its tag has shown or failed. Either callback may be empty.
class ShowPopupByTagCallbacks {
public:
    ShowPopupByTagCallbacks(std::string tag, OnShowPopupByTagSuccess onSuccess, OnShowPopupByTagError onError)
        : _tag(std::move(tag)), _onSuccess(std::move(onSuccess)), _onError(std::move(onError)) {}

    const std::string& Tag() const { return _tag; }
    const OnShowPopupByTagSuccess& OnSuccess() const { return _onSuccess; }
    const OnShowPopupByTagError& OnError() const { return _onError; }

private:
    std::string _tag;
    OnShowPopupByTagSuccess _onSuccess;
    OnShowPopupByTagError _onError;
};

class IPopupTagManager {
public:
    virtual ~IPopupTagManager() = default;
};

/// The bookkeeping of popups asked for by tag: which of a tag's popups have come and been shown, and whom to tell when
/// a tag's downloads are over or one of its popups has shown or failed. It hears the store's downloads and the
/// scheduler's shows; nothing registers a tag in this game, so every event finds nothing to do.
class TagManager : public Tracked, public IPopupTagManager {
public:
    /// It logs through the tool's logger, and without one not at all.
    TagManager(std::shared_ptr<core::ILogger> logger, IPopupTagApi& popupsApiClient, IResourcesManager& resourceManager,
               IScheduler& scheduler);
    ~TagManager() override;

    /// The tag's popups not shown yet; 0 for an empty or unknown tag.
    int GetPendingPopupsByTag(const std::string& tag) const;
    void SetPopupOptionsToShown(const std::string& tag, const std::string& popupId);

private:
    std::shared_ptr<core::ILogger> _logger;
    /// Kept for the tag requests; nothing asks it anything yet.
    [[maybe_unused]] IPopupTagApi& _popupsApi;
    IResourcesManager& _resourceManager;
    IScheduler& _scheduler;

protected:
    /// Whoever requests popups by tag fills these before the download and show events arrive.
    std::map<std::string, std::vector<PopupTagOptions>> _popupQueueByTag;
    /// Guards additions to `_popupQueueByTag`; a map cannot be locked on itself here, so it has a mutex beside it.
    std::mutex _popupQueueLock;
    std::vector<std::string> _tagsRequested;
    std::map<std::string, std::vector<std::string>> _popupsTagRequestDownload;
    std::map<std::string, DownloadPopupsWithTagCallbacks> _downloadTagCallbacks;
    std::map<std::string, std::optional<ShowPopupByTagCallbacks>> _showPopupCallbacks;
    std::vector<DownloadPopupsWithTagCallbacks> _downloadAllTagsCallbacks;

private:
    void OnPopupShowSuccess(const std::string& popupId);
    void OnPopupShowError(const std::string& popupId, const std::string& errorMessage);
    void OnResourceDownloaded(const OnResourceDownloadedEventArgs& args);
    void OnResourceErrorDownload(const OnResourceErrorDownloadEventArgs& args);
    /// Drops the id from each tag's downloads, adding it to the tag's popups when it came; tells whom it concerns of
    /// the tags that have nothing more to download.
    void FinishDownloads(const std::string& popupId, const std::string* errorMessage);
    void InvokeGameCallback(const std::string& tag);
    void InvokeGameCallbackByTag(const std::string& tag);
};

}  // namespace karvex::liveops

template <>
struct std::hash<karvex::liveops::PopupTagOptions> {
    std::size_t operator()(const karvex::liveops::PopupTagOptions& options) const noexcept {
        return std::hash<std::string>{}(options.Id());
    }
};
