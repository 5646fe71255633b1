#include "catalogue/addon_page_data_loader_set.h"

#include <utility>

#include "loaders/file_loader_restart_on_error.h"

namespace catalogue {

AddonPageDataLoaderSet::AddonPageDataLoaderSet(PlainLoaderFactory makePlain)
    : _makePlain(std::move(makePlain)) {}

void AddonPageDataLoaderSet::Fill(AddonPageData& record, const AddonPageDataKeys& links) const {
    record.AddonNameLoader = Restarting(links.AddonNameFileKey);
    record.PreviewImageLoader = Restarting(links.PreviewImageKey);
    record.AddonTextFillLoader = Restarting(links.DescriptionKey);
    record.ImageLoaders.clear();
    for (const auto& key : links.ImageKeys) {
        record.ImageLoaders.push_back(Restarting(std::string_view(key)));
    }
    record.AddonLoader = Plain(links.AddonKey);
}

std::unique_ptr<loaders::IFileLoader> AddonPageDataLoaderSet::Restarting(
    std::optional<std::string_view> key) const {
    if (!key) {
        return Plain(key);
    }
    return std::make_unique<loaders::FileLoaderRestartOnError>(_makePlain(std::string(*key)));
}

std::unique_ptr<loaders::IFileLoader> AddonPageDataLoaderSet::Plain(
    std::optional<std::string_view> key) const {
    return _makePlain(std::string(key.value_or(std::string_view())));
}

}  // namespace catalogue
