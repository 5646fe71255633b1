#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/addon_page_data.h"
#include "catalogue/addon_page_data_keys.h"
#include "loaders/i_file_loader.h"

namespace catalogue {

// Builds the loaders of one record from its index entry, given how one key becomes a plain
// loader (server or packaged). Shared by the two kinds of record.
class AddonPageDataLoaderSet {
public:
    using PlainLoaderFactory = std::function<std::unique_ptr<loaders::IFileLoader>(std::string)>;

    explicit AddonPageDataLoaderSet(PlainLoaderFactory makePlain);

    // Name, preview, description and screenshots restart after errors; the downloadable file
    // does not.
    void Fill(AddonPageData& record, const AddonPageDataKeys& links) const;

    // The plain loader wrapped to restart after errors (first pause 1 s, at most 32 s). A key
    // the entry does not give gets a plain loader of the empty key, which fails each load at
    // once: pausing and asking again could never find a file for it.
    std::unique_ptr<loaders::IFileLoader> Restarting(std::optional<std::string_view> key) const;
    std::unique_ptr<loaders::IFileLoader> Plain(std::optional<std::string_view> key) const;
    // The item's own file: the plain loader when the key has a content kind's extension
    // (ContentFileKinds), else a loader that refuses every load before any request.
    std::unique_ptr<loaders::IFileLoader> ContentFile(std::optional<std::string_view> key) const;
    // False for a key that the loaders refuse (empty, absolute, "..", control characters, ...).
    static bool IsSafeKey(std::string_view key);

private:
    PlainLoaderFactory _makePlain;
};

}  // namespace catalogue
