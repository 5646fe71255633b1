#pragma once

#include <memory>

#include "catalogue/addon_page_data.h"
#include "catalogue/addon_page_data_keys.h"

namespace catalogue {

// An item whose files come from the content server (FileLoader): every loader but the
// downloadable file's restarts after errors (1 s first pause, 32 s at most).
class AddonPageDataFromServer : public AddonPageData {
public:
    AddonPageDataFromServer(const AddonPageDataKeys& links, catalogue::RewardAdType rewardAdType);
    AddonPageDataFromServer(std::shared_ptr<const AddonPageDataKeys> links,
                            catalogue::RewardAdType rewardAdType);
};

}  // namespace catalogue
