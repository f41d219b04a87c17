/*
 * Keeps count of popups grouped by tag, driven by the store's download events and the scheduler's
 * show events. A finished download takes its id off the tag's list of awaited downloads and, if it
 * came, puts it in the tag's queue; a tag with nothing left to await then has its callbacks told.
 * A finished show looks up who asked for that popup, marks the queue entry as shown on success,
 * and reports how many are still unshown. The tables are filled outside these methods, and an
 * event whose id they don't hold changes no queue.
 */
#include "game/liveops/popup_tags.h"

#include <algorithm>

#include "game/liveops/popup_scheduler.h"
#include "game/liveops/popup_store.h"

namespace karvex::liveops {

// A null logger is replaced by one that drops everything, so the methods below log without testing
// the pointer.
TagManager::TagManager(std::shared_ptr<core::ILogger> logger, IPopupTagApi& popupsApiClient,
                       IResourcesManager& resourceManager, IScheduler& scheduler)
    : _logger(logger ? std::move(logger) : std::make_shared<core::NullLogger>()),
      _popupsApi(popupsApiClient),
      _resourceManager(resourceManager),
      _scheduler(scheduler) {
    // The handlers are private and run only through these four subscriptions, which is why the
    // store and the scheduler have to exist before this object is built.
    _scheduler.OnPopupShowSuccess().Subscribe(this, &TagManager::OnPopupShowSuccess);
    _scheduler.OnPopupShowError().Subscribe(this, &TagManager::OnPopupShowError);
    _resourceManager.OnResourceDownloaded().Subscribe(this, &TagManager::OnResourceDownloaded);
    _resourceManager.OnResourceErrorDownload().Subscribe(this, &TagManager::OnResourceErrorDownload);
}

TagManager::~TagManager() = default;

// Counts the entries not yet shown, rather than the length of the queue, because shown entries
// stay in it. A queue of three with one shown gives 2.
int TagManager::GetPendingPopupsByTag(const std::string& tag) const {
    if (tag.empty()) {
        _logger->LogInfo("[PopupTool] TagManager:GetPendingPopupsByTag - tag is null or empty");
        return 0;
    }
    const auto found = _popupQueueByTag.find(tag);
    if (found == _popupQueueByTag.end()) {
        _logger->LogInfo("[PopupTool] TagManager:GetPendingPopupsByTag - The tag: " + tag +
                         " not found on list of tags");
        return 0;
    }
    return static_cast<int>(
        std::ranges::count_if(found->second, [](const PopupTagOptions& option) { return !option.WasShown; }));
}

// Despite the wording of its log lines, this removes nothing: it sets a flag on the entry. The
// entry has to stay, since FinishDownloads finds it there and so doesn't add the same popup again
// as unshown.
void TagManager::SetPopupOptionsToShown(const std::string& tag, const std::string& popupId) {
    if (tag.empty()) {
        _logger->LogInfo("[PopupTool] TagManager:DequeuePopupFromTag - tag is null or empty");
        return;
    }
    const auto found = _popupQueueByTag.find(tag);
    if (found == _popupQueueByTag.end()) {
        _logger->LogInfo("[PopupTool] TagManager:DequeuePopupFromTag - Tag: " + tag + " not found on list of tags");
        return;
    }
    _logger->LogInfo("[PopupTool] TagManager:DequeuePopupFromTag - Dequeuing from tag: " + tag);
    const auto option =
        std::ranges::find_if(found->second, [&](const PopupTagOptions& known) { return known.Id() == popupId; });
    // An id that the tag's queue doesn't hold is passed over silently, and the pending count stays
    // as it was.
    if (option != found->second.end()) option->WasShown = true;
}

void TagManager::OnPopupShowSuccess(const std::string& popupId) {
    const auto found = _showPopupCallbacks.find(popupId);
    if (found == _showPopupCallbacks.end()) {
        _logger->LogInfo("[PopupTool] TagManager:OnPopupShowSuccess - The popup id: " + popupId +
                         " was not found on callbacks list");
        return;
    }
    // The callbacks are moved into a local and their entry erased before anything is called. They
    // stay alive through the call, each registration is told once, and a callback may register the
    // same popup id again without losing the new entry.
    const std::optional<ShowPopupByTagCallbacks> callbacks = std::move(found->second);
    _showPopupCallbacks.erase(found);
    // An entry may exist with no callbacks in it. It is logged as an error, and by then is already
    // gone from the table.
    if (!callbacks) {
        _logger->LogError("[PopupTool] TagManager:OnPopupShowSuccess - The callbacks from popup id: " + popupId +
                          " is null");
        return;
    }
    // Marking comes before counting, so the count handed over leaves out the popup that has just
    // shown: with two unshown entries, this one among them, the callback gets 1.
    SetPopupOptionsToShown(callbacks->Tag(), popupId);
    const int count = GetPendingPopupsByTag(callbacks->Tag());
    if (callbacks->OnSuccess()) callbacks->OnSuccess()({popupId, callbacks->Tag(), count});
}

void TagManager::OnPopupShowError(const std::string& popupId, const std::string& errorMessage) {
    const auto found = _showPopupCallbacks.find(popupId);
    if (found == _showPopupCallbacks.end()) {
        _logger->LogInfo("[PopupTool] TagManager:OnPopupShowError - The popup id: " + popupId +
                         " was not found on callbacks list");
        return;
    }
    const std::optional<ShowPopupByTagCallbacks> callbacks = std::move(found->second);
    _showPopupCallbacks.erase(found);
    if (!callbacks) {
        _logger->LogError("[PopupTool] TagManager:OnPopupShowError - The callbacks from popup id: " + popupId +
                          " is null");
        return;
    }
    // Nothing is marked here: a popup that failed to show remains unshown and is still part of
    // this count.
    const int count = GetPendingPopupsByTag(callbacks->Tag());
    if (callbacks->OnError()) callbacks->OnError()({popupId, callbacks->Tag(), errorMessage, count});
}

void TagManager::OnResourceDownloaded(const OnResourceDownloadedEventArgs& args) {
    FinishDownloads(args.Id, nullptr);
}

void TagManager::OnResourceErrorDownload(const OnResourceErrorDownloadEventArgs& args) {
    // The message is passed by address, and being non-null is what tells FinishDownloads that the
    // download failed. The pointer is used only during this call, so it needs no copy.
    FinishDownloads(args.Id, &args.ErrorMessage);
}

// Handles both outcomes; a null `errorMessage` means the popup came. Say a tag awaits p1 and p2
// and has no queue yet. When p1 comes, the awaited list is {p2} and the queue {p1}. When p2 fails,
// the list is empty and the queue is still {p1}, so the tag ends in success with a count of 1. Had
// both failed, there would be no queue, and the tag would end in error.
void TagManager::FinishDownloads(const std::string& popupId, const std::string* errorMessage) {
    const char* handler = errorMessage ? "OnResourceErrorDownload" : "OnResourceDownloaded";
    std::vector<std::string> finished;
    // A snapshot: the callbacks below may change the table.
    const auto snapshot = _popupsTagRequestDownload;
    for (const auto& [tag, ids] : snapshot) {
        std::vector<std::string>& pending = _popupsTagRequestDownload[tag];
        if (std::ranges::find(ids, popupId) != ids.end()) {
            if (errorMessage) {
                _logger->LogError("[PopupTool] TagManager:OnResourceErrorDownload - tag: " + tag +
                                  " - error to download popup id: " + popupId + " message: " + *errorMessage);
            } else {
                _logger->LogInfo("[PopupTool] TagManager:OnResourceDownloaded - tag: " + tag +
                                 " - Popup id: " + popupId + " downloaded");
            }
            // The search can't miss: the snapshot showed the id, and nothing between the copy and
            // this line alters the list. One occurrence is removed.
            pending.erase(std::ranges::find(pending, popupId));
            if (!errorMessage) {
                const std::lock_guard lock(_popupQueueLock);
                const auto queue = _popupQueueByTag.find(tag);
                const PopupTagOptions option(popupId, false);
                if (queue == _popupQueueByTag.end()) {
                    _logger->LogInfo("[PopupTool] TagManager:OnResourceDownloaded - tag: " + tag +
                                     " - creating queue and add popup id: " + popupId);
                    _popupQueueByTag[tag] = {option};
                } else if (std::ranges::find_if(queue->second, [&](const PopupTagOptions& known) {
                               return known == option;
                           }) == queue->second.end()) {
                    _logger->LogInfo("[PopupTool] TagManager:OnResourceDownloaded - tag: " + tag +
                                     " - add popup id: " + popupId + " to queue");
                    queue->second.push_back(option);
                }
            }
        }
        if (pending.empty()) {
            _logger->LogInfo(std::string("[PopupTool] TagManager:") + handler + " - tag: " + tag +
                             " - finished download all popups");
            finished.push_back(tag);
        }
    }
    // Callbacks wait until the loop is over, because they may change the tables while the loop
    // holds a reference into one of them.
    for (const std::string& tag : finished) {
        InvokeGameCallback(tag);
        InvokeGameCallbackByTag(tag);
        _popupsTagRequestDownload.erase(tag);
    }
}

void TagManager::InvokeGameCallback(const std::string& tag) {
    if (_downloadAllTagsCallbacks.empty()) {
        _logger->LogInfo("[PopupTool] TagManager:InvokeGameCallback - No callback to invoke");
        return;
    }
    const auto queue = _popupQueueByTag.find(tag);
    // A download creates the queue on its first success, so a missing queue is taken to mean that
    // none of the tag's popups came.
    if (queue == _popupQueueByTag.end()) {
        const std::string message = "No popups were downloaded";
        _logger->LogInfo("[PopupTool] TagManager:InvokeGameCallback - Callback error message: " + message);
        // Loops over a copy, since a callback that adds to the list could otherwise invalidate the
        // iteration.
        for (const DownloadPopupsWithTagCallbacks& callbacks : std::vector(_downloadAllTagsCallbacks)) {
            if (callbacks.OnError()) callbacks.OnError()({tag, message});
        }
        return;
    }
    // A queue that exists but is empty gets neither callback.
    if (!queue->second.empty()) {
        const int count = GetPendingPopupsByTag(tag);
        _logger->LogInfo(
            "[PopupTool] TagManager:InvokeGameCallback - Success to fetch all popups from tag: {0} queue count:{1}",
            tag, count);
        for (const DownloadPopupsWithTagCallbacks& callbacks : std::vector(_downloadAllTagsCallbacks)) {
            if (callbacks.OnSuccess()) callbacks.OnSuccess()({tag, count});
        }
    }
    if (_popupsTagRequestDownload.empty()) {
        _logger->LogInfo(
            "[PopupTool] TagManager:InvokeGameCallback - Cleaning callbacks because the queue to download is empty");
        _downloadAllTagsCallbacks.clear();
    }
}

// Tells the one listener registered for this tag, where InvokeGameCallback tells those listening
// to every tag. The entry is taken out first, so it is used up even when the queue turns out empty
// and neither callback is called.
void TagManager::InvokeGameCallbackByTag(const std::string& tag) {
    const auto found = _downloadTagCallbacks.find(tag);
    if (found == _downloadTagCallbacks.end()) return;
    const DownloadPopupsWithTagCallbacks callbacks = std::move(found->second);
    _downloadTagCallbacks.erase(found);
    const auto queue = _popupQueueByTag.find(tag);
    if (queue != _popupQueueByTag.end()) {
        if (queue->second.empty()) return;
        _logger->LogInfo("[PopupTool] TagManager:OnResourceDownloaded - tag: " + tag + " - success callback invoking");
        if (callbacks.OnSuccess()) callbacks.OnSuccess()({tag, GetPendingPopupsByTag(tag)});
        return;
    }
    const std::string message = "No popups were downloaded";
    _logger->LogInfo("[PopupTool] TagManager:OnResourceDownloaded - tag: " + tag + " - error to download: " + message);
    if (callbacks.OnError()) callbacks.OnError()({tag, message});
}

}  // namespace karvex::liveops
