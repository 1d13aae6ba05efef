/*
 * Serves test archives over loopback HTTP together with a manifest that describes them. Publishing
 * stores a reply under the archive's path and rewrites the manifest, which is itself an archive
 * named after the platform. Requests are logged and then answered from the same reply table, so a
 * test can swap a reply midway and count fetches. One mutex guards the replies and the log; the
 * listings are used outside it, so publish from one thread at a time.
 */
#pragma once

#include <fmt/format.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../../engine/archive/ZipBuilder.h"
#include "../../engine/platform/LoopbackServer.h"
#include "engine/archive/ArchiveHash.h"
#include "engine/archive/ArchiveManifest.h"

namespace corvel::testing {

using engine::testing::Reply;
using engine::testing::ZipBuilder;
inline std::string AsTextOf(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

/// A content server of archives for the Linux platform, with the manifest that lists them.
class ArchiveServer {
public:
    // A request is logged before its reply is looked up, so paths answered with 404 count as
    // fetches too.
    ArchiveServer()
        : server([this](const engine::testing::ReceivedRequest& request) {
              std::lock_guard lock(mutex);
              received.push_back(request.target);
              const auto found = replies.find(request.target);
              return found == replies.end() ? Reply::Answer(404, "Not Found", "no such file") : found->second;
          }) {}

    std::string ContentUrl() const { return server.Url("/content"); }
    static std::string PathOf(const std::string& archive) { return "/content/AssetBundles/Linux/" + archive; }

    /// Serves an archive and lists it, with its hash and dependencies, in the next manifest.
    void Publish(const std::string& name, const ZipBuilder& zip, std::vector<std::string> dependencies = {}) {
        PublishBytes(name, zip.Bytes(), std::move(dependencies));
    }
    void PublishBytes(const std::string& name, const std::vector<std::uint8_t>& bytes,
                      std::vector<std::string> dependencies = {}, bool listedHashIsTrue = true) {
        auto hash = engine::ArchiveHash::Of(bytes);
        // Flipping one bit keeps the hash well formed but makes it differ from the hash of the
        // bytes served.
        if (!listedHashIsTrue) hash.bytes[0] ^= 1;
        listings[name] = {hash.ToString(), std::move(dependencies)};
        Set(PathOf(name), Reply::Answer(200, "OK", std::string(bytes.begin(), bytes.end())));
        WriteManifest();
    }
    /// Lists an archive that the server does not have.
    void ListOnly(const std::string& name) {
        // No reply is stored here, so a fetch of a name that was not published ends in the
        // handler's 404.
        listings[name] = {std::string(32, '0'), {}};
        WriteManifest();
    }
    void Set(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex);
        replies[path] = std::move(reply);
    }
    void Remove(const std::string& path) {
        std::lock_guard lock(mutex);
        replies.erase(path);
    }
    /// The paths asked for so far, in order.
    std::vector<std::string> Received() const {
        std::lock_guard lock(mutex);
        return received;
    }
    std::size_t CountOf(const std::string& archive) const {
        const auto all = Received();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), PathOf(archive)));
    }

private:
    struct Listing {
        std::string hash;
        std::vector<std::string> dependencies;
    };

    void WriteManifest() {
        std::string xml = "<AssetBundleManifest>\n";
        for (const auto& [name, listing] : listings) {
            xml += fmt::format("  <Archive name=\"{}\" hash=\"{}\">", name, listing.hash);
            for (const auto& dependency : listing.dependencies)
                xml += fmt::format("<Dependency name=\"{}\"/>", dependency);
            xml += "</Archive>\n";
        }
        xml += "</AssetBundleManifest>\n";
        // The manifest is served at /content/AssetBundles/Linux/Linux, and this replaces a reply
        // that a test had set on that path.
        const auto bytes = ZipBuilder().Add(std::string(engine::ArchiveManifest::ENTRY_NAME), xml).Bytes();
        Set(PathOf("Linux"), Reply::Answer(200, "OK", std::string(bytes.begin(), bytes.end())));
    }

    mutable std::mutex mutex;
    std::map<std::string, Reply> replies;
    std::map<std::string, Listing> listings;
    std::vector<std::string> received;
    // Declared last so that it is destroyed first: its handler uses the mutex, the replies and the
    // log, which must outlive it.
    engine::testing::LoopbackServer server;
};

}  // namespace corvel::testing
