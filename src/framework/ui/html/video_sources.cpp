#include <memory>

#include "engine/device/settings.h"
#include "engine/http/http.h"
#include "engine/scene/thread_pool.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "framework/ui/html/css_box_frame.h"

namespace karvex::ui::html {
namespace {

/// A text download over the game's HTTP client. That client starts and ends its transfers on the main thread, so the
/// start is handed there, and the end handed on to a pool thread, where a frame's handlers may wait for its tree.
class HttpTextDownloadClient final : public TextDownloadClient {
public:
    void DownloadTextAsync(const std::string& url) override {
        core::MainThreadDispatcher::Dispatch([client = shared_from_this(), url] {
            static_cast<HttpTextDownloadClient&>(*client)._transfer =
                http::Get(url, [client](const HttpResponse& response) {
                    DownloadTextCompletedEventArgs e;
                    e.cancelled = response.outcome == HttpOutcome::Aborted;
                    if (!response.IsSuccess() && !e.cancelled)
                        e.error = DownloadTextError{response.error, response.status};
                    // The answer's bytes are taken as UTF-8 text as they stand.
                    e.result = response.body;
                    thread_pool::Queue([client, e = std::move(e)] { client->DownloadTextCompleted(*client, e); });
                });
        });
    }

    void Dispose() override {
        core::MainThreadDispatcher::Dispatch(
            [client = shared_from_this()] { static_cast<HttpTextDownloadClient&>(*client)._transfer.reset(); });
    }

private:
    /// Touched on the main thread only.
    std::shared_ptr<HttpTransfer> _transfer;
};

}  // namespace

VideoSources VideoSources::FromSettings() {
    VideoSources sources = Settings::Read<VideoSources>("videos");
    sources.newClient = [] { return std::make_shared<HttpTextDownloadClient>(); };
    return sources;
}

}  // namespace karvex::ui::html
