#include "engine/archive/DownloadCache.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "engine/archive/ArchiveName.h"
#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/HttpRequest.h"

namespace corvel::engine {
namespace {

/// Whether a file of the cache folder is a version of the named archive: "<name>-<32 hex digits>",
/// perhaps with the ".tmp" of a write that was cut short.
bool IsVersionOf(std::string_view file, std::string_view name) {
    if (!file.starts_with(name) || file.size() <= name.size() || file[name.size()] != '-') return false;
    auto rest = file.substr(name.size() + 1);
    if (rest.ends_with(".tmp")) rest.remove_suffix(4);
    return ArchiveHash::Parse(rest).has_value();
}

/// Makes the folder and any missing parent, each readable by the owner alone, as the kept files are; gives
/// why the first that could not be made was not.
std::error_code MakeOwnerOnlyFolders(const std::filesystem::path& folder) {
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error)) return {};
    if (const auto above = MakeOwnerOnlyFolders(folder.parent_path())) return above;
    if (std::filesystem::create_directory(folder, error))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    return error;
}

/// Makes the folder when it is missing, and tells why files cannot be written into it; none when they can.
std::optional<std::string> WhyNotWritable(const std::filesystem::path& folder) {
    if (const auto error = MakeOwnerOnlyFolders(folder)) return error.message();
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return "it is not a folder";
    // Asked of the system rather than read from the mode: a file system mounted read-only refuses even
    // the super-user.
    if (::access(folder.c_str(), W_OK) != 0) return std::error_code(errno, std::generic_category()).message();
    return std::nullopt;
}

}  // namespace

float ArchiveDownload::Progress() const {
    if (done) return 1;
    return request ? request->Progress() : 0;
}

void ArchiveDownload::Dispose() {
    if (request) request->Dispose();
    request.reset();
    if (!done) Fail("Download abandoned");
}

void ArchiveDownload::Succeed(std::shared_ptr<Archive> result, bool cached) {
    archive = std::move(result);
    fromCache = cached;
    stage = Stage::Finished;
    done = true;
    request.reset();
}

void ArchiveDownload::Fail(std::string why) {
    error = std::move(why);
    archive.reset();
    stage = Stage::Finished;
    done = true;
    if (request) request->Dispose();
    request.reset();
}

DownloadCache::DownloadCache(DataFolder folder, HttpClient& http, Archive::Limits limits)
    : folder(std::move(folder)), http(http), limits(limits) {}

DownloadCache::~DownloadCache() {
    Shutdown();
}

std::filesystem::path DownloadCache::CachedFile(std::string_view name, const ArchiveHash& hash) const {
    if (!IsSafeArchiveName(name))
        throw std::invalid_argument(fmt::format("\"{}\" is not an archive name", name));
    return folder.PathOf(fmt::format("{}/{}-{}", FOLDER, name, hash.ToString()));
}

std::shared_ptr<ArchiveDownload> DownloadCache::Start(std::string name) {
    auto download = std::make_shared<ArchiveDownload>(std::move(name));
    if (!IsSafeArchiveName(download->name)) {
        download->stage = ArchiveDownload::Stage::Refuse;
        download->error = "Refused to fetch an archive whose name is not a plain file name";
    }
    active.push_back(download);
    return download;
}

std::shared_ptr<ArchiveDownload> DownloadCache::Fetch(std::string name, std::string url,
                                                      std::optional<ArchiveHash> hash) {
    auto download = Start(std::move(name));
    if (download->stage == ArchiveDownload::Stage::Refuse) return download;
    download->url = std::move(url);
    download->hash = hash;
    std::error_code ignored;
    if (hash && std::filesystem::is_regular_file(CachedFile(download->name, *hash), ignored)) {
        download->stage = ArchiveDownload::Stage::ReadCache;
    } else {
        StartFetch(*download);
    }
    return download;
}

std::shared_ptr<ArchiveDownload> DownloadCache::ReadFile(std::string name, std::filesystem::path file) {
    auto download = Start(std::move(name));
    if (download->stage == ArchiveDownload::Stage::Refuse) return download;
    download->file = std::move(file);
    download->stage = ArchiveDownload::Stage::ReadFile;
    return download;
}

void DownloadCache::Poll() {
    // Index loop: nothing here starts a download, but a finished one leaves the list.
    for (std::size_t i = 0; i < active.size();) {
        auto download = active[i];
        if (!download->done) Advance(*download);
        if (download->done) {
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

bool DownloadCache::HasWorkDue() const {
    return std::any_of(active.begin(), active.end(), [](const auto& download) {
        return !download->done && (download->stage == ArchiveDownload::Stage::ReadCache ||
                                   download->stage == ArchiveDownload::Stage::ReadFile);
    });
}

void DownloadCache::Shutdown() {
    for (const auto& download : active) download->Dispose();
    active.clear();
}

void DownloadCache::Advance(ArchiveDownload& download) {
    switch (download.stage) {
        case ArchiveDownload::Stage::Refuse:
            download.Fail(download.error);
            break;
        case ArchiveDownload::Stage::ReadCache:
            ReadCached(download);
            break;
        case ArchiveDownload::Stage::ReadFile:
            ReadPackaged(download);
            break;
        case ArchiveDownload::Stage::Fetch:
            if (download.request && download.request->IsDone()) Receive(download);
            break;
        case ArchiveDownload::Stage::Finished:
            break;
    }
}

void DownloadCache::ReadCached(ArchiveDownload& download) {
    const auto file = CachedFile(download.name, *download.hash);
    std::string problem;
    try {
        download.Succeed(Archive::Open(download.name, file, limits, *download.hash), true);
        return;
    } catch (const ArchiveHashMismatch&) {
        problem = "its contents do not match its hash";
    } catch (const std::exception& error) {
        problem = error.what();
    }
    Log::Warning("Dropped the cached copy of archive \"{}\" and fetching it again: {}", download.name,
                 problem);
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    StartFetch(download);
}

void DownloadCache::StartFetch(ArchiveDownload& download) {
    download.stage = ArchiveDownload::Stage::Fetch;
    // Beside the kept copies, so that a whole one is renamed into place; a ".tmp" that a crash leaves is
    // cleared with the archive's other versions.
    download.part = download.hash ? std::filesystem::path(CachedFile(download.name, *download.hash)) += ".tmp"
                                  : folder.PathOf(fmt::format("{}/{}.tmp", FOLDER, download.name));
    if (const auto why = WhyNotWritable(download.part.parent_path())) {
        // A read-only data folder: the game runs all the same, with each archive fetched into memory and
        // kept nowhere.
        if (!toldNotKept) {
            toldNotKept = true;
            Log::Warning("Archives cannot be kept in {} ({}); each is fetched again when it is needed",
                         download.part.parent_path().string(), *why);
        }
        download.part.clear();
        download.request = http.Get(download.url);
        return;
    }
    download.request = http.Get(download.url, {.headers = {}, .timeout = {}, .bodyFile = download.part});
}

void DownloadCache::ReadPackaged(ArchiveDownload& download) {
    try {
        auto archive = Archive::Open(download.file, limits);
        download.Succeed(std::move(archive), false);
    } catch (const ArchiveError& error) {
        download.Fail(error.what());
    }
}

void DownloadCache::Receive(ArchiveDownload& download) {
    const auto& request = *download.request;
    if (!request.Succeeded()) {
        download.Fail(fmt::format("Archive \"{}\" could not be downloaded from {}: {}", download.name,
                                  request.Url(), request.Error()));
        return;
    }
    // The part file is the download's from here on; it goes unless it is kept. The archive reads from the
    // file it opened, which stays with it whether the file is then renamed into the cache or removed.
    const auto failed = [&](std::string why) {
        std::error_code ignored;
        if (!download.part.empty()) std::filesystem::remove(download.part, ignored);
        download.Fail(std::move(why));
    };
    std::shared_ptr<Archive> archive;
    try {
        if (download.part.empty()) {
            // No cache to keep it in: the archive came into memory, and stays there.
            const auto text = request.Text();
            std::vector<std::uint8_t> bytes(text.begin(), text.end());
            const auto arrived = ArchiveHash::Of(bytes);
            if (download.hash && arrived != *download.hash) throw ArchiveHashMismatch("", arrived);
            archive = Archive::FromBytes(download.name, std::move(bytes), limits);
        } else {
            archive = Archive::Open(download.name, download.part, limits, download.hash);
        }
    } catch (const ArchiveHashMismatch& mismatch) {
        return failed(fmt::format("Archive \"{}\" arrived with hash {} where the manifest gives {}",
                                  download.name, mismatch.found.ToString(), download.hash->ToString()));
    } catch (const std::exception& error) {
        return failed(error.what());
    }
    // What was fetched into memory leaves nothing to keep.
    if (!download.part.empty()) {
        if (download.hash) {
            Keep(download);
        } else {
            std::error_code ignored;
            std::filesystem::remove(download.part, ignored);
        }
    }
    download.Succeed(std::move(archive), false);
}

void DownloadCache::Keep(const ArchiveDownload& download) {
    const auto file = CachedFile(download.name, *download.hash);
    std::error_code renamed;
    std::filesystem::rename(download.part, file, renamed);
    if (renamed) {
        // The archive is in hand all the same; it will be fetched again next time.
        Log::Warning("Could not keep archive \"{}\" in the download cache: {}", download.name,
                     renamed.message());
        std::error_code ignored;
        std::filesystem::remove(download.part, ignored);
        return;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        const auto other = entry.path().filename().string();
        if (entry.path() != file && IsVersionOf(other, download.name)) {
            std::error_code ignored;
            std::filesystem::remove(entry.path(), ignored);
        }
    }
}

}  // namespace corvel::engine
