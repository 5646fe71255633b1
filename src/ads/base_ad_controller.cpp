/*
 * Holds the steps the network controllers share when the personalisation choice changes: update
 * the flag, tell the listeners, and write the choice without letting a storage failure stop the
 * caller.
 */
#include "ads/base_ad_controller.h"

#include <exception>

#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "platform/storage/stored_settings.h"

namespace ads {

void BaseAdController::SetIsPersonalizeAds(bool isPersonalizeAds) {
    // Set before the event, so a listener that reads IsPersonalizeAds() sees the new value. The
    // event is raised even when the choice is unchanged.
    _isPersonalizeAds = isPersonalizeAds;
    _onPersonalizeAdsChange.Raise(isPersonalizeAds);
}

void BaseAdController::StoreChoice(std::string_view key, std::string_view value) {
    try {
        platform::storage::StoredSettings::Instance().SetString(key, value);
    } catch (const std::exception& error) {
        engine::core::Log::Exception(error);
        engine::core::Analytics::ReportUnhandledException(error);
    }
}

}  // namespace ads
