#pragma once

#include <string>
#include <vector>

namespace testing_support {

// An index entry of the seed format for the item `id`, its files under v12/addons/<id>/.
inline std::string IndexEntryJson(const std::string& id) {
    const std::string base = "v12/addons/" + id + "/";
    return R"({"AddonNameFileKey": ")" + base + R"(name.txt", "DescriptionKey": ")" + base +
           R"(description.txt", "PreviewImageKey": ")" + base + R"(icon.png", "ImageKeys": [")" +
           base + R"(scr/0.png"], "AddonKey": ")" + base + R"(item.addonpack"})";
}

// An index of those entries, in order.
inline std::string IndexJson(const std::vector<std::string>& ids) {
    std::string json = "[";
    for (size_t i = 0; i < ids.size(); ++i) {
        json += (i ? "," : "") + IndexEntryJson(ids[i]);
    }
    return json + "]";
}

}  // namespace testing_support
