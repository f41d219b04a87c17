#pragma once

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>
#include <utility>

namespace karvex {

/// Runs work on a thread of its own and hands what it made to the main thread at the start of a later frame. A driver
/// that steps time waits for it between frames as it waits for loopback answers, so that stepped frames see it end
/// on time however slow the machine is.
namespace background_work {

class Job;

/// Marks work on another thread that a driver stepping time waits for before its next frame. Make it on the main
/// thread, hand it to the work, and `End` it there once what the work made is where the main thread looks for it; a
/// mark dropped without its end ends then.
class Awaited {
public:
    Awaited();
    Awaited(Awaited&&) noexcept;
    Awaited& operator=(Awaited&&) noexcept;
    ~Awaited();

    /// Safe to call from the working thread, and more than once.
    void End();

private:
    std::shared_ptr<Job> _job;
};

/// `work` runs on the new thread and answers what finishes it on the main thread; an exception it throws is logged
/// and nothing more happens. Call it on the main thread.
void Run(std::function<std::function<void()>()> work);

/// `work` runs on the new thread, and its result (or what it threw) is in the future before the driver's next frame.
/// Nobody joins the thread, so `work` should own what it reads. Call it on the main thread.
template <typename Work>
auto Start(Work work) -> std::future<std::invoke_result_t<Work&>> {
    using Result = std::invoke_result_t<Work&>;
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> result = promise->get_future();
    Run([work = std::move(work), promise]() mutable -> std::function<void()> {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
                promise->set_value();
            } else {
                promise->set_value(work());
            }
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
        return {};
    });
    return result;
}

}  // namespace background_work
}  // namespace karvex
