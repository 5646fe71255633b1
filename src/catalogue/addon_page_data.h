#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "catalogue/addon_name.h"
#include "catalogue/addon_page_data_keys.h"
#include "catalogue/addon_page_data_loader_set.h"
#include "catalogue/addon_text_fill.h"
#include "catalogue/reward_ad_type.h"
#include "engine/core/cancellation_token.h"
#include "engine/core/event.h"
#include "engine/core/task.h"
#include "engine/render/sprite.h"
#include "loaders/i_file_loader.h"

namespace catalogue {

// One catalogue item: its index entry, the ad its page asks for before the download and the
// loaders of its files. Nothing is fetched and no loader exists when it is made: a record costs
// what its entry holds. A loader is made when a view first asks for it (a card, the item page, a
// download), shared by everyone who asks while it lives (one per key, through the record's
// AddonPageDataLoaderSet) and let go when its last holder drops it; so whoever starts a load
// keeps the loader until it has read the file. The loaders keep their state while they live: a
// file a card fetched is not fetched again by the item page, since the file is in the cache.
// Records may be made on any thread; their loaders are asked for on the frame thread only.
class AddonPageData {
public:
    virtual ~AddonPageData() = default;
    AddonPageData(const AddonPageData&) = delete;
    AddonPageData& operator=(const AddonPageData&) = delete;

    catalogue::RewardAdType RewardAdType() const { return _rewardAdType; }
    const AddonPageDataKeys& Keys() const { return *_keys; }

    // The live loader of each file, or a new one. Name, preview, description and screenshots
    // restart after errors; the downloadable file does not.
    std::shared_ptr<loaders::IFileLoader> AddonNameLoader() { return LoaderAt(Slot::Name); }
    std::shared_ptr<loaders::IFileLoader> PreviewImageLoader() { return LoaderAt(Slot::Preview); }
    std::shared_ptr<loaders::IFileLoader> AddonTextFillLoader() {
        return LoaderAt(Slot::Description);
    }
    // One per screenshot, in the order of the index entry's ImageKeys; std::out_of_range
    // outside them.
    std::shared_ptr<loaders::IFileLoader> ImageLoader(int32_t index);
    std::shared_ptr<loaders::IFileLoader> AddonLoader() { return LoaderAt(Slot::Addon); }

    // Raised with the screenshot's index when its loader ends with Success.
    engine::core::Event<int32_t> OnImageLoaded;

    int32_t ImagesCount() const { return static_cast<int32_t>(_keys->ImageKeys.size()); }
    // False while no loader of the screenshot lives; std::out_of_range outside the screenshots.
    bool IsImageLoaded(int32_t index) const;
    // How many of this record's loaders live now.
    size_t LiveLoaderCount() const;

    // These read files that the caller has loaded first (the matching loader's Load ended with
    // Success, and the caller still holds that loader); every failure, a file not loaded yet
    // included, ends the task with its error.
    //
    // Read as UTF-8 with FileExtensions::ReadAllTextAsync, then checked for cancellation and
    // parsed, both on the worker that did the read; the caller resumes on its own context.
    engine::core::Task<AddonName> GetAddonName(engine::core::CancellationToken cancellationToken);
    engine::core::Task<AddonTextFill> GetAddonTextFill(
        engine::core::CancellationToken cancellationToken);
    // Through SpriteLoader, on the frame thread.
    engine::core::Task<engine::render::SpritePtr> GetPreviewImage(
        engine::core::CancellationToken token);
    engine::core::Task<engine::render::SpritePtr> GetImage(int32_t index,
                                                           engine::core::CancellationToken token);

    // Cancel() on every live screenshot loader, in index order; the record stays usable.
    void CancelAllImageLoading();

protected:
    AddonPageData(const AddonPageDataKeys& links, catalogue::RewardAdType rewardAdType,
                  std::shared_ptr<AddonPageDataLoaderSet> loaderSet);
    // Shares the entry with its list (the store's) instead of a copy of its own: 100,000 copies
    // of the index at start are time and tens of megabytes. Not null.
    AddonPageData(std::shared_ptr<const AddonPageDataKeys> links,
                  catalogue::RewardAdType rewardAdType,
                  std::shared_ptr<AddonPageDataLoaderSet> loaderSet);

private:
    using Slot = AddonPageDataKeys::Slot;

    // The record's weak hold on the loaders it handed out, made with the first one. The image
    // handlers test it, so a loader that outlives its record raises nothing.
    struct LiveLoaders {
        std::vector<std::weak_ptr<loaders::IFileLoader>> slots;
    };

    uint32_t ImageSlot(int32_t index) const;
    std::shared_ptr<loaders::IFileLoader> LoaderAt(uint32_t slot);
    std::shared_ptr<loaders::IFileLoader> LiveLoaderAt(uint32_t slot) const;
    bool IsRefused(uint32_t slot) const;

    std::shared_ptr<const AddonPageDataKeys> _keys;
    catalogue::RewardAdType _rewardAdType;
    std::shared_ptr<AddonPageDataLoaderSet> _loaderSet;
    std::shared_ptr<LiveLoaders> _live;
};

}  // namespace catalogue
