#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "loaders/i_file_loader.h"
#include "platform/web/download_handler_file.h"

namespace catalogue {

// Makes the loaders of the catalogue's records, given how one key becomes a plain loader (server
// or packaged), and keeps at most one live loader per key: every record and view that asks for a
// key while its loader lives gets that same loader, so two entries sharing a file never fetch it
// side by side into the same path. The set holds its loaders weakly: a loader goes when its last
// holder lets go, and a catalogue of any size costs only the loaders of what is on screen or
// downloading. Frame thread only, apart from the shared pointer to the set itself.
class AddonPageDataLoaderSet {
public:
    // The key, and what the index says its body must be (nothing for most files).
    using PlainLoaderFactory = std::function<std::unique_ptr<loaders::IFileLoader>(
        std::string, platform::web::ExpectedBody)>;

    explicit AddonPageDataLoaderSet(PlainLoaderFactory makePlain);
    AddonPageDataLoaderSet(const AddonPageDataLoaderSet&) = delete;
    AddonPageDataLoaderSet& operator=(const AddonPageDataLoaderSet&) = delete;

    // The app's two sets, one per kind of record, made on first use. Their loaders read the
    // content location and the cache folder when they are made, and take a file already in the
    // cache as loaded: a loader made again for a file fetched before costs no transfer and shows
    // no loading state.
    static const std::shared_ptr<AddonPageDataLoaderSet>& FromServer();
    static const std::shared_ptr<AddonPageDataLoaderSet>& FromStreamingAssets();

    // The plain loader wrapped to restart after errors (first pause 1 s, at most 32 s). A key
    // the entry does not give, or one that the key check refuses, gets a plain loader instead,
    // which fails each load at once (logging the refusal): pausing and asking again could never
    // find a file for it. With an expected hash, a file that arrives twice unlike it ends the
    // load with DamagedDownload instead of another pause; a live loader of the key keeps what it
    // was made with.
    std::shared_ptr<loaders::IFileLoader> Restarting(std::optional<std::string_view> key,
                                                     bool isRefused,
                                                     platform::web::ExpectedBody expected = {});
    // A missing key is the empty key, which every load refuses.
    std::shared_ptr<loaders::IFileLoader> Plain(std::optional<std::string_view> key);
    // For a key refused (and logged) when the index was read: each load fails at once with
    // UnknownError, with no file call and no second entry in the log.
    std::shared_ptr<loaders::IFileLoader> Refused(std::string_view key);
    // The item's own file: the plain loader when the key has a content kind's extension
    // (ContentFileKinds), else a loader that refuses every load before any request; a server
    // one keeps the part of a cut transfer to resume it (FileLoader::SetResumable). The
    // expected size and hash come from the entry's optional members; a live loader of the key
    // keeps what it was made with.
    std::shared_ptr<loaders::IFileLoader> ContentFile(std::optional<std::string_view> key,
                                                      platform::web::ExpectedBody expected = {});
    // The keys whose loaders live now (someone holds them: a card, a page, a download).
    std::vector<std::string> LiveKeys() const;
    // False for a key that the loaders refuse (empty, absolute, "..", control characters, ...).
    static bool IsSafeKey(std::string_view key);

private:
    struct Registry {
        std::unordered_map<std::string, std::weak_ptr<loaders::IFileLoader>> live;
    };

    enum class Kind : char { Restarting = 'R', Plain = 'P', Refused = 'X' };

    std::shared_ptr<loaders::IFileLoader> Shared(std::string_view key, Kind kind,
                                                 platform::web::ExpectedBody expected = {});

    PlainLoaderFactory _makePlain;
    std::shared_ptr<Registry> _registry = std::make_shared<Registry>();
};

}  // namespace catalogue
