#include "framework/ui/html/css_box_frame.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/errors.h"
#include "base/fields.h"
#include "base/strings.h"
#include "engine/http/url.h"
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

CssBoxFrame::CssBoxFrame(CssBox& parent, HtmlTag tag, const VideoSources& sources) : CssBox(parent, std::move(tag)) {
    // The frame's picture is its only word, the wordless placeholder in the box's own list.
    AddImageWord();
    if (const auto uri = Url::Parse(std::string(Src()))) {
        if (IsOn(*uri, sources.youtube)) {
            _site = Site::YouTube;
            LoadYoutubeDataAsync(*uri, sources);
        } else if (IsOn(*uri, sources.vimeo)) {
            _site = Site::Vimeo;
            LoadVimeoDataAsync(*uri, sources);
        }
    }
    if (!IsVideo()) SetErrorBorder();
}

void CssBoxFrame::LoadYoutubeDataAsync(const Url& uri, const VideoSources& sources) {
    LoadDataAsync(uri, sources.youtube, "/feeds/api/videos/{0}?v=2&alt=json",
                  "Failed to get youtube video data: ", sources);
}

void CssBoxFrame::LoadVimeoDataAsync(const Url& uri, const VideoSources& sources) {
    LoadDataAsync(uri, sources.vimeo, "/api/v2/video/{0}.json", "Failed to get vimeo video data: ", sources);
}

void CssBoxFrame::LoadDataAsync(const Url& uri, const VideoSite& site, std::string_view request,
                                std::string_view failure, const VideoSources& sources) {
    // Starting the download never waits for it, so the request is made here, during the parse, with no worker
    // thread of its own.
    try {
        const std::string_view id = VideoId(uri.path);
        if (id.empty()) throw FormatError("The address names no video");
        if (!sources.fetch) throw InvalidOperationError("Nothing fetches the videos' data");
        _answer = sources.fetch(site.service + ReplaceAll(request, "{0}", id));
    } catch (const std::exception&) {
        if (_site == Site::Vimeo) GiveUpOnImage();
        ReportError(std::string(failure) + std::string(Src()));
        RequestRefresh(false);
    }
}

void CssBoxFrame::Update() {
    if (!_answer.valid() || _answer.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    VideoAnswer answer;
    try {
        answer = _answer.get();
    } catch (const std::future_error&) {
        // The download was dropped, which is as good as cancelled.
    }
    _site == Site::YouTube ? OnDownloadYoutubeApiCompleted(answer) : OnDownloadVimeoApiCompleted(answer);
}

void CssBoxFrame::OnDownloadYoutubeApiCompleted(const VideoAnswer& answer) {
    if (answer.outcome == VideoAnswer::Outcome::Failed) {
        HandleDataLoadFailure(answer, "YouTube");
    } else if (answer.outcome == VideoAnswer::Outcome::Received) {
        try {
            ReadYoutubeData(answer.text);
        } catch (const FormatError&) {
            ReportError("Failed to parse YouTube video response");
        }
    }
    HandlePostApiCall();
}

void CssBoxFrame::OnDownloadVimeoApiCompleted(const VideoAnswer& answer) {
    if (answer.outcome == VideoAnswer::Outcome::Failed) {
        HandleDataLoadFailure(answer, "Vimeo");
    } else if (answer.outcome == VideoAnswer::Outcome::Received) {
        try {
            ReadVimeoData(answer.text);
        } catch (const FormatError&) {
            ReportError("Failed to parse Vimeo video response");
        }
    }
    HandlePostApiCall();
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

void CssBoxFrame::HandleDataLoadFailure(const VideoAnswer& answer, std::string_view source) {
    if (answer.status == 404) {
        _videoTitle = "The video is not found, possibly removed by the user.";
    } else {
        ReportError(fmt::format("Failed to load {} video data", source));
    }
}

void CssBoxFrame::HandlePostApiCall() {
    if (!_videoImageUrl) GiveUpOnImage();
    RequestRefresh(IsLayoutRequired());
}

void CssBoxFrame::SetDefaultSize(std::string_view width, std::string_view height) {
    if (Width().empty()) Set(CssProperty::Width, width);
    if (Height().empty()) Set(CssProperty::Height, height);
}

void CssBoxFrame::GiveUpOnImage() {
    _imageLoadingComplete = true;
    SetErrorBorder();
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
