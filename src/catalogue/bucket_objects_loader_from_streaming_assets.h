#pragma once

#include "catalogue/bucket_objects_loader.h"

namespace catalogue {

// The catalogue index packaged with the app ("objectsList.json" of the asset folder).
class BucketObjectsLoaderFromStreamingAssets : public BucketObjectsLoader {
public:
    BucketObjectsLoaderFromStreamingAssets();
};

}  // namespace catalogue
