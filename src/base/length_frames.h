#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace karvex {

/// Cuts a byte stream into messages, each of which comes after its length (4 bytes, big-endian).
class FrameReader {
public:
    static constexpr std::size_t MaxMessageBytes = std::size_t{4} << 20;

    void Append(std::string_view bytes);
    /// The next whole message, if it has arrived. Throws FormatError for a length of 0 or above the limit.
    std::optional<std::string> Next();
    /// The same, in place: the view lasts until the next `Append`.
    std::optional<std::string_view> NextView();

private:
    std::string _buffer;
    std::size_t _consumed = 0;
};

/// The message with its length in front.
std::string MakeFrame(std::string_view message);
/// Appends the room for a length, which `EndFrame` fills once the message after it is written; answers where it is.
std::size_t BeginFrame(std::string& frames);
void EndFrame(std::string& frames, std::size_t frame);

}  // namespace karvex
