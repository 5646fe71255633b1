#pragma once

#include <cstdint>
#include <functional>

namespace ads {

// How a request for an interstitial or a rewarded video ended, as the caller hears it.
//   Watched   the ad ran to its end (first network: interstitial closed or reward earned;
//             second network: show completed, a skipped video included)
//   NotReady  no ad could be shown (also a failed rewarded show of the second network)
//   Error     the network failed to show an interstitial
//   ClosedEarly  a rewarded video of the first network was closed before its reward; no
//             cool-down starts, so the next request may show a video again
enum class AdsResult : int32_t { Watched = 0, NotReady = 1, Error = 2, ClosedEarly = 3 };

// A caller's result callback; may be empty.
using AdsResultAction = std::function<void(AdsResult)>;

}  // namespace ads
