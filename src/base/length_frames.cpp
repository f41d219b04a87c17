#include "base/length_frames.h"

#include "base/errors.h"

namespace karvex {
namespace {

constexpr std::size_t PrefixBytes = 4;

}  // namespace

void FrameReader::Append(std::string_view bytes) {
    _buffer.erase(0, _consumed);
    _consumed = 0;
    _buffer += bytes;
}

std::optional<std::string> FrameReader::Next() {
    const std::optional<std::string_view> message = NextView();
    return message ? std::optional<std::string>(*message) : std::nullopt;
}

std::optional<std::string_view> FrameReader::NextView() {
    const std::string_view unread = std::string_view(_buffer).substr(_consumed);
    if (unread.size() < PrefixBytes) return std::nullopt;

    std::size_t length = 0;
    for (const char byte : unread.substr(0, PrefixBytes)) length = length << 8 | static_cast<unsigned char>(byte);
    if (length == 0 || length > MaxMessageBytes) throw FormatError("frame length out of range");
    if (unread.size() < PrefixBytes + length) return std::nullopt;

    _consumed += PrefixBytes + length;
    return unread.substr(PrefixBytes, length);
}

std::string MakeFrame(std::string_view message) {
    std::string frame;
    frame.reserve(PrefixBytes + message.size());
    for (const int shift : {24, 16, 8, 0}) frame += static_cast<char>(message.size() >> shift);
    return frame.append(message);
}

std::size_t BeginFrame(std::string& frames) {
    const std::size_t frame = frames.size();
    frames.append(PrefixBytes, '\0');
    return frame;
}

void EndFrame(std::string& frames, std::size_t frame) {
    const std::size_t length = frames.size() - frame - PrefixBytes;
    for (std::size_t index = 0; index < PrefixBytes; ++index)
        frames[frame + index] = static_cast<char>(length >> (8 * (PrefixBytes - 1 - index)));
}

}  // namespace karvex
