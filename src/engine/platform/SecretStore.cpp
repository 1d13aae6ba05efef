/*
 * Chooses the store for credentials: the secret service if Connect succeeds, else a SecretFile.
 */
#include "engine/platform/SecretStore.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/SecretFile.h"
#include "engine/platform/SecretService.h"

namespace corvel::engine {

std::unique_ptr<SecretStore> SecretStore::Open(const DataFolder& folder, std::string keyringName) {
    // The folder's path differs between two installs, so their entries stay apart in one keyring.
    if (keyringName.empty()) keyringName = folder.Root().string();
    if (auto service = SecretService::Connect(std::move(keyringName))) return service;
    auto file = folder.PathOf(SECRETS_FILE);
    Log::Info("No secret service runs; credentials are kept in {}", file.string());
    return std::make_unique<SecretFile>(std::move(file));
}

}  // namespace corvel::engine
