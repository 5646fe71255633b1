#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace loaders {

// Where a file loader's key is fetched from and kept: the address is baseUrl() + "/" + key (no
// escaping added) and the local copy is folder / key. The catalogue fills it in, so the loaders
// know nothing of where the bucket's address or the cache folder come from. The address is asked
// for when a transfer starts: a setting that cannot be read fails that load, not the loader's
// making.
//
// A server may have mirrors that serve the same keys: `mirrors` gives every base address in the
// configured order (the first is baseUrl()'s); without it baseUrl() is the one server.
struct ContentLocation {
    std::function<std::string()> baseUrl;  // without a trailing "/"
    std::filesystem::path folder;
    std::function<std::vector<std::string>()> mirrors;
};

}  // namespace loaders
