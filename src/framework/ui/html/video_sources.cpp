#include <memory>

#include "engine/device/settings.h"
#include "engine/http/http.h"
#include "framework/core/dispatch/main_thread_dispatcher.h"
#include "framework/ui/html/css_box_frame.h"

namespace karvex::ui::html {

VideoSources VideoSources::FromSettings() {
    VideoSources sources = Settings::Read<VideoSources>("videos");
    sources.fetch = [](const std::string& url) {
        // A dispatcher or a client that goes away first breaks the promise, which the frame takes as a cancel.
        auto answer = std::make_shared<std::promise<VideoAnswer>>();
        std::future<VideoAnswer> future = answer->get_future();
        core::MainThreadDispatcher::Dispatch([url, answer] {
            http::Get(url, [answer](const HttpResponse& response) {
                using enum VideoAnswer::Outcome;
                const VideoAnswer::Outcome outcome = response.IsSuccess()                       ? Received
                                                     : response.outcome == HttpOutcome::Aborted ? Cancelled
                                                                                                : Failed;
                answer->set_value({outcome, response.status, response.body});
            });
        });
        return future;
    };
    return sources;
}

}  // namespace karvex::ui::html
