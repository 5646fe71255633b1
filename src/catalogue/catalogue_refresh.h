#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/addon_page_data_keys.h"
#include "catalogue/index_public_key.h"
#include "engine/core/event.h"
#include "engine/core/object_ref.h"
#include "engine/core/task.h"
#include "loaders/content_location.h"
#include "loaders/tessel_web_request_raw_loader.h"

namespace catalogue {

// Keeps the cached catalogue index fresh while the app runs on it (stale while revalidate).
// Revalidate asks the server for the index with the validators it sent last time:
//   304           nothing changes (nor does a 200 with the same bytes)        -> Unchanged
//   200           the body goes to "<index>.new", is read and checked whole on a worker, and
//                 only then renamed over the cached index; the cached files of keys that left
//                 the index are deleted, the cache database moves to a new index generation
//                 (every item file is revalidated once on its next use) and the entries wait
//                 in PendingEntries until ApplyPendingAsync                   -> Updated
//   broken body   logged and reported; "<index>.new" deleted, the old index stays -> Broken
//   no answer     the transport failed: the app is offline; OnOffline         -> Offline
//   other answer  logged; nothing changes                                     -> Failed
// With keys configured a 200 also fetches "<index>.minisig" from the same server, and the pair
// is checked on the worker before the parse: a missing, bad or unknown signature, or a
// generation lower than the cached signature's, is logged and reported once, both fetched
// files go and the cached pair stays (the next mirror is asked first)          -> Refused
// A 304 keeps the cached pair, which was checked when it was put in place. The new pair is put
// in place index first, signature last (see SignedIndexPair).
// Frame thread only.
class CatalogueRefresh {
public:
    enum class Outcome { Unchanged, Updated, Broken, Refused, Offline, Failed, Cancelled };

    // The refresh of the running start road (its owner makes it); null before that and after.
    static CatalogueRefresh* Current() { return _current; }

    // Becomes Current. Destroying it aborts a revalidation in flight. With keys, every new index
    // must be signed by one of them.
    CatalogueRefresh(std::string indexKey, loaders::ContentLocation location,
                     std::vector<IndexPublicKey> keys = {});
    // The content server's index, with the configured keys (settings that cannot be read make
    // every revalidation fail).
    CatalogueRefresh();
    ~CatalogueRefresh();
    CatalogueRefresh(const CatalogueRefresh&) = delete;
    CatalogueRefresh& operator=(const CatalogueRefresh&) = delete;

    // Whether the index (and, with keys, its signature) is in the cache folder, so the start can
    // go on with it at once.
    bool HasCachedIndex() const;
    std::filesystem::path CachedIndexPath() const;

    engine::core::Task<Outcome> Revalidate();
    bool IsRevalidating() const { return _loader.IsLoading() || _isChecking; }

    // A new index waits to be shown (raised once per new index).
    engine::core::Event<> OnUpdateAvailable;
    // The last revalidation found no network (raised once per such revalidation).
    engine::core::Event<> OnOffline;
    bool IsUpdatePending() const { return _pending != nullptr; }
    bool IsOffline() const { return _isOffline; }
    const std::shared_ptr<std::vector<AddonPageDataKeys>>& PendingEntries() const {
        return _pending;
    }

    // Fills the store with the pending index (nothing when none waits). The entries are kept
    // here for as long as the store's records point into them.
    engine::core::Task<> ApplyPendingAsync();

    engine::core::ObjectRef<CatalogueRefresh> Weak() { return _lifetime.Weak(this); }

private:
    struct Checked {
        std::shared_ptr<std::vector<AddonPageDataKeys>> entries;
        std::vector<std::string> removedKeys;
    };
    // Worker: checks the new pair (with keys), reads the new index, reads the old one's keys,
    // renames the new one into place and deletes the cached files of keys that left.
    static Checked CheckAndReplace(const std::filesystem::path& fresh,
                                   const std::filesystem::path& cached,
                                   const std::filesystem::path& folder,
                                   const std::vector<IndexPublicKey>& keys);
    // One server's answer, and on a 200 its check.
    engine::core::Task<Outcome> RevalidateFrom(std::string base, loaders::Validators validators,
                                               bool isLastServer);

    static inline CatalogueRefresh* _current = nullptr;
    std::string _indexKey;
    loaders::ContentLocation _location;
    std::vector<IndexPublicKey> _keys;
    bool _isKeysUnreadable = false;
    loaders::TesselWebRequestRawLoader _loader;
    std::shared_ptr<std::vector<AddonPageDataKeys>> _pending;
    std::shared_ptr<std::vector<AddonPageDataKeys>> _applied;
    bool _isOffline = false;
    bool _isChecking = false;
    engine::core::Lifetime _lifetime;  // last member: its handles go missing first
};

}  // namespace catalogue
