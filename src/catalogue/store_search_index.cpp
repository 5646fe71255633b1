#include "catalogue/store_search_index.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "catalogue/addon_page_data_storage.h"
#include "catalogue/content_file_parser.h"
#include "catalogue/folder_to_save.h"
#include "catalogue/search_database.h"
#include "engine/core/log.h"
#include "engine/core/operation_canceled_error.h"
#include "engine/core/service_slots.h"
#include "engine/core/task_extensions.h"
#include "engine/core/worker_pool.h"
#include "loaders/key_path.h"
#include "platform/storage/app_folders.h"
#include "platform/storage/file_system.h"

namespace catalogue {

StoreSearchIndex& StoreSearchIndex::Instance() {
    return engine::core::ServiceSlots::App().Get<StoreSearchIndex>(
        [] { return std::make_unique<StoreSearchIndex>(); });
}

StoreSearchIndex::~StoreSearchIndex() {
    _source.Cancel();
}

void StoreSearchIndex::CancelBuild() {
    _source.Cancel();
    _isBuilding = false;
}

void StoreSearchIndex::Rebuild() {
    Rebuild(AddonPageDataStorage::Instance(),
            platform::storage::AppFolders::Instance().CacheFolder() / SearchDatabase::FileName,
            FolderToSave::FolderPath());
}

void StoreSearchIndex::Rebuild(const AddonPageDataStorage& storage,
                               std::filesystem::path databasePath,
                               std::filesystem::path contentFolder) {
    _source.Cancel();
    _source = engine::core::CancellationSource();
    _pendingNames.clear();
    // The records' own entries, shared: nothing is copied on the frame thread.
    _entries = storage.Entries();
    if (!_entries) {
        _entries = std::make_shared<const std::vector<AddonPageDataKeys>>();
    }
    // The old index describes other records.
    _index.reset();
    _isBuilding = true;
    engine::core::TaskExtensions::DontIgnoreException(
        Build(this, _entries, std::move(databasePath), std::move(contentFolder), _source.Token()));
}

namespace {

// Looked up by the entries' own keys, without a string made for each.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
};
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

// The name files in the cache folder, as keys: one walk of what the cache holds, not a file call
// for every entry of a large catalogue (a stat each made the exit of a 100,000-item run wait).
KeySet CachedFiles(const std::filesystem::path& contentFolder,
                   const engine::core::CancellationToken& token) {
    namespace fs = std::filesystem;
    KeySet files;
    std::error_code error;
    auto it = fs::recursive_directory_iterator(
        contentFolder, fs::directory_options::skip_permission_denied, error);
    for (size_t n = 0; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if ((++n & 255) == 0) {
            token.ThrowIfCancellationRequested();
        }
        std::error_code kindError;
        if (it->is_regular_file(kindError)) {
            files.insert(it->path().lexically_relative(contentFolder).generic_string());
        }
    }
    return files;
}

// The names of the name files already in the cache, given to the index as loaded names. A file
// that cannot be read or parsed is left out: a card reads it again and says why.
void ReadCachedNames(SearchIndex& index,
                     const std::vector<std::pair<uint32_t, std::string_view>>& nameKeys,
                     const std::filesystem::path& contentFolder,
                     const engine::core::CancellationToken& token) {
    if (nameKeys.empty()) {
        return;
    }
    const KeySet cached = CachedFiles(contentFolder, token);
    if (cached.empty()) {
        return;
    }
    auto& files = platform::storage::FileSystem::Instance();
    for (size_t n = 0; n < nameKeys.size(); ++n) {
        if ((n & 255) == 0) {
            token.ThrowIfCancellationRequested();
        }
        const auto& [item, key] = nameKeys[n];
        if (!cached.contains(key)) {
            continue;
        }
        try {
            if (!loaders::KeyPath::IsSafe(key)) {
                continue;
            }
            const std::filesystem::path path = loaders::KeyPath::Resolve(contentFolder, key);
            index.AddLoadedName(item, ContentFileParser::ParseAddonName(files.ReadAllBytes(path)));
        } catch (const std::exception&) {
            continue;
        }
    }
}

}  // namespace

// `self` is touched only while the token is not cancelled: the destructor and a newer
// Rebuild cancel it.
engine::core::Task<> StoreSearchIndex::Build(
    StoreSearchIndex* self, std::shared_ptr<const std::vector<AddonPageDataKeys>> keys,
    std::filesystem::path databasePath, std::filesystem::path contentFolder,
    engine::core::CancellationToken token) {
    std::shared_ptr<SearchIndex> index;
    try {
        auto building = SearchIndex::BuildAsync(keys, std::move(databasePath), token);
        index = co_await building;
        if (index && !contentFolder.empty()) {
            auto read = [index, keys, contentFolder, token] {
                // The name files of the entries without names of their own, as views into the
                // entries this job holds: no copy of 100,000 keys for a walk that an exit may
                // have to wait for.
                std::vector<std::pair<uint32_t, std::string_view>> nameKeys;
                for (size_t i = 0; i < keys->size(); ++i) {
                    if ((i & 4095) == 0) {
                        token.ThrowIfCancellationRequested();
                    }
                    const AddonPageDataKeys& entry = (*keys)[i];
                    if (entry.Optional.Names.empty() && entry.AddonNameFileKey) {
                        nameKeys.emplace_back(static_cast<uint32_t>(i), *entry.AddonNameFileKey);
                    }
                }
                ReadCachedNames(*index, nameKeys, contentFolder, token);
            };
            auto reading = engine::core::RunOnWorker(std::move(read));
            co_await reading;
        }
    } catch (const engine::core::OperationCanceledError&) {
        co_return;
    } catch (const std::exception& error) {
        engine::core::Log::Exception(error);
    }
    if (token.IsCancellationRequested()) {
        co_return;
    }
    self->_isBuilding = false;
    self->_index = std::move(index);
    if (self->_index) {
        for (const auto& [item, name] : self->_pendingNames) {
            self->_index->AddLoadedName(item, name);
        }
    }
    self->_pendingNames.clear();
    self->OnIndexChanged.Raise();
}

std::optional<uint32_t> StoreSearchIndex::ItemOf(const AddonPageData& record) const {
    if (!_entries || _entries->empty()) {
        return std::nullopt;
    }
    const AddonPageDataKeys* entry = &record.Keys();
    const AddonPageDataKeys* first = _entries->data();
    const AddonPageDataKeys* end = first + _entries->size();
    const std::less<const AddonPageDataKeys*> before;
    if (before(entry, first) || !before(entry, end)) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(entry - first);
}

void StoreSearchIndex::AddLoadedName(const AddonPageData& record, const AddonName& name) {
    const std::optional<uint32_t> item = ItemOf(record);
    if (!item) {
        return;
    }
    if (_index) {
        _index->AddLoadedName(*item, name);
    } else if (_isBuilding) {
        _pendingNames.emplace_back(*item, name);
    }
}

}  // namespace catalogue
