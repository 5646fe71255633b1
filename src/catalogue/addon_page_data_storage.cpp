#include "catalogue/addon_page_data_storage.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/addon_page_data_from_server.h"
#include "catalogue/addon_page_data_from_streaming_assets.h"
#include "catalogue/addon_page_data_loader_set.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/service_slots.h"
#include "engine/core/synchronization_context.h"
#include "engine/core/task_completion_source.h"
#include "engine/core/worker_pool.h"

namespace catalogue {

namespace {

using engine::core::Log;

// Below this many records one thread makes them all; above it, up to this many threads.
constexpr size_t RecordsForParallelFill = 16384;
constexpr size_t MaxParallelFills = 4;

// The members of the entry that are left out, "AddonNameFileKey, AddonKey"; empty when none.
std::string MissingMembers(const AddonPageDataKeys& keys) {
    // An entry without DescriptionKey and AddonKey gives "DescriptionKey, AddonKey": the separator
    // is added only once something is already listed. ImageKeys is not checked, being a list that
    // may be empty.
    std::string missing;
    auto note = [&missing](const auto& key, const char* member) {
        if (!key) {
            missing += missing.empty() ? member : std::string(", ") + member;
        }
    };
    note(keys.AddonNameFileKey, "AddonNameFileKey");
    note(keys.DescriptionKey, "DescriptionKey");
    note(keys.PreviewImageKey, "PreviewImageKey");
    note(keys.AddonKey, "AddonKey");
    return missing;
}

}  // namespace

AddonPageDataStorage& AddonPageDataStorage::Instance() {
    return engine::core::ServiceSlots::App().Get<AddonPageDataStorage>(
        [] { return std::unique_ptr<AddonPageDataStorage>(new AddonPageDataStorage()); });
}

// The reference stays valid only until the next SetKeys or SetKeysFromStreamingAssets, which
// destroys the current records.
catalogue::AddonPageData& AddonPageDataStorage::At(size_t index) const {
    if (index >= _addonPageData.size()) {
        throw std::out_of_range("Catalogue item " + std::to_string(index) + " of " +
                                std::to_string(_addonPageData.size()));
    }
    return *_addonPageData[index];
}

void AddonPageDataStorage::SetKeys(const std::vector<AddonPageDataKeys>& keys) {
    Replace(std::make_shared<const std::vector<AddonPageDataKeys>>(keys), false);
}

void AddonPageDataStorage::SetKeysFromStreamingAssets(const std::vector<AddonPageDataKeys>& keys) {
    Replace(std::make_shared<const std::vector<AddonPageDataKeys>>(keys), true);
}

void AddonPageDataStorage::Replace(SharedEntries keys, bool isFromStreamingAssets) {
    engine::core::Random random;
    ++_fillGeneration;
    _addonPageData = Fill(keys, isFromStreamingAssets, random);
    _entries = std::move(keys);
}

engine::core::Task<> AddonPageDataStorage::SetKeysAsync(const std::vector<AddonPageDataKeys>& keys,
                                                        bool isFromStreamingAssets) {
    // The store's own copy is made on the worker, with the records.
    return FillAsync(nullptr, &keys, isFromStreamingAssets);
}

engine::core::Task<> AddonPageDataStorage::SetKeysAsync(
    std::shared_ptr<const std::vector<AddonPageDataKeys>> keys, bool isFromStreamingAssets) {
    if (!keys) {
        throw std::invalid_argument("SetKeysAsync needs a list of entries");
    }
    return FillAsync(std::move(keys), nullptr, isFromStreamingAssets);
}

engine::core::Task<> AddonPageDataStorage::FillAsync(SharedEntries keys,
                                                     const std::vector<AddonPageDataKeys>* copied,
                                                     bool isFromStreamingAssets) {
    const uint64_t generation = ++_fillGeneration;
    // Made here: its seed comes from the app's generator, which a test may have seeded.
    auto random = std::make_shared<engine::core::Random>();
    // The sets are made on first use; make them here, not on the worker.
    (isFromStreamingAssets ? AddonPageDataLoaderSet::FromStreamingAssets()
                           : AddonPageDataLoaderSet::FromServer());
    struct Built {
        SharedEntries entries;
        Records records;
    };
    // Handed over through the frame queue, never inline: however soon the worker is done, the
    // store changes in a later frame than the call, not within it.
    engine::core::TaskCompletionSource<std::shared_ptr<Built>> handover;
    auto arrived = handover.Task();
    auto build = [keys, copied, isFromStreamingAssets, random, handover]() {
        std::shared_ptr<Built> built;
        std::exception_ptr failure;
        try {
            built = std::make_shared<Built>();
            built->entries = copied != nullptr
                                 ? std::make_shared<const std::vector<AddonPageDataKeys>>(*copied)
                                 : keys;
            built->records = Fill(built->entries, isFromStreamingAssets, *random);
        } catch (...) {
            failure = std::current_exception();
        }
        engine::core::SynchronizationContext::FrameThread().Post(
            [handover, built, failure]() mutable {
                if (failure) {
                    handover.TrySetException(failure);
                } else {
                    handover.TrySetResult(std::move(built));
                }
            });
    };
    engine::core::WorkerPool::Instance().Enqueue(std::move(build));
    std::shared_ptr<Built> built = co_await arrived;
    if (generation == _fillGeneration) {
        _addonPageData = std::move(built->records);
        _entries = std::move(built->entries);
    }
}

AddonPageDataStorage::Records AddonPageDataStorage::Fill(const SharedEntries& keys,
                                                         bool isFromStreamingAssets,
                                                         engine::core::Random& random) {
    const size_t count = keys->size();
    // The draws and the log in entry order first; then the records, a large list in parts side
    // by side.
    std::vector<catalogue::RewardAdType> types(count);
    for (size_t i = 0; i < count; ++i) {
        types[i] = static_cast<catalogue::RewardAdType>(random.Next(0, 2));
        std::string missing = MissingMembers((*keys)[i]);
        if (!missing.empty()) {
            Log::Error("Catalogue entry [" + std::to_string(i) + "] has no " + missing +
                       ": loading those files fails");
        }
    }
    Records records(count);
    auto build = [&](size_t first, size_t end) {
        for (size_t i = first; i < end; ++i) {
            // Shares the list's ownership, pointing at its entry.
            std::shared_ptr<const AddonPageDataKeys> shared(keys, &(*keys)[i]);
            if (isFromStreamingAssets) {
                records[i] =
                    std::make_unique<AddonPageDataFromStreamingAssets>(std::move(shared), types[i]);
            } else {
                records[i] = std::make_unique<AddonPageDataFromServer>(std::move(shared), types[i]);
            }
        }
    };
    const size_t parts =
        count < RecordsForParallelFill
            ? 1
            : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, MaxParallelFills);
    std::vector<std::exception_ptr> failures(parts);
    std::vector<std::thread> helpers;
    for (size_t part = 1; part < parts; ++part) {
        helpers.emplace_back([&, part] {
            try {
                build(count * part / parts, count * (part + 1) / parts);
            } catch (...) {
                failures[part] = std::current_exception();
            }
        });
    }
    try {
        build(0, count / parts);
    } catch (...) {
        failures[0] = std::current_exception();
    }
    for (std::thread& helper : helpers) {
        helper.join();
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    return records;
}

}  // namespace catalogue
