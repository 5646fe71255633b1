#include "catalogue/addon_page_data_loader_set.h"

#include <utility>

#include "catalogue/content_file_kinds.h"
#include "catalogue/folder_to_save.h"
#include "loaders/file_loader_restart_on_error.h"
#include "loaders/key_path.h"
#include "loaders/refused_file_loader.h"
#include "loaders/unsafe_key_error.h"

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
    record.AddonLoader = ContentFile(links.AddonKey);
}

std::unique_ptr<loaders::IFileLoader> AddonPageDataLoaderSet::ContentFile(
    std::optional<std::string_view> key) const {
    const ContentFileKinds& kinds = ContentFileKinds::Packaged();
    if (key && !key->empty() && !kinds.IsContentFileKey(*key)) {
        return std::make_unique<loaders::RefusedFileLoader>(kinds.RefusalOf(*key));
    }
    return Plain(key);
}

bool AddonPageDataLoaderSet::IsSafeKey(std::string_view key) {
    try {
        loaders::KeyPath::Resolve(FolderToSave::FolderPath(), key);
        return true;
    } catch (const loaders::UnsafeKeyError&) {
        return false;
    }
}

std::unique_ptr<loaders::IFileLoader> AddonPageDataLoaderSet::Restarting(
    std::optional<std::string_view> key) const {
    // A missing or refused key fails for good: retrying it would only log and report the same
    // refusal every pause, for as long as the record lives.
    if (!key || !IsSafeKey(*key)) {
        return Plain(key);
    }
    return std::make_unique<loaders::FileLoaderRestartOnError>(_makePlain(std::string(*key)));
}

std::unique_ptr<loaders::IFileLoader> AddonPageDataLoaderSet::Plain(
    std::optional<std::string_view> key) const {
    return _makePlain(std::string(key.value_or(std::string_view())));
}

}  // namespace catalogue
