#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "catalogue/addon_name.h"
#include "catalogue/addon_text_fill.h"
#include "catalogue/reward_ad_type.h"
#include "engine/core/cancellation_token.h"
#include "engine/core/event.h"
#include "engine/core/task.h"
#include "engine/render/sprite.h"
#include "loaders/i_file_loader.h"

namespace catalogue {

// One catalogue item: the loaders of its files and the ad its page asks for before the
// download. Nothing is fetched when it is made; the pages start each loader when they need its
// file and then ask the record to read it. The loaders keep their state across pages. Made and
// used on the frame thread; it holds handlers to its own loaders, so it never moves.
class AddonPageData {
public:
    virtual ~AddonPageData() = default;
    AddonPageData(const AddonPageData&) = delete;
    AddonPageData& operator=(const AddonPageData&) = delete;

    catalogue::RewardAdType RewardAdType() const { return _rewardAdType; }

    std::unique_ptr<loaders::IFileLoader> AddonNameLoader;
    std::unique_ptr<loaders::IFileLoader> PreviewImageLoader;
    std::unique_ptr<loaders::IFileLoader> AddonTextFillLoader;
    // One per screenshot, in the order of the index entry's ImageKeys.
    std::vector<std::unique_ptr<loaders::IFileLoader>> ImageLoaders;
    std::unique_ptr<loaders::IFileLoader> AddonLoader;

    // Raised with the screenshot's index when its loader ends with Success.
    engine::core::Event<int32_t> OnImageLoaded;

    int32_t ImagesCount() const { return static_cast<int32_t>(ImageLoaders.size()); }
    // std::out_of_range for an index outside the screenshots.
    bool IsImageLoaded(int32_t index) const;

    // These read files that the caller has loaded first (the matching loader's Load ended with
    // Success); every failure, a file not loaded yet included, ends the task with its error.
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

    // Cancel() on every screenshot loader, in index order; the record stays usable.
    void CancelAllImageLoading();

protected:
    explicit AddonPageData(catalogue::RewardAdType rewardAdType);

    // Subscribes OnImageLoaded to each screenshot loader; the subclasses call it once they
    // have filled ImageLoaders.
    void WatchImageLoaders();

private:
    const loaders::IFileLoader& ImageLoaderAt(int32_t index) const;

    catalogue::RewardAdType _rewardAdType;
};

}  // namespace catalogue
