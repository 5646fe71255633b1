#pragma once

#include "catalogue/bucket_objects_loader.h"

namespace catalogue {

// The catalogue index from the content server (key BucketData::ObjectsListFileKey()): through a
// plain file loader when no key is configured, else through a SignedIndexLoader, which ends a
// refused index with DamagedData. Settings that cannot be read make every load fail.
class BucketObjectsLoaderFromServer : public BucketObjectsLoader {
public:
    BucketObjectsLoaderFromServer();
};

}  // namespace catalogue
