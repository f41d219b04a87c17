/*
 * Plays a looping video by letting a detached thread decode into a short queue, from which
 * OnUpdate takes frames by the player's own clock. Play registers a new Decoder with the network
 * and starts its thread. With a target size, a frame goes into _frame first, and DrawIntoTarget
 * blits it when a drawn frame starts. The Decoder's mutex guards the queue, the error and the
 * flags, while textures are left to the player. Stop only signals the thread, which may outlive
 * the player.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "base/log.h"
#include "engine/http/network_io.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/scene/time.h"
#include "engine/video/video_clip.h"
#include "engine/widgets/image.h"

namespace karvex {

KARVEX_COMPONENT(VideoPlayer);

/// Decodes frames ahead of the clock, looping, until it is stopped. Served with the network, so that a driver's
/// settling waits until the frames ahead are ready.
class VideoPlayer::Decoder final : public IoSource {
public:
    // Limits the queue only: the thread decodes one more frame and holds it while waiting for
    // room.
    static constexpr std::size_t FramesAhead = 3;

    bool Transfer() override {
        const std::lock_guard lock(_mutex);
        // Reports news once: the flag is cleared as it is read.
        return std::exchange(_stirred, false);
    }
    void Deliver() override {}
    bool AwaitsLoopback() const override {
        const std::lock_guard lock(_mutex);
        return !_stopped && _error.empty() && _frames.size() < FramesAhead;
    }
    /// Its thread always brings the next frame, or an error, however long a loaded machine takes to decode it.
    bool EndsByItself() const override { return true; }

    void Start(std::string bytes) {
        // The thread shares ownership of the Decoder, which therefore lives on until Decode
        // returns, even after the player has let go of it.
        std::thread([self = Self(), bytes = std::move(bytes)]() mutable { self->Decode(std::move(bytes)); }).detach();
    }

    void Stop() {
        {
            // Set under the lock, so that a thread about to sleep on its condition cannot miss the
            // wake.
            const std::lock_guard lock(_mutex);
            _stopped = true;
        }
        _wake.notify_all();
    }

    /// The last frame due by then, if any; the ones before it are dropped.
    std::optional<VideoClip::Frame> TakeDue(double clock, std::string& error) {
        std::optional<VideoClip::Frame> due;
        {
            const std::lock_guard lock(_mutex);
            error = _error;
            // With frames at 0, 0.04 and 0.08 and a clock of 0.05, the first two leave the queue
            // and the one at 0.04 is returned.
            while (!_frames.empty() && _frames.front().time <= clock) {
                due = std::move(_frames.front());
                _frames.pop_front();
            }
        }
        if (due) _wake.notify_all();
        return due;
    }

    // Has to be set before Start, which locks it. Being weak, it does not keep the Decoder alive
    // by itself.
    std::weak_ptr<Decoder> _self;

private:
    std::shared_ptr<Decoder> Self() const { return _self.lock(); }

    void Decode(std::string bytes) {
        try {
            VideoClip clip(std::move(bytes));
            double loops = 0;
            while (true) {
                std::optional<VideoClip::Frame> frame = clip.Next();
                if (!frame) {
                    // Times go on rising over the loops, as the player's clock does: the first
                    // frame of a clip of 2 seconds comes at 0, 2, 4 and so on.
                    loops += clip.Duration();
                    clip.Rewind();
                    continue;
                }
                frame->time += loops;
                // Locked only after decoding, so that TakeDue never waits for a frame to decode.
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [&] { return _stopped || _frames.size() < FramesAhead; });
                if (_stopped) return;
                _frames.push_back(std::move(*frame));
                _stirred = true;
            }
        } catch (const std::exception& failure) {
            Log::Warning("The video cannot be played: {}", failure.what());
            const std::lock_guard lock(_mutex);
            _error = failure.what();
            _stirred = true;
        }
    }

    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<VideoClip::Frame> _frames;
    std::string _error;
    bool _stopped = false;
    bool _stirred = false;
};

void VideoPlayer::Play(std::string bytes) {
    // The old thread is told to stop before its Decoder is replaced. The textures stay, so the
    // last picture remains until a new frame is due.
    Stop();
    _clock = 0;
    _shown = 0;
    _error.clear();
    _decoder = std::make_shared<Decoder>();
    _decoder->_self = _decoder;
    network_io::Add(_decoder);
    _decoder->Start(std::move(bytes));
}

void VideoPlayer::Stop() {
    if (_decoder) _decoder->Stop();
    _decoder.reset();
}

void VideoPlayer::OnUpdate() {
    if (!_decoder) return;
    // Asked before the clock moves, so the first update after Play asks for time 0.
    std::optional<VideoClip::Frame> frame = _decoder->TakeDue(_clock, _error);
    _clock += Time::UnscaledDeltaTime();
    // Stop keeps _error for callers to read. A frame taken in the same update is dropped.
    if (!_error.empty()) return Stop();
    if (!frame) return;
    if (_targetWidth > 0) {
        if (!_frame || _frame->Width() != frame->pixels.width || _frame->Height() != frame->pixels.height) {
            if (_frame) Destroy(*_frame);
            _frame = CreateAsset<Texture>(frame->pixels.width, frame->pixels.height);
        }
        _frame->SetBitmap(frame->pixels);
        if (!_texture) {
            _texture = CreateAsset<RenderTexture>(_targetWidth, _targetHeight, 0);
            if (const Ref<Image> image = GetComponent<Image>()) image->SetTexture(_texture);
            Graphics::FrameStarting().Subscribe(this, &VideoPlayer::DrawIntoTarget);
        }
        _frameChanged = true;
        ++_shown;
        return;
    }
    if (!_texture || _texture->Width() != frame->pixels.width || _texture->Height() != frame->pixels.height) {
        if (_texture) Destroy(*_texture);
        _texture = CreateAsset<Texture>(frame->pixels.width, frame->pixels.height);
        if (const Ref<Image> image = GetComponent<Image>()) image->SetTexture(_texture);
    }
    _texture->SetBitmap(frame->pixels);
    ++_shown;
}

void VideoPlayer::SetTargetSize(int width, int height) {
    // OnUpdate takes a width of 0 as no target size.
    _targetWidth = std::max(width, 0);
    _targetHeight = std::max(height, 0);
}

void VideoPlayer::DrawIntoTarget() {
    // The flag keeps a picture from being blitted again at each drawn frame until the next one
    // arrives.
    if (!_frameChanged || !_frame || !_texture) return;
    _frameChanged = false;
    Graphics::Blit(*_frame, static_cast<RenderTexture&>(*_texture));
}

void VideoPlayer::OnDestroy() {
    Stop();
    // Unsubscribed first, since the handler draws with the textures destroyed below.
    Graphics::FrameStarting().UnsubscribeAll(this);
    if (_frame) Destroy(*_frame);
    _frame = nullptr;
    if (_texture) Destroy(*_texture);
    _texture = nullptr;
}

}  // namespace karvex
