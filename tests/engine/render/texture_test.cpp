#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <string>

#include "base/errors.h"

namespace karvex {
namespace {

/// A GIF of a logical screen of the given size whose every frame is one red pixel at its top left,
/// shown for `delayHundredths` hundredths of a second.
std::string OnePixelFrames(int width, int height, int frames, int delayHundredths = 5) {
    std::string gif = "GIF89a";
    const auto word = [&](int value) {
        gif += static_cast<char>(value & 0xFF);
        gif += static_cast<char>(value >> 8 & 0xFF);
    };
    word(width);
    word(height);
    gif += std::string("\0\0\0", 3);
    for (int frame = 0; frame < frames; ++frame) {
        gif += std::string("\x21\xF9\x04\x00", 4);
        word(delayHundredths);
        gif += std::string("\x00\x00", 2);
        gif += '\x2C';
        word(0);
        word(0);
        word(1);
        word(1);
        gif += '\x80';
        gif += std::string("\xFF\x00\x00\x00\x00\x00", 6);
        gif += std::string("\x02\x02\x44\x01\x00", 5);
    }
    gif += '\x3B';
    return gif;
}

TEST(GifDecoding, ReadsEveryFrameOfTheScreenWithItsDelay) {
    const AnimatedBitmap animation = AnimatedBitmap::DecodeGif(OnePixelFrames(3, 2, 3, 7));
    ASSERT_EQ(animation.frames.size(), 3u);
    ASSERT_EQ(animation.delays.size(), 3u);
    for (std::size_t frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(animation.frames[frame].width, 3);
        EXPECT_EQ(animation.frames[frame].height, 2);
        EXPECT_FLOAT_EQ(animation.delays[frame], 0.07f);
        // Row 0 is the bottom: the pixel at the GIF's top left is at (0, 1).
        EXPECT_EQ(animation.frames[frame].At(0, 1).r, 255);
    }
}

TEST(GifDecoding, RefusesAPicturePastTheLimitsAsDamagedBeforeDecodingIt) {
    struct Case {
        const char* what;
        int width, height, frames;
    };
    // 8192 × 8192 × 4 × 8 is 2^31: the decoder's int sizes overflow. Four frames would already take over a gigabyte.
    for (const Case& hostile :
         {Case{"sizes that overflow", 8192, 8192, 8}, Case{"a gigabyte of frames", 8192, 8192, 4},
          Case{"many frames of a large screen", 2048, 2048, 9}, Case{"a side past the largest", 8193, 1, 1},
          Case{"an empty screen", 0, 4, 1}, Case{"no frame", 4, 4, 0}}) {
        const std::string gif = OnePixelFrames(hostile.width, hostile.height, hostile.frames);
        EXPECT_THROW(AnimatedBitmap::DecodeGif(gif), FormatError) << hostile.what << ", " << gif.size() << " bytes";
    }
    EXPECT_EQ(AnimatedBitmap::DecodeGif(OnePixelFrames(2048, 2048, 2)).frames.size(), 2u);
}

TEST(GifDecoding, RefusesBytesThatAreNoGifOrBreakOff) {
    const std::string gif = OnePixelFrames(2, 2, 2);
    for (const std::string& bytes :
         {std::string("GIF8"), std::string("PNG\x89"), gif.substr(0, 9), gif.substr(0, 13)}) {
        EXPECT_THROW(AnimatedBitmap::DecodeGif(bytes), FormatError) << bytes.size() << " bytes";
    }
}

}  // namespace
}  // namespace karvex
