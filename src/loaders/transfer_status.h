#pragma once

#include "loaders/load_result.h"

namespace loaders {

// How the file loaders read a raw transfer: ToLoadResult, except that a 200 that carries an
// error text (the body could not be written, so nothing was moved into place) is a failure.
// When the write failed because the storage is full (the web layer's DiskFull outcome), it is
// DiskFull with an error entry and no report, as the same condition is outside the transfer;
// A body that arrived whole but differs from what the index gave (the web layer's Damaged
// outcome) is DamagedDownload, logged and reported with the address and both hashes or sizes.
// Any other such failure is ConnectionError, logged and reported like any unexpected answer.
class TransferStatus {
public:
    static LoadStatus Of(const LoadResult& result);
};

}  // namespace loaders
