#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/archive/Archive.h"
#include "engine/archive/ArchiveHash.h"
#include "engine/core/Application.h"
#include "engine/platform/DataFolder.h"

namespace corvel::engine {

class HttpClient;
class HttpRequest;

/// One archive on its way in, polled by its caller: from the download cache, from a file of the
/// installed package or from the content server. It is done at the earliest in the frame after the one
/// that asked for it, with the archive or with an error text.
class ArchiveDownload {
public:
    explicit ArchiveDownload(std::string name) : name(std::move(name)) {}
    ArchiveDownload(const ArchiveDownload&) = delete;
    ArchiveDownload& operator=(const ArchiveDownload&) = delete;

    const std::string& Name() const { return name; }
    bool IsDone() const { return done; }
    /// From 0 to 1; 1 once done.
    float Progress() const;
    /// Empty unless it failed.
    const std::string& Error() const { return error; }
    /// The archive once done without error; none otherwise.
    const std::shared_ptr<Archive>& Result() const { return archive; }
    /// Whether the archive was read from the download cache rather than fetched.
    bool CameFromCache() const { return fromCache; }

    /// Abandons it; a download that was not done is done with the error "Download abandoned".
    void Dispose();

private:
    friend class DownloadCache;
    enum class Stage { Refuse, ReadCache, ReadFile, Fetch, Finished };

    void Succeed(std::shared_ptr<Archive> result, bool cached);
    void Fail(std::string why);

    std::string name;
    std::string url;
    std::filesystem::path file;
    /// Where a fetched body is written as it arrives; empty for one fetched into memory.
    std::filesystem::path part;
    std::optional<ArchiveHash> hash;
    Stage stage = Stage::Fetch;
    std::shared_ptr<HttpRequest> request;
    std::shared_ptr<Archive> archive;
    std::string error;
    bool done = false;
    bool fromCache = false;
};

/// Brings archives in and keeps those of a known hash under the cache folder, in
/// archives/<name>-<hash>, so that an unchanged archive is fetched once. What the content server
/// sends goes into a file beside them as it arrives, never into memory whole, so that an answer that
/// does not end costs no more than the size limit on disk; a file is renamed into place once whole, checked
/// against its hash when it is read again (a damaged one is dropped and fetched anew), and replaces the older
/// versions of its archive. Every archive is then read from its file, entry by entry, not held in memory.
/// Names that are not plain archive names are refused, so that nothing is written outside the cache. Where
/// the cache folder cannot be written (a read-only data folder), archives are fetched into memory and kept
/// nowhere, and the log says so once. Advanced in Poll, after the HTTP client's.
class DownloadCache final : public FrameSystem {
public:
    /// The folder of the kept archives, in the folder the cache is given.
    static constexpr std::string_view FOLDER = "archives";

    /// The client must outlive the cache.
    DownloadCache(DataFolder folder, HttpClient& http, Archive::Limits limits = {});
    ~DownloadCache() override;

    /// An archive from the content server. With a hash the cached copy is used when it is there and
    /// sound, and what arrives must have that hash; without one it is always fetched and never kept.
    std::shared_ptr<ArchiveDownload> Fetch(std::string name, std::string url,
                                           std::optional<ArchiveHash> hash);
    /// An archive shipped in the installed package, read as it is.
    std::shared_ptr<ArchiveDownload> ReadFile(std::string name, std::filesystem::path file);

    void Poll() override;
    /// An archive to read from the cache or the package.
    bool HasWorkDue() const override;
    void Shutdown() override;

    /// Where the archive of that name and hash is kept; throws std::invalid_argument for an unsafe name.
    std::filesystem::path CachedFile(std::string_view name, const ArchiveHash& hash) const;
    std::size_t ActiveCount() const { return active.size(); }

private:
    std::shared_ptr<ArchiveDownload> Start(std::string name);
    void Advance(ArchiveDownload& download);
    void ReadCached(ArchiveDownload& download);
    void ReadPackaged(ArchiveDownload& download);
    void StartFetch(ArchiveDownload& download);
    void Receive(ArchiveDownload& download);
    void Keep(const ArchiveDownload& download);

    DataFolder folder;
    HttpClient& http;
    Archive::Limits limits;
    std::vector<std::shared_ptr<ArchiveDownload>> active;
    bool toldNotKept = false;
};

}  // namespace corvel::engine
