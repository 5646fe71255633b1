#include "effects/in_app_review.h"

#include <exception>
#include <optional>
#include <string>

#include "effects/store_page_settings.h"
#include "engine/core/analytics.h"
#include "engine/core/delay.h"
#include "engine/core/log.h"
#include "engine/core/service_slots.h"
#include "engine/core/task_extensions.h"
#include "platform/review/review_manager.h"
#include "platform/storage/stored_settings.h"
#include "widgets/address_opener.h"

namespace effects {

namespace {

// Read once per app context from the packaged store page settings.
struct AppBundleUrlCache {
    std::optional<std::string> url;
};

std::optional<std::string>& CachedAppBundleUrl() {
    return engine::core::ServiceSlots::App().Get<AppBundleUrlCache>().url;
}

}  // namespace

// The key goes in before the flow starts, so whatever the user does in the dialog, every later
// tap goes to the store page.
void InAppReview::RateUs() {
    auto& settings = platform::storage::StoredSettings::Instance();
    if (settings.HasKey(UserRatedUsKey)) {
        RateByLink();
        return;
    }
    try {
        settings.SetInt(UserRatedUsKey, 1);
    } catch (const std::exception& error) {
        // Not remembered: the next tap offers the dialog again, which is no harm.
        engine::core::Log::Exception(error);
        engine::core::Analytics::ReportUnhandledException(error);
    }
    engine::core::TaskExtensions::DontIgnoreException(RateInApp());
}

std::string InAppReview::AppBundleUrl() {
    std::optional<std::string>& appBundleUrl = CachedAppBundleUrl();
    if (!appBundleUrl) {
        try {
            appBundleUrl = StorePageSettings::Read(StorePageSettings::DefaultFile()).AppBundleUrl();
        } catch (const std::exception& error) {
            engine::core::Log::Exception(error);
            engine::core::Analytics::ReportUnhandledException(error);
            return {};
        }
    }
    return *appBundleUrl;
}

void InAppReview::ResetAppBundleUrl() {
    CachedAppBundleUrl().reset();
}

engine::core::Task<> InAppReview::RateInApp() {
    // A local of the coroutine, so it lives on across the waits below until the flow has ended.
    platform::review::ReviewManager manager;
    const auto request = manager.RequestReviewFlow();
    while (!request->IsDone()) {
        auto frame = engine::core::NextFrame();
        co_await frame;
    }
    const auto info = request->Result();
    // A request that succeeds without a result counts as failed too, because the launch
    // dereferences the info.
    if (!request->IsSuccessful() || !info) {
        RateByLink();
        co_return;
    }
    const auto launch = manager.LaunchReviewFlow(*info);
    while (!launch->IsDone()) {
        auto frame = engine::core::NextFrame();
        co_await frame;
    }
    // Only a failed launch leads to the store page; after a successful one the tap is done,
    // whatever the user chose in the dialog.
    if (!launch->IsSuccessful()) {
        RateByLink();
    }
}

void InAppReview::RateByLink() {
    const std::string url = AppBundleUrl();
    if (!url.empty()) {
        widgets::AddressOpener::Open(url);
    }
}

}  // namespace effects
