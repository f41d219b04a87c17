#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "game/graphics/monitor/teskel.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::graphics {

/// For development: records all it hears in "teskel_readings.bin" of the data folder. The file is little-endian: a
/// tick is the byte 0 and one float for each logger; a marker's start or stop is the byte 1 and its name. The game
/// attaches no streamer to the monitor, so one placed in a scene makes an empty file and shows its notice.
class TeskelProfilingStreamer : public Component, public ITeskelStreamer {
public:
    static constexpr char DataByte = 0;
    static constexpr char MarkerByte = 1;

    /// Writes the number of loggers and their names. The monitor does not call it, so the file has no layout.
    void RecordDataLayout(const std::vector<const ITeskelLogger*>& loggers);

    void AddFloat(const ITeskelLogger& logger, float value) override;
    void StartMarker(const std::string& name) override;
    /// A stop is written in the same form as a start.
    void StopMarker(const std::string& name) override { StartMarker(name); }
    void PreTeskelTick() override { _readingsWriter.put(DataByte); }
    void PostTeskelTick() override {}

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    void WriteWord(std::uint32_t word);
    void WriteText(std::string_view text);

    std::ofstream _readingsWriter;
    Ref<SceneObject> _notice;
};

/// For development: shows the running markers and each logger's latest reading. The game attaches no streamer to the
/// monitor, so in the game its panel lists no marker and no reading.
class TeskelDebugStreamer : public Component, public ITeskelStreamer {
public:
    void AddFloat(const ITeskelLogger& logger, float value) override { _latestReadings[logger.Name()] = value; }
    void StartMarker(const std::string& name) override { _markers.push_back(name); }
    void StopMarker(const std::string& name) override;
    void PreTeskelTick() override {}
    void PostTeskelTick() override {}

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    /// The label at a row, made when first needed and shown.
    Label& RowLabel(std::size_t index);

    std::vector<std::string> _markers;
    OrderedMap<std::string, float> _latestReadings;
    std::unique_ptr<Texture> _backgroundTexture;
    Ref<SceneObject> _panel;
    Ref<Image> _background;
    Ref<SceneObject> _rowTemplate;
    std::vector<Ref<Label>> _rows;
};

}  // namespace karvex::graphics
