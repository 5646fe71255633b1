/*
 * Gives the base loader a file loader built from the bare index file name, without the server
 * folder prefix; fetching and parsing stay in the base class.
 */
#include "catalogue/bucket_objects_loader_from_streaming_assets.h"

#include <string>

#include "catalogue/fill_file_names.h"
#include "catalogue/folder_to_save.h"
#include "loaders/file_loader_from_streaming_assets.h"

namespace catalogue {

BucketObjectsLoaderFromStreamingAssets::BucketObjectsLoaderFromStreamingAssets()
    : BucketObjectsLoader(std::make_unique<loaders::FileLoaderFromStreamingAssets>(
          std::string(FillFileNames::ObjectsListFileName), FolderToSave::FolderPath())) {}

}  // namespace catalogue
