#include "catalogue/bucket_objects_loader_from_server.h"

#include <exception>

#include "catalogue/bucket_data.h"
#include "catalogue/signed_index_loader.h"
#include "engine/core/log.h"
#include "loaders/file_loader.h"
#include "loaders/refused_file_loader.h"

namespace catalogue {

namespace {

// No key configured: the index is taken as it comes, exactly as before signatures existed.
std::unique_ptr<loaders::IFileLoader> IndexFileLoader() {
    std::vector<IndexPublicKey> keys;
    try {
        keys = SignedIndexLoader::ConfiguredKeys();
    } catch (const std::exception& error) {
        // Whether the index must be signed is not known: it is not taken at all.
        return std::make_unique<loaders::RefusedFileLoader>(error.what());
    }
    if (keys.empty()) {
        return std::make_unique<loaders::FileLoader>(BucketData::ObjectsListFileKey(),
                                                     BucketData::Location());
    }
    return std::make_unique<SignedIndexLoader>(BucketData::ObjectsListFileKey(),
                                               BucketData::Location(), std::move(keys));
}

}  // namespace

BucketObjectsLoaderFromServer::BucketObjectsLoaderFromServer()
    : BucketObjectsLoader(IndexFileLoader()) {}

}  // namespace catalogue
