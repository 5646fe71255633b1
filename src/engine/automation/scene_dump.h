#pragma once

#include <filesystem>
#include <string>

namespace engine::automation {

// The visible scene as JSON, for scripts and end-to-end tests to read:
//   frame, time (unscaled seconds), timeScale,
//   screen {width, height, pixelRatio},
//   canvases [{name, sortingOrder, scaleFactor}]      topmost first,
//   objects  [{name, path, canvas, sortingOrder, active, interactable,
//              rect {x, y, width, height}             screen pixels, y up, clipped,
//              center {x, y}                          screen pixels, y up,
//              windowCenter {x, y}                    window points, y down (for xdotool),
//              components [short type names],
//              text?, isOn?, value?, expanded?,       when the object has a label or control,
//              textBox?, textSize? {x, y}, textOverflows?   a label's rectangle and its text's
//                                                      size, in pixels before the masks,
//              links? [{id, center, windowCenter}]}]   a label's links, where each begins.
// Objects are those of SceneQuery::VisibleObjects, in its order.
class SceneDump {
public:
    static std::string ToJson();
    // Writes the JSON and a line break; creates the folder. False with the reason in *error.
    static bool WriteFile(const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace engine::automation
