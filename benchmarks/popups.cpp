#include <benchmark/benchmark.h>
#include <fmt/core.h>

#include <cstdint>

#include "engine/render/graphics.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "game/liveops/native_popup_renderer.h"
#include "game/liveops/popup_objects.h"
#include "support/engine/widget_fixture.h"

namespace karvex::liveops {
namespace {

/// The 50 KB page with 200 rules that the parser's own benchmark reads, converted into the popup's objects.
std::string FiftyKilobytePage() {
    std::string page = "<style>";
    for (int rule = 0; rule < 100; ++rule) {
        page += fmt::format(".c{0} {{ margin: {0}px 2%; color: #abc }} .c{0} b {{ font: bold 1.2em sans }}\n", rule);
    }
    page += "</style><body>";
    for (int row = 0; std::ssize(page) < 50'000; ++row) {
        page += fmt::format("<div class='c{}'><p style='top:3%'>An offer <b>for you</b> &amp; yours</p></div>\n",
                            row % 100);
    }
    return page;
}

void ConvertPage(benchmark::State& state) {
    const std::string page = FiftyKilobytePage();
    for (auto _ : state) {
        PopupPageConverter converter(1280, 720, PopupPageConverter::Orientation::Landscape);
        benchmark::DoNotOptimize(converter.ParseHtml(page));
    }
}
BENCHMARK(ConvertPage)->Unit(benchmark::kMillisecond);

std::string Png(int side, int seed) {
    Bitmap bitmap{side, side, {}};
    bitmap.pixels.resize(static_cast<std::size_t>(side) * side);
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i)
        bitmap.pixels[i] = Color32{static_cast<std::uint8_t>(i * 7 + seed), static_cast<std::uint8_t>(i / side),
                                   static_cast<std::uint8_t>(seed * 40), 255};
    return bitmap.EncodePng();
}

/// A GIF of so many frames of 96 by 96 pixels, each one colour, without compression.
std::string Gif(int frames) {
    std::string gif = "GIF89a";
    const auto word = [&gif](int value) {
        gif += static_cast<char>(value & 255);
        gif += static_cast<char>(value >> 8);
    };
    word(96);
    word(96);
    gif += "\xF1";  // a global table of four colours
    gif += std::string("\0\0", 2);
    gif += std::string("\0\0\0\xff\0\0\0\xff\0\0\0\xff", 12);
    for (int frame = 0; frame < frames; ++frame) {
        gif += "\x21\xF9\x04\x04";
        word(5);
        gif += std::string("\0\0", 2);
        gif += "\x2C";
        word(0);
        word(0);
        word(96);
        word(96);
        gif += '\0';
        gif += '\x02';  // codes of 3 bits: clear 4, end 5; a clear before every two pixels keeps them at 3 bits
        std::string codes;
        std::uint32_t bits = 0;
        int count = 0;
        const auto emit = [&](int code) {
            bits |= static_cast<std::uint32_t>(code) << count;
            count += 3;
            while (count >= 8) {
                codes += static_cast<char>(bits & 255);
                bits >>= 8;
                count -= 8;
            }
        };
        for (int pixel = 0; pixel < 96 * 96; ++pixel) {
            if (pixel % 2 == 0) emit(4);
            emit(1 + frame % 3);
        }
        emit(5);
        if (count > 0) codes += static_cast<char>(bits & 255);
        for (std::size_t at = 0; at < codes.size(); at += 255) {
            const std::string block = codes.substr(at, 255);
            gif += static_cast<char>(block.size());
            gif += block;
        }
        gif += '\0';
    }
    return gif + ";";
}

/// Decodes the pictures of the popup's objects, as the view's loading thread does.
void DecodePictures(PopupConfig& config) {
    for (ObjectConfig& object : config.Objects) {
        for (auto& component : object.Components) {
            auto* picture = dynamic_cast<ImageConfig*>(component.get());
            if (picture == nullptr || !picture->Data) continue;
            if (auto* gif = dynamic_cast<GifConfig*>(picture)) {
                gif->Frames = std::make_shared<const AnimatedBitmap>(AnimatedBitmap::DecodeGif(*gif->Data));
            } else {
                picture->Picture = std::make_shared<const Bitmap>(Bitmap::Decode(*picture->Data));
            }
        }
    }
}

/// A popup of 100 objects with five 512 by 512 pictures and a 30-frame GIF, built on the main thread as a show does:
/// with its pictures decoded beforehand, as the view does on its loading thread, or decoded while it is built.
class PopupShow : public TestEngine {
public:
    explicit PopupShow(bool decoded) {
        Graphics::OpenOffscreen();
        PopupConfig& config = _config;
        for (int index = 0; index < 100; ++index) {
            ObjectConfig object;
            object.Position = {fmt::format("{}%", index % 10 * 10), fmt::format("{}%", index / 10 * 10)};
            object.Size.Width = "10%";
            object.Size.Height = "10%";
            std::shared_ptr<ComponentConfig> component;
            if (index < 5) {
                auto picture = std::make_shared<ImageConfig>();
                picture->Type = "image";
                picture->Location = fmt::format("picture{}.png", index);
                picture->Data = Png(512, index);
                component = std::move(picture);
            } else if (index == 5) {
                auto gif = std::make_shared<GifConfig>();
                gif->Type = "image";
                gif->Location = "spin.gif";
                gif->Data = Gif(30);
                component = std::move(gif);
            } else {
                auto label = std::make_shared<LabelConfig>();
                label->Type = "label";
                label->Text = fmt::format("Line {}", index);
                label->Font = {.Family = "roboto", .Size = 14, .Color = "#ffffff"};
                label->HorizontalAlignment = "left";
                label->VerticalAlignment = "top";
                component = std::move(label);
            }
            object.Components.push_back(std::move(component));
            config.Objects.push_back(std::move(object));
        }
        if (decoded) DecodePictures(config);
    }

    PopupConfig& Config() { return _config; }

    void Measure(benchmark::State& state) {
        NativePopupRenderer renderer({{"roboto", "Roboto"}}, 900);
        for (auto _ : state) {
            NativePopupRenderer::Textures textures;
            SceneObject& root = renderer.RenderPopup(_config, textures, {});
            Step();
            state.PauseTiming();
            Destroy(root);
            for (auto& [location, texture] : textures) Destroy(*texture);
            Step();
            state.ResumeTiming();
        }
    }

private:
    PopupConfig _config;
};

/// What a show costs the main thread.
void ShowNativePopup(benchmark::State& state) {
    PopupShow show(true);
    show.Measure(state);
}
BENCHMARK(ShowNativePopup)->Unit(benchmark::kMillisecond);

/// The same with the pictures decoded on the main thread, as a show did before decoding moved off it.
void ShowNativePopupDecodingOnTheMainThread(benchmark::State& state) {
    PopupShow show(false);
    show.Measure(state);
}
BENCHMARK(ShowNativePopupDecodingOnTheMainThread)->Unit(benchmark::kMillisecond);

/// What the loading thread spends decoding the five pictures and the GIF.
void DecodePopupPictures(benchmark::State& state) {
    PopupShow show(false);
    for (auto _ : state) {
        PopupConfig config = show.Config();
        for (ObjectConfig& object : config.Objects) {
            for (auto& component : object.Components) {
                if (const auto* gif = dynamic_cast<const GifConfig*>(component.get())) {
                    component = std::make_shared<GifConfig>(*gif);
                } else if (const auto* picture = dynamic_cast<const ImageConfig*>(component.get())) {
                    component = std::make_shared<ImageConfig>(*picture);
                }
            }
        }
        DecodePictures(config);
        benchmark::DoNotOptimize(config);
    }
}
BENCHMARK(DecodePopupPictures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace karvex::liveops
