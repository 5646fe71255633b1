#pragma once

namespace platform::ads_sdk {

// How a shown placement of the second network ended: watched to the end, or closed early.
enum class TesselShowCompletionState { Skipped, Completed, Unknown };

}  // namespace platform::ads_sdk
