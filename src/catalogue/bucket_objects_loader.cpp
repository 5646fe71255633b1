#include "catalogue/bucket_objects_loader.h"

#include <simdjson.h>

#include <memory>
#include <string_view>

#include "catalogue/index_parse_error.h"
#include "catalogue/index_parser.h"
#include "engine/core/analytics.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/worker_pool.h"
#include "loaders/file_extensions.h"
#include "platform/storage/file_system.h"
#include "platform/storage/mapped_file.h"
#include "platform/storage/text_decode_error.h"
#include "platform/storage/text_decoder.h"

namespace catalogue {

using engine::core::Task;
using loaders::LoadStatus;

namespace {

bool IsWideText(std::string_view bytes) {
    using namespace std::string_view_literals;
    const std::string_view start = bytes.substr(0, 2);
    return start == "\xFF\xFE"sv || start == "\xFE\xFF"sv ||
           bytes.substr(0, 4) == "\x00\x00\xFE\xFF"sv;
}

}  // namespace

// The file mapped (or read into a buffer with the parser's padding where it cannot be), a
// vector UTF-8 check, and the parse: an index of 100,000 entries is tens of megabytes, and every
// copy of it is memory and time at start. Text in UTF-16 or UTF-32 (by its byte-order mark) and
// text that fails the check take the text decoder's way, which decodes it or refuses it with the
// byte it stumbled on.
std::vector<AddonPageDataKeys> BucketObjectsLoader::ReadIndex(const std::filesystem::path& path) {
    using platform::storage::TextDecoder;
    using platform::storage::TextEncoding;
    // The cached index is only ever replaced by a rename or deleted, never rewritten in place.
    std::unique_ptr<platform::storage::MappedFile> mapped =
        platform::storage::MappedFile::Map(path);
    std::string bytes;
    if (mapped) {
        const std::string_view text = mapped->Text();
        if (!IsWideText(text) && simdjson::validate_utf8(text.data(), text.size())) {
            // Seeded as ListShuffle::Shuffle seeds its own generator.
            const uint32_t seed = engine::core::Random::Instance().NextSeed();
            // The rest of the last page is the parser's padding when it fits there.
            const bool isPadded = mapped->ZerosAfterEnd() >= simdjson::SIMDJSON_PADDING;
            // Unmapped as soon as the document is read, before the entries are.
            return IndexParser::ParseShuffled(text, isPadded, seed, [&mapped] { mapped.reset(); });
        }
        bytes = TextDecoder::Decode(text, TextEncoding::Utf8);
        mapped.reset();
    } else {
        bytes = platform::storage::FileSystem::Instance().ReadAllBytes(path,
                                                                       simdjson::SIMDJSON_PADDING);
        if (IsWideText(bytes) || !simdjson::validate_utf8(bytes.data(), bytes.size())) {
            bytes = TextDecoder::Decode(bytes, TextEncoding::Utf8);
        }
    }
    return IndexParser::ParseShuffled(std::move(bytes),
                                      engine::core::Random::Instance().NextSeed());
}

namespace {

// A file that is not an index is the server's damage, to be told apart from our own failures:
// fetching it again will not help until the server's copy is mended.
LoadStatus StatusOfBrokenIndex(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const IndexParseError&) {
        return LoadStatus::DamagedData;
    } catch (const platform::storage::TextDecodeError&) {
        return LoadStatus::DamagedData;
    } catch (...) {
        return LoadStatus::UnknownError;
    }
}

}  // namespace

BucketObjectsLoader::BucketObjectsLoader(std::unique_ptr<loaders::IFileLoader> objectsListLoader)
    : _objectsListLoader(std::move(objectsListLoader)) {
    if (!_objectsListLoader) {
        throw std::invalid_argument("BucketObjectsLoader needs a loader for the index file");
    }
    // The handler keeps this, which stays valid because the class can be neither copied nor moved.
    _objectsListLoader->OnProgressUpdate.Subscribe(
        [this](int32_t percent) { OnProgressUpdate.Raise(percent); });
}

Task<LoadStatus> BucketObjectsLoader::Load() {
    OnLoadingStart.Raise();
    auto self = _lifetime.Weak(this);
    auto fetch = _objectsListLoader->Load();
    LoadStatus status = co_await fetch;
    if (!self) {
        co_return LoadStatus::Cancel;
    }
    if (status == LoadStatus::Success) {
        std::exception_ptr failure;
        try {
            // Shared: a task's result is copied out of it, and a copy of 100,000 entries on the
            // frame thread is a dropped frame.
            auto job = [path = _objectsListLoader->PathToLoadedFile().value()] {
                return std::make_shared<std::vector<AddonPageDataKeys>>(ReadIndex(path));
            };
            auto parse = engine::core::RunOnWorker(std::move(job));
            std::shared_ptr<std::vector<AddonPageDataKeys>> entries = co_await parse;
            if (!self) {
                co_return LoadStatus::Cancel;
            }
            _bucketObjects = std::move(entries);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            if (!self) {
                co_return LoadStatus::Cancel;
            }
            auto broken = FailBrokenIndex(failure);
            LoadStatus brokenStatus = co_await broken;
            co_return brokenStatus;
        }
        OnSuccessLoadEnd.Raise();
    }
    OnLoadEnd.Raise(status);
    co_return status;
}

// The index arrived but cannot be read: report it, drop the cached copy so that a restart
// fetches a fresh one, and end like any other failure so the user is offered a restart.
Task<LoadStatus> BucketObjectsLoader::FailBrokenIndex(std::exception_ptr failure) {
    engine::core::Log::Exception(failure);
    engine::core::Analytics::ReportUnhandledException(failure);
    auto self = _lifetime.Weak(this);
    std::filesystem::path cached = _objectsListLoader->PathToLoadedFile().value_or("");
    std::exception_ptr deletionFailure;
    try {
        auto deletion = loaders::FileExtensions::DeleteAsync(cached);
        co_await deletion;
    } catch (...) {
        deletionFailure = std::current_exception();
    }
    if (deletionFailure) {
        engine::core::Log::Exception(deletionFailure);
    }
    if (!self) {
        co_return LoadStatus::Cancel;
    }
    const LoadStatus status = StatusOfBrokenIndex(failure);
    OnLoadEnd.Raise(status);
    co_return status;
}

}  // namespace catalogue
