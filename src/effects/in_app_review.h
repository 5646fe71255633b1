#pragma once

#include <string>
#include <string_view>

#include "engine/core/task.h"

namespace effects {

// The rate action of the open-mod page. The first tap asks the store's in-app review service
// for its dialog; every later tap, and a tap whose in-app flow fails, opens the app's page in
// the store. Frame thread only.
class InAppReview {
public:
    // Present once the in-app flow has been offered (written as 1; only its presence counts).
    static constexpr std::string_view UserRatedUsKey = "UserRatedUs";

    static void RateUs();

    // The store-page prefix followed by the package identifier, read from the settings asset
    // on first use. Empty, with an exception entry and a report, while the asset is unreadable.
    static std::string AppBundleUrl();
    // The next use reads the settings asset again (tests that move the asset folder).
    static void ResetAppBundleUrl();

private:
    // Started and not awaited; polls the store's operations once a frame.
    static engine::core::Task<> RateInApp();
    static void RateByLink();
};

}  // namespace effects
