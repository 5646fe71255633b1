#pragma once

namespace platform::ads_sdk {

// Where the first network places a banner view on the screen.
enum class AdmobAdPosition { Top, Bottom };

}  // namespace platform::ads_sdk
