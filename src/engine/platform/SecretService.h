#pragma once

#include <memory>
#include <string>

#include "engine/platform/SecretStore.h"

namespace corvel::engine {

/// Credentials in the desktop's secret service (the keyring of the session), each entry marked with the
/// data folder so that two installs of the program keep theirs apart.
class SecretService final : public SecretStore {
public:
    /// The service, or null when the session has no bus or no secret service answers on it.
    static std::unique_ptr<SecretService> Connect(std::string folder);

    std::optional<std::string> Get(std::string_view name) const override;
    void Set(std::string_view name, std::string_view value) override;
    void Remove(std::string_view name) override;

private:
    explicit SecretService(std::string folder) : folder(std::move(folder)) {}

    std::string folder;
};

}  // namespace corvel::engine
