#include "catalogue/bucket_objects_loader_from_server.h"

#include "catalogue/bucket_data.h"
#include "loaders/file_loader.h"

namespace catalogue {

BucketObjectsLoaderFromServer::BucketObjectsLoaderFromServer()
    : BucketObjectsLoader(std::make_unique<loaders::FileLoader>(BucketData::ObjectsListFileKey(),
                                                                BucketData::Location())) {}

}  // namespace catalogue
