#pragma once

#include "loaders/load_result.h"

namespace loaders {

// How the file loaders read a raw transfer: ToLoadResult, except that a 200 that carries an
// error text (the body could not be written, so nothing was moved into place) is a failure:
// ConnectionError, logged and reported like any other unexpected answer.
class TransferStatus {
public:
    static LoadStatus Of(const LoadResult& result);
};

}  // namespace loaders
