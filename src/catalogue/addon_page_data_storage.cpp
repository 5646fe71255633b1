#include "catalogue/addon_page_data_storage.h"

#include <stdexcept>
#include <string>

#include "catalogue/addon_page_data_from_server.h"
#include "catalogue/addon_page_data_from_streaming_assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/service_slots.h"

namespace catalogue {

namespace {

using engine::core::Log;

// The members of the entry that are left out, "AddonNameFileKey, AddonKey"; empty when none.
std::string MissingMembers(const AddonPageDataKeys& keys) {
    std::string missing;
    auto note = [&missing](const auto& key, const char* member) {
        if (!key) {
            missing += missing.empty() ? member : std::string(", ") + member;
        }
    };
    note(keys.AddonNameFileKey, "AddonNameFileKey");
    note(keys.DescriptionKey, "DescriptionKey");
    note(keys.PreviewImageKey, "PreviewImageKey");
    note(keys.AddonKey, "AddonKey");
    return missing;
}

}  // namespace

AddonPageDataStorage& AddonPageDataStorage::Instance() {
    return engine::core::ServiceSlots::App().Get<AddonPageDataStorage>(
        [] { return std::unique_ptr<AddonPageDataStorage>(new AddonPageDataStorage()); });
}

catalogue::AddonPageData& AddonPageDataStorage::At(size_t index) const {
    if (index >= _addonPageData.size()) {
        throw std::out_of_range("Catalogue item " + std::to_string(index) + " of " +
                                std::to_string(_addonPageData.size()));
    }
    return *_addonPageData[index];
}

void AddonPageDataStorage::SetKeys(const std::vector<AddonPageDataKeys>& keys) {
    Fill(keys, [](const AddonPageDataKeys& links, catalogue::RewardAdType type) {
        return std::make_unique<AddonPageDataFromServer>(links, type);
    });
}

void AddonPageDataStorage::SetKeysFromStreamingAssets(const std::vector<AddonPageDataKeys>& keys) {
    Fill(keys, [](const AddonPageDataKeys& links, catalogue::RewardAdType type) {
        return std::make_unique<AddonPageDataFromStreamingAssets>(links, type);
    });
}

void AddonPageDataStorage::Fill(const std::vector<AddonPageDataKeys>& keys,
                                const RecordFactory& make) {
    std::vector<std::unique_ptr<catalogue::AddonPageData>> records;
    records.reserve(keys.size());
    engine::core::Random random;
    for (size_t i = 0; i < keys.size(); ++i) {
        auto type = static_cast<catalogue::RewardAdType>(random.Next(0, 2));
        std::string missing = MissingMembers(keys[i]);
        if (!missing.empty()) {
            Log::Error("Catalogue entry [" + std::to_string(i) + "] has no " + missing +
                       ": loading those files fails");
        }
        records.push_back(make(keys[i], type));
    }
    _addonPageData = std::move(records);
}

}  // namespace catalogue
