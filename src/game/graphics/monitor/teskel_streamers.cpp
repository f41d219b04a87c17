#include "game/graphics/monitor/teskel_streamers.h"

#include <algorithm>
#include <bit>

#include "base/errors.h"
#include "base/format.h"
#include "base/log.h"
#include "engine/content/resources.h"
#include "engine/device/data_folder.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::graphics {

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
    const std::filesystem::path file = DataFolder::Path() / "teskel_readings.bin";
    _readingsWriter.open(file, std::ios::binary | std::ios::trunc);
    if (!_readingsWriter) throw IoError("Cannot create " + file.string());
    Log::Info("[Teskel] Writing profile results to {}", DataFolder::Path().string());
    // The engine draws no immediate-mode interface, so a canvas of its own holds the label, 50 pixels above the
    // screen's bottom; the debug streamer's rows likewise live in a panel.
    _notice = Instantiate(Resources::Load<SceneObject>("monitor/ProfilingNotice"), GetTransform());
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
    _panel = Instantiate(Resources::Load<SceneObject>("monitor/ReadingsPanel"), GetTransform());
    _names = _panel->GetTransform().FindDescendant("Names")->GetComponent<Label>();
    _values = _panel->GetTransform().FindDescendant("Values")->GetComponent<Label>();
}

void TeskelDebugStreamer::OnLateUpdate() {
    std::string names = "Markers\n";
    for (const std::string& marker : _markers) names += marker + "\n";
    names += "Latest Readings";
    std::string values(_markers.size() + 1, '\n');
    for (const auto& [logger, value] : _latestReadings) {
        names += "\n" + logger;
        values += "\n" + ToText(value, "F3", Culture::Current());
    }
    _names->SetText(names);
    _values->SetText(values);
    // A third of the screen across, the values in its last fifth.
    const float width = Canvas::ScreenSizeInUnits().x / 3;
    _panel->GetTransform().FindDescendant("Plate")->GetComponent<RectTransform>()->SetWidth(width);
    _values->GetRect().SetWidth(width / 5);
}

void TeskelDebugStreamer::OnDestroy() {
    Destroy(_panel);
}

}  // namespace karvex::graphics
