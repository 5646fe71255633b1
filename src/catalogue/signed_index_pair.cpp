/*
 * Keeps an index file and its signature file together through check and replacement. Check judges
 * the pair at the paths it is given and either returns the signed generation or throws; PutInPlace
 * then renames a fetched pair over the cached one and records the sizes and change times of the
 * result. IsRecordedChecked compares that record with the files as they are now, so an unchanged
 * pair can be recognised without hashing it. Nothing is held in memory between calls: the
 * functions share only files, under names derived from the index path.
 */
#include "catalogue/signed_index_pair.h"

#include <chrono>

#include "catalogue/index_signature.h"
#include "catalogue/index_signature_error.h"
#include "engine/core/log.h"
#include "platform/storage/file_system.h"

namespace catalogue {

using platform::storage::FileSystem;

std::string SignedIndexPair::SignatureKeyOf(std::string_view indexKey) {
    return std::string(indexKey) + std::string(SignatureSuffix);
}

std::filesystem::path SignedIndexPair::SignaturePathOf(const std::filesystem::path& index) {
    std::filesystem::path signature = index;
    // Appended to the whole name, so an extension already there stays: "a/index.bin" becomes
    // "a/index.bin.minisig".
    signature += SignatureSuffix;
    return signature;
}

std::filesystem::path SignedIndexPair::FreshPathOf(const std::filesystem::path& path) {
    std::filesystem::path fresh = path;
    fresh += ".new";
    return fresh;
}

std::optional<std::uint64_t> SignedIndexPair::TrustedGeneration(
    const std::filesystem::path& signature, std::span<const IndexPublicKey> keys) {
    auto& files = FileSystem::Instance();
    if (!files.Exists(signature)) {
        return std::nullopt;
    }
    return IndexSignature::SignedGeneration(files.ReadAllBytes(signature), keys);
}

std::uint64_t SignedIndexPair::Check(const std::filesystem::path& index,
                                     const std::filesystem::path& signature,
                                     std::span<const IndexPublicKey> keys,
                                     const std::optional<std::uint64_t>& cachedGeneration) {
    auto& files = FileSystem::Instance();
    std::optional<std::string> signatureFile;
    if (files.Exists(signature)) {
        signatureFile = files.ReadAllBytes(signature);
        // A file of exactly MaxFileBytes still passes; a larger one is refused before the index is
        // read.
        if (signatureFile->size() > IndexSignature::MaxFileBytes) {
            throw IndexSignatureError(IndexSignatureFault::Malformed,
                                      "malformed signature: the file is larger than " +
                                          std::to_string(IndexSignature::MaxFileBytes) + " bytes");
        }
    }
    const std::string bytes = files.ReadAllBytes(index);
    // Borrows the characters of signatureFile, which therefore has to outlive the Verify call; it
    // stays empty when there is no signature file.
    std::optional<std::string_view> view;
    if (signatureFile) {
        view = *signatureFile;
    }
    const std::uint64_t generation = IndexSignature::Verify(bytes, view, keys);
    // Runs after Verify has returned, so the generation compared with the cached one comes from a
    // signature that passed.
    IndexSignature::CheckNotRolledBack(generation, cachedGeneration);
    return generation;
}

// Verifies nothing itself, so the pair must have passed Check first. If either rename throws,
// RecordChecked is not reached.
void SignedIndexPair::PutInPlace(const std::filesystem::path& freshIndex,
                                 const std::filesystem::path& freshSignature,
                                 const std::filesystem::path& index) {
    auto& files = FileSystem::Instance();
    files.Replace(freshIndex, index);
    files.Replace(freshSignature, SignaturePathOf(index));
    RecordChecked(index);
}

namespace {

// "<size> <change time in ns>" of the index, then of its signature; empty when either is
// missing.
std::string IdentityOf(const std::filesystem::path& index) {
    std::string identity;
    // The order is part of the record, which is compared as one string: files of 1200 and 300
    // bytes changed at 5000 and 6000 give "1200 5000\n300 6000\n".
    for (const std::filesystem::path& path : {index, SignedIndexPair::SignaturePathOf(index)}) {
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        if (error) {
            return {};
        }
        const auto time = std::filesystem::last_write_time(path, error);
        if (error) {
            return {};
        }
        identity += std::to_string(size) + " " +
                    std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       time.time_since_epoch())
                                       .count()) +
                    "\n";
    }
    return identity;
}

}  // namespace

std::filesystem::path SignedIndexPair::CheckedRecordPathOf(const std::filesystem::path& index) {
    // For "a/index.bin" this is "a/.index.bin.checked".
    return index.parent_path() / ("." + index.filename().string() + ".checked");
}

void SignedIndexPair::RecordChecked(const std::filesystem::path& index) {
    const std::filesystem::path record = CheckedRecordPathOf(index);
    // Written aside and renamed, so a stop during the write leaves no half-written record under
    // the real name.
    const std::filesystem::path fresh = FreshPathOf(record);
    try {
        const std::string identity = IdentityOf(index);
        auto& files = FileSystem::Instance();
        auto file = files.OpenForWrite(fresh);
        file->Write(identity.data(), identity.size());
        file->Close();
        files.Replace(fresh, record);
    } catch (const std::exception& error) {
        // Without a record the next start checks the pair whole: slower, never less safe.
        engine::core::Log::Info(std::string("The check of the catalogue index was not recorded: ") +
                                error.what());
        // An earlier record goes too, and the error code keeps a failed removal from throwing out
        // of the handler.
        std::error_code ignored;
        std::filesystem::remove(fresh, ignored);
        std::filesystem::remove(record, ignored);
    }
}

bool SignedIndexPair::IsRecordedChecked(const std::filesystem::path& index) {
    auto& files = FileSystem::Instance();
    const std::filesystem::path record = CheckedRecordPathOf(index);
    if (!files.Exists(record)) {
        return false;
    }
    const std::string identity = IdentityOf(index);
    // An empty identity means a file is missing. It must not count as a match, because
    // RecordChecked stores whatever IdentityOf returned, even an empty string.
    return !identity.empty() && files.ReadAllBytes(record) == identity;
}

void SignedIndexPair::DropFresh(const std::filesystem::path& index) {
    std::error_code ignored;
    std::filesystem::remove(FreshPathOf(index), ignored);
    // The signature suffix goes on before ".new"; the other order would name a different file.
    std::filesystem::remove(FreshPathOf(SignaturePathOf(index)), ignored);
}

}  // namespace catalogue
