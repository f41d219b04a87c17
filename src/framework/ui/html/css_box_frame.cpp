#include "framework/ui/html/css_box_frame.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/errors.h"
#include "base/fields.h"
#include "base/strings.h"
#include "engine/http/url.h"
#include "engine/scene/thread_pool.h"
#include "framework/ui/html/common_utils.h"
#include "framework/ui/html/css_value_parser.h"
#include "framework/ui/html/html_container.h"

namespace karvex::ui::html {
namespace {

constexpr size_t NotFound = std::string_view::npos;

/// A size class of thumbnail: its mark in the answer, and the frame's default size.
struct Thumbnail {
    std::string_view marker;
    std::string_view width;
    std::string_view height;
};

/// The first class whose mark occurs at or after `from`, or the last one; and where its mark is.
std::pair<Thumbnail, size_t> FindThumbnail(std::string_view text, size_t from,
                                           std::initializer_list<Thumbnail> classes) {
    for (const Thumbnail& thumbnail : classes) {
        if (const size_t found = text.find(thumbnail.marker, from); found != NotFound) return {thumbnail, found};
    }
    return {*std::rbegin(classes), NotFound};
}

size_t After(std::string_view text, std::string_view marker, size_t from = 0) {
    const size_t found = text.find(marker, from);
    return found == NotFound ? NotFound : found + marker.size();
}

std::optional<std::string> ReadQuotedText(std::string_view text, size_t from) {
    const size_t start = After(text, "\"", from);
    if (start == NotFound) return std::nullopt;
    size_t end = text.find('"', start);
    while (end != NotFound && text[end - 1] == '\\') end = text.find('"', end + 1);
    if (end == NotFound) throw FormatError("The text does not end");
    return ReplaceAll(text.substr(start, end - start), "\\\"", "\"");
}

std::optional<std::string> ReadAddress(std::string_view text, size_t start) {
    if (start == NotFound) return std::nullopt;
    const size_t end = text.find('"', start);
    if (end == NotFound) throw FormatError("The address does not end");
    return ReplaceAll(text.substr(start, end - start), "\\", "");
}

/// The second name of "/embed/id/more", with its slash if it has one; empty for none.
std::string_view VideoId(std::string_view path) {
    const size_t start = After(path, "/", 1);
    return start == NotFound ? "" : path.substr(start, After(path, "/", start) - start);
}

/// A site without a domain in the settings takes no frame: an empty domain would be found in every host.
bool IsOn(const Url& url, const VideoSite& site) {
    return !site.domain.empty() && CommonUtils::FindIgnoringCase(url.host, site.domain) != NotFound;
}

}  // namespace

void VideoSite::Describe(Fields& fields) {
    fields("domain", domain);
    fields("service", service);
}

void VideoSources::Describe(Fields& fields) {
    fields("youtube", youtube);
    fields("vimeo", vimeo);
}

CssBoxFrame::CssBoxFrame(CssBox& parent, HtmlTag tag)
    : CssBox(parent, std::move(tag)), _imageWord(&AddImageWord()), _treeLock(parent.TreeLock()) {}

CssBoxFrame& CssBoxFrame::Create(CssBox& parent, HtmlTag tag, const VideoSources& sources) {
    CssBoxFrame& frame = Append<CssBoxFrame>(parent, std::move(tag));
    if (const auto uri = Url::Parse(std::string(frame.Src()))) {
        if (IsOn(*uri, sources.youtube)) {
            frame._isVideo = true;
            frame.LoadYoutubeDataAsync(*uri, sources);
        } else if (IsOn(*uri, sources.vimeo)) {
            frame._isVideo = true;
            frame.LoadVimeoDataAsync(*uri, sources);
        }
    }
    if (!frame._isVideo) frame.SetErrorBorder();
    return frame;
}

std::string_view CssBoxFrame::HrefLink() const {
    const std::lock_guard lock(*_treeLock);
    return _videoLinkUrl ? std::string_view(*_videoLinkUrl) : Src();
}

void CssBoxFrame::Dispose() {
    if (_imageLoadHandler) _imageLoadHandler->Dispose();
    CssBox::Dispose();
}

void CssBoxFrame::LoadYoutubeDataAsync(const Url& uri, const VideoSources& sources) {
    thread_pool::Queue(
        [frame = shared_from_this(), uri, service = sources.youtube.service, newClient = sources.newClient]() mutable {
            const auto failed = [](CssBoxFrame& failing) {
                const std::lock_guard lock(*failing._treeLock);
                failing.ReportError("Failed to get youtube video data: " + std::string(failing.Src()));
                failing.RequestRefresh(false);
            };
            StartDownload(std::move(frame), uri, service, "/feeds/api/videos/{0}?v=2&alt=json", newClient,
                          &CssBoxFrame::OnDownloadYoutubeApiCompleted, failed);
        });
}

void CssBoxFrame::LoadVimeoDataAsync(const Url& uri, const VideoSources& sources) {
    thread_pool::Queue(
        [frame = shared_from_this(), uri, service = sources.vimeo.service, newClient = sources.newClient]() mutable {
            const auto failed = [](CssBoxFrame& failing) {
                const std::lock_guard lock(*failing._treeLock);
                failing._imageLoadingComplete = true;
                failing.SetErrorBorder();
                failing.ReportError("Failed to get vimeo video data: " + std::string(failing.Src()));
                failing.RequestRefresh(false);
            };
            StartDownload(std::move(frame), uri, service, "/api/v2/video/{0}.json", newClient,
                          &CssBoxFrame::OnDownloadVimeoApiCompleted, failed);
        });
}

void CssBoxFrame::StartDownload(std::shared_ptr<CssBoxFrame> frame, const Url& uri, const std::string& service,
                                std::string_view request, const VideoSources::NewClient& newClient,
                                CompletionHandler completed, void (*failed)(CssBoxFrame&)) {
    std::shared_ptr<TextDownloadClient> client;
    std::string url;
    try {
        const std::string_view id = VideoId(uri.path);
        if (id.empty()) throw FormatError("The address names no video");
        if (!newClient) throw InvalidOperationError("Nothing downloads the video's data");
        url = service + ReplaceAll(request, "{0}", id);
        client = newClient();
        client->DownloadTextCompleted.Subscribe(
            [frame, completed](TextDownloadClient& sender, const DownloadTextCompletedEventArgs& e) {
                ((*frame).*completed)(sender, e);
            });
    } catch (const std::exception&) {
        return failed(*frame);
    }
    // From here on the request alone holds the frame; the client's handler keeps it while this work still runs.
    const std::weak_ptr<CssBoxFrame> started = frame;
    frame.reset();
    try {
        client->DownloadTextAsync(url);
    } catch (const std::exception&) {
        if (const auto failing = started.lock()) failed(*failing);
    }
}

void CssBoxFrame::OnDownloadYoutubeApiCompleted(TextDownloadClient& sender, const DownloadTextCompletedEventArgs& e) {
    const std::lock_guard lock(*_treeLock);
    if (!e.cancelled) {
        if (e.error) {
            HandleDataLoadFailure(*e.error, "YouTube");
        } else {
            try {
                ReadYoutubeData(e.result);
            } catch (const std::exception&) {
                ReportError("Failed to parse YouTube video response");
            }
        }
    }
    HandlePostApiCall(sender);
}

void CssBoxFrame::OnDownloadVimeoApiCompleted(TextDownloadClient& sender, const DownloadTextCompletedEventArgs& e) {
    const std::lock_guard lock(*_treeLock);
    if (!e.cancelled) {
        if (e.error) {
            HandleDataLoadFailure(*e.error, "Vimeo");
        } else {
            try {
                ReadVimeoData(e.result);
            } catch (const std::exception&) {
                ReportError("Failed to parse Vimeo video response");
            }
        }
    }
    HandlePostApiCall(sender);
}

void CssBoxFrame::ReadYoutubeData(std::string_view text) {
    _videoTitle = ReadQuotedText(text, After(text, "\"$t\"", text.find("\"media$title\"")));
    if (const size_t list = text.find("\"media$thumbnail\""); list != NotFound) {
        const auto [thumbnail, marker] = FindThumbnail(text, list,
                                                       {{"sddefault", "640px", "480px"},
                                                        {"hqdefault", "480px", "360px"},
                                                        {"mqdefault", "320px", "180px"},
                                                        {"default", "120px", "90px"}});
        SetDefaultSize(thumbnail.width, thumbnail.height);
        if (marker == NotFound) throw FormatError("No thumbnail is named");
        _videoImageUrl = ReadAddress(text, text.rfind("http:", marker));
    }
    _videoLinkUrl = ReadAddress(text, text.find("http:", text.find("\"link\"")));
}

void CssBoxFrame::ReadVimeoData(std::string_view text) {
    _videoTitle = ReadQuotedText(text, After(text, "\"title\""));
    const auto [thumbnail, marker] = FindThumbnail(
        text, 0,
        {{"\"thumbnail_large\"", "640", "360"}, {"thumbnail_medium", "200", "150"}, {"thumbnail_small", "100", "75"}});
    SetDefaultSize(thumbnail.width, thumbnail.height);
    _videoImageUrl = ReadAddress(text, text.find("http:", marker));
    _videoLinkUrl = ReadAddress(text, text.find("http:", text.find("\"url\"")));
}

void CssBoxFrame::HandleDataLoadFailure(const DownloadTextError& ex, std::string_view source) {
    if (ex.status == 404) {
        _videoTitle = "The video is not found, possibly removed by the user.";
    } else {
        ReportError(fmt::format("Failed to load {} video data", source));
    }
}

void CssBoxFrame::HandlePostApiCall(TextDownloadClient& sender) {
    try {
        if (!_videoImageUrl) {
            _imageLoadingComplete = true;
            SetErrorBorder();
        }
        // The frame's two handlers are the only ones on its own client.
        sender.DownloadTextCompleted.Clear();
        sender.Dispose();
        RequestRefresh(IsLayoutRequired());
    } catch (...) {
        // Nothing of the exchange reaches the page.
    }
}

void CssBoxFrame::SetDefaultSize(std::string_view width, std::string_view height) {
    if (Width().empty()) Set(CssProperty::Width, width);
    if (Height().empty()) Set(CssProperty::Height, height);
}

void CssBoxFrame::SetErrorBorder() {
    SetAllBorders("solid", "2px", "#A0A0A0");
    Set(CssProperty::BorderBottomColor, "#E3E3E3");
    Set(CssProperty::BorderRightColor, "#E3E3E3");
}

bool CssBoxFrame::IsLayoutRequired() const {
    const auto isInPixels = [](const CssLength& length) {
        return length.Unit() == CssUnit::Pixels && length.Number() > 0;
    };
    return !isInPixels(CssLength(Width())) || !isInPixels(CssLength(Height()));
}

void CssBoxFrame::ReportError(const std::string& message) const {
    if (const HtmlContainerInt* container = HtmlContainer())
        container->ReportError(HtmlRenderErrorType::Iframe, message);
}

void CssBoxFrame::RequestRefresh(bool layout) const {
    if (const HtmlContainerInt* container = HtmlContainer()) container->RequestRefresh(layout);
}

}  // namespace karvex::ui::html
