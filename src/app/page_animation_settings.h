#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "app/anchored_position_animation_parameters.h"
#include "app/canvas_group_animation_parametes.h"

namespace app {

// The page animation parameter sets of the settings asset "settings/animations.json": named sets
// of either kind, each with a show and a hide part.
//
//   { "SimplePage":  { "kind": "AnchoredPosition",
//                      "show": { "start": [1080, 0], "end": [0, 0], "duration": 0.3,
//                                "xCurve": "EaseInOut", "yCurve": "Linear" },
//                      "hide": { … } },
//     "OverlayPage": { "kind": "CanvasGroup",
//                      "show": { "start": 0, "end": 1, "duration": 0.2, "curve": "EaseInOut" },
//                      "hide": { … } } }
//
// A curve is "Linear", "EaseInOut" or a list of keys [time, value, inTangent, outTangent] (its
// last key's time is its span). Durations must be above 0 and a part's start must differ from
// its end, because an interrupted animation's duration is scaled by the distance left.
class PageAnimationSettings {
public:
    // std::runtime_error naming the file and the member for a file that cannot be read or a
    // value that breaks the rules above.
    static PageAnimationSettings Load(const std::filesystem::path& file);
    static PageAnimationSettings Parse(std::string_view json, const std::string& sourceName);
    // The packaged asset (AppFolders' asset folder), read once.
    static const PageAnimationSettings& Packaged();

    // std::out_of_range naming the set when there is none of that name and kind.
    const AnchoredPositionAnimationParameters& AnchoredPosition(std::string_view name) const;
    const CanvasGroupAnimationParametes& CanvasGroup(std::string_view name) const;

private:
    std::string _sourceName;
    std::map<std::string, AnchoredPositionAnimationParameters, std::less<>> _anchoredPositions;
    std::map<std::string, CanvasGroupAnimationParametes, std::less<>> _canvasGroups;
};

}  // namespace app
