#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/signal.h"
#include "framework/ui/html/css_box.h"

namespace karvex {
class Fields;
struct Url;
}  // namespace karvex

namespace karvex::ui::html {

/// A video site: the domain that its embedded players are on, and the address of its metadata service.
struct VideoSite {
    std::string domain;
    std::string service;

    void Describe(Fields& fields);
};

/// Why a text download failed: the client's message, and the server's status when it answered (else 0).
struct DownloadTextError {
    std::string message;
    int status = 0;
};

/// How a text download ended.
struct DownloadTextCompletedEventArgs {
    bool cancelled = false;
    /// None when the text came.
    std::optional<DownloadTextError> error;
    std::string result;
};

/// Downloads an address as text (UTF-8) and tells its handlers once, with itself as the sender, on a pool thread.
class TextDownloadClient : public std::enable_shared_from_this<TextDownloadClient> {
public:
    virtual ~TextDownloadClient() = default;

    Signal<TextDownloadClient&, const DownloadTextCompletedEventArgs&> DownloadTextCompleted;

    /// Starts the download and returns; any thread may call it. The client keeps itself until it is over.
    virtual void DownloadTextAsync(const std::string& url) = 0;
    /// Lets go of the download.
    virtual void Dispose() {}
};

/// Where frames get their videos' metadata. The sites are the settings topic "videos".
struct VideoSources {
    VideoSite youtube;
    VideoSite vimeo;
    using NewClient = std::function<std::shared_ptr<TextDownloadClient>()>;

    /// Makes the client that downloads a site's answer.
    NewClient newClient;

    /// The settings topic "videos", with clients over the game's HTTP client. Call it on the main thread.
    static VideoSources FromSettings();

    void Describe(Fields& fields);
};

/// An "iframe" element. One that shows a video fetches its title, thumbnail and link in the background; any other gets
/// an error border. The frame stays alive while its request is out, after its tree has gone if need be.
class CssBoxFrame : public CssBox, public std::enable_shared_from_this<CssBoxFrame> {
public:
    CssBoxFrame(CssBox& parent, HtmlTag tag);

    /// Made through `CssBox::CreateBox`. Reading the address and starting the site's request are done here rather
    /// than in the constructor, as the request holds the frame shared, which an object cannot do from its own
    /// constructor.
    static CssBoxFrame& Create(CssBox& parent, HtmlTag tag, const VideoSources& sources);

    /// The video page's address once known, else `src`.
    std::string_view HrefLink() const override;
    /// Releases its own image-load handle, then disposes as a box.
    void Dispose() override;

    // What the site's answer filled in, read under the tree's lock like the rest of the tree.
    bool IsVideo() const { return _isVideo; }
    const std::optional<std::string>& VideoTitle() const { return _videoTitle; }
    const std::optional<std::string>& VideoImageUrl() const { return _videoImageUrl; }
    bool ImageLoadingComplete() const { return _imageLoadingComplete; }

private:
    void LoadYoutubeDataAsync(const Url& uri, const VideoSources& sources);
    void LoadVimeoDataAsync(const Url& uri, const VideoSources& sources);
    void OnDownloadYoutubeApiCompleted(TextDownloadClient& sender, const DownloadTextCompletedEventArgs& e);
    void OnDownloadVimeoApiCompleted(TextDownloadClient& sender, const DownloadTextCompletedEventArgs& e);
    void HandleDataLoadFailure(const DownloadTextError& ex, std::string_view source);
    using CompletionHandler = void (CssBoxFrame::*)(TextDownloadClient&, const DownloadTextCompletedEventArgs&);
    /// The work item of both sites: the request's address from the video's id, a client with the site's handler, the
    /// start; `failed` reports a failure on the way.
    static void StartDownload(std::shared_ptr<CssBoxFrame> frame, const Url& uri, const std::string& service,
                              std::string_view request, const VideoSources::NewClient& newClient,
                              CompletionHandler completed, void (*failed)(CssBoxFrame&));
    void HandlePostApiCall(TextDownloadClient& sender);
    void SetErrorBorder();
    bool IsLayoutRequired() const;

    void ReadYoutubeData(std::string_view text);
    void ReadVimeoData(std::string_view text);
    void SetDefaultSize(std::string_view width, std::string_view height);
    void ReportError(const std::string& message) const;
    void RequestRefresh(bool layout) const;

    /// The frame's own, held as its only word.
    CssRectImage* _imageWord;
    bool _isVideo = false;
    std::optional<std::string> _videoTitle;
    std::optional<std::string> _videoImageUrl;
    std::optional<std::string> _videoLinkUrl;
    std::unique_ptr<ImageLoadHandler> _imageLoadHandler;
    bool _imageLoadingComplete = false;
    /// The tree's lock, kept for when the tree has gone: the answer comes on a pool thread while the loading thread
    /// may still be styling or reading the tree, so the frame writes only while it holds the lock that they hold.
    std::shared_ptr<std::recursive_mutex> _treeLock;
};

}  // namespace karvex::ui::html
