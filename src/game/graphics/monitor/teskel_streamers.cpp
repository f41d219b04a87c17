#include "game/graphics/monitor/teskel_streamers.h"

#include <algorithm>
#include <bit>

#include "base/errors.h"
#include "base/format.h"
#include "base/log.h"
#include "engine/content/resources.h"
#include "engine/device/data_folder.h"
#include "engine/device/screen.h"
#include "engine/render/texture.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::graphics {

namespace {

/// Places a widget as an on-screen rectangle in pixels, measured from the screen's top left corner.
void PlaceOnScreen(RectTransform& rect, float x, float y, float width, float height) {
    const float unitsPerPixel = 1 / Canvas::ScaleFactor();
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetAnchoredPosition(Vector2(x, -y) * unitsPerPixel);
    rect.SetSizeDelta(Vector2(width, height) * unitsPerPixel);
}

}  // namespace

KARVEX_COMPONENT(TeskelProfilingStreamer);
KARVEX_COMPONENT(TeskelDebugStreamer);

void TeskelProfilingStreamer::RecordDataLayout(const std::vector<const ITeskelLogger*>& loggers) {
    WriteWord(static_cast<std::uint32_t>(loggers.size()));
    for (const ITeskelLogger* logger : loggers) WriteText(logger->Name());
}

void TeskelProfilingStreamer::AddFloat(const ITeskelLogger&, float value) {
    WriteWord(std::bit_cast<std::uint32_t>(value));
}

void TeskelProfilingStreamer::StartMarker(const std::string& name) {
    _readingsWriter.put(MarkerByte);
    WriteText(name);
}

void TeskelProfilingStreamer::OnCreate() {
    // The notice comes first: it shows whether or not the file can be made, as a label drawn in each pass would.
    _notice = Instantiate(Resources::Load<SceneObject>("monitor/ProfilingNotice"), GetTransform());
    const std::filesystem::path file = DataFolder::Path().string() + "/teskel_readings.bin";
    _readingsWriter.open(file, std::ios::binary | std::ios::trunc);
    if (!_readingsWriter) throw IoError("Cannot create " + file.string());
    Log::Info("[Teskel] Writing profile results to {}", DataFolder::Path().string());
}

// The engine has no immediate-mode interface that is drawn anew in each pass, so a canvas of its own holds the
// label, placed again after every frame's updates: 50 pixels above the screen's bottom, across the whole screen.
void TeskelProfilingStreamer::OnLateUpdate() {
    PlaceOnScreen(*_notice->GetTransform().FindDescendant("Notice")->GetComponent<RectTransform>(), 4,
                  static_cast<float>(Screen::Height() - 50), static_cast<float>(Screen::Width()), 20);
}

void TeskelProfilingStreamer::OnDestroy() {
    _readingsWriter.close();
    Destroy(_notice);
}

void TeskelProfilingStreamer::WriteWord(std::uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) _readingsWriter.put(static_cast<char>(word >> shift));
}

void TeskelProfilingStreamer::WriteText(std::string_view text) {
    std::string ascii;
    for (const unsigned char byte : text) {
        const bool continuesCharacter = (byte & 0xC0) == 0x80;
        if (!continuesCharacter) ascii += byte < 0x80 ? static_cast<char>(byte) : '?';
    }
    // The length goes first, seven bits at a time, the high bit saying that more follow.
    std::size_t length = ascii.size();
    for (; length >= 0x80; length >>= 7) _readingsWriter.put(static_cast<char>(length | 0x80));
    _readingsWriter << static_cast<char>(length) << ascii;
}

void TeskelDebugStreamer::StopMarker(const std::string& name) {
    if (const auto found = std::ranges::find(_markers, name); found != _markers.end()) _markers.erase(found);
}

void TeskelDebugStreamer::OnCreate() {
    _backgroundTexture = std::make_unique<Texture>();
    _backgroundTexture->SetPixel(0, 0, Color(0.25F, 0.25F, 0.25F, 0.75F));
    _panel = Instantiate(Resources::Load<SceneObject>("monitor/ReadingsPanel"), GetTransform());
    _background = _panel->GetTransform().FindDescendant("Background")->GetComponent<Image>();
    _background->SetTexture(_backgroundTexture.get());
    _rowTemplate = &_panel->GetTransform().FindDescendant("Row")->GetSceneObject();
}

Label& TeskelDebugStreamer::RowLabel(std::size_t index) {
    while (_rows.size() <= index) {
        const Ref<SceneObject> row = Instantiate(_rowTemplate, _panel->GetTransform());
        _rows.push_back(row->GetComponent<Label>());
    }
    _rows[index]->GetSceneObject().SetActive(true);
    return *_rows[index];
}

// The engine has no immediate-mode interface that is drawn anew in each pass, so the panel's widgets are laid out
// again after every frame's updates instead: the background, then one label a row, 30 pixels apart.
void TeskelDebugStreamer::OnLateUpdate() {
    constexpr float RowHeight = 20;
    constexpr float RowSpacing = 30;
    const int width = Screen::Width() / 3;
    const std::size_t rows = _markers.size() + _latestReadings.size() + 2;
    PlaceOnScreen(_background->GetRect(), 0, 0, static_cast<float>(width),
                  RowHeight + static_cast<float>(rows) * RowSpacing);
    std::size_t index = 0;
    float y = 10;
    const auto row = [&](const std::string& text, float x, float rowWidth) {
        Label& label = RowLabel(index++);
        label.SetText(text);
        PlaceOnScreen(label.GetRect(), x, y, rowWidth, RowHeight);
    };
    const float rowWidth = static_cast<float>(width);
    row("Markers", 5, rowWidth);
    for (const std::string& marker : _markers) {
        y += RowSpacing;
        row(marker, 5, rowWidth);
    }
    y += RowSpacing;
    row("Latest Readings", 5, rowWidth);
    for (const auto& [logger, value] : _latestReadings) {
        y += RowSpacing;
        row(logger, 5, rowWidth);
        row(ToText(value, "F3", Culture::Current()), 0.8F * rowWidth + 10, 0.2F * rowWidth);
    }
    for (; index < _rows.size(); ++index) _rows[index]->GetSceneObject().SetActive(false);
}

void TeskelDebugStreamer::OnDestroy() {
    Destroy(_panel);
}

}  // namespace karvex::graphics
