#pragma once

#include "catalogue/bucket_objects_loader.h"

namespace catalogue {

// The catalogue index from the content server (key BucketData::ObjectsListFileKey()).
class BucketObjectsLoaderFromServer : public BucketObjectsLoader {
public:
    BucketObjectsLoaderFromServer();
};

}  // namespace catalogue
