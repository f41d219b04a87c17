#pragma once

#include <functional>
#include <future>
#include <optional>
#include <string>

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

struct VideoAnswer {
    enum class Outcome { Received, Failed, Cancelled };

    Outcome outcome = Outcome::Cancelled;
    int status = 0;
    std::string text;
};

/// Where frames get their videos' metadata. The sites are the settings topic "videos".
struct VideoSources {
    VideoSite youtube;
    VideoSite vimeo;
    /// Starts a download without waiting for it. The answer may come from any thread, and after the page is gone.
    std::function<std::future<VideoAnswer>(const std::string& url)> fetch;

    /// The settings topic "videos", fetched over the game's HTTP client. Call it on the main thread; the fetch may be
    /// called from any thread, and starts its download on the main thread.
    static VideoSources FromSettings();

    void Describe(Fields& fields);
};

/// An "iframe" element. One that shows a video fetches its title, thumbnail and link; any other gets an error border.
class CssBoxFrame : public CssBox {
public:
    CssBoxFrame(CssBox& parent, HtmlTag tag, const VideoSources& sources);

    /// Takes the answer in, if it has come. Only this changes the frame, so the download never races with a reader.
    /// A tree dropped before its answers come drops them with it: the popup's converter makes nothing of a frame and
    /// keeps no tree, and a frame of a tree has no container to tell, so the request is made and its answer unread.
    void Update();

    bool IsVideo() const { return _site != Site::None; }
    bool ImageLoadingComplete() const { return _imageLoadingComplete; }
    const std::optional<std::string>& VideoTitle() const { return _videoTitle; }
    const std::optional<std::string>& VideoImageUrl() const { return _videoImageUrl; }
    std::string_view HrefLink() const override { return _videoLinkUrl ? *_videoLinkUrl : Src(); }

private:
    enum class Site { None, YouTube, Vimeo };

    void LoadYoutubeDataAsync(const Url& uri, const VideoSources& sources);
    void LoadVimeoDataAsync(const Url& uri, const VideoSources& sources);
    /// Asks the service for the video named by the address's second path segment.
    void LoadDataAsync(const Url& uri, const VideoSite& site, std::string_view request, std::string_view failure,
                       const VideoSources& sources);
    void OnDownloadYoutubeApiCompleted(const VideoAnswer& answer);
    void OnDownloadVimeoApiCompleted(const VideoAnswer& answer);
    void ReadYoutubeData(std::string_view text);
    void ReadVimeoData(std::string_view text);
    void HandleDataLoadFailure(const VideoAnswer& answer, std::string_view source);
    void HandlePostApiCall();
    void SetDefaultSize(std::string_view width, std::string_view height);
    void GiveUpOnImage();
    void SetErrorBorder();
    bool IsLayoutRequired() const;
    void ReportError(const std::string& message) const;
    void RequestRefresh(bool layout) const;

    // No image handler is kept: nothing in the game loads a frame's picture, and the destructor ends the rest.
    /// Whether the frame is a video, kept as the site it is on, which picks the reader of its answer. Its placeholder
    /// word is the first of its words (see `AddImageWord`).
    Site _site = Site::None;
    std::future<VideoAnswer> _answer;
    std::optional<std::string> _videoTitle;
    std::optional<std::string> _videoImageUrl;
    std::optional<std::string> _videoLinkUrl;
    bool _imageLoadingComplete = false;
};

}  // namespace karvex::ui::html
