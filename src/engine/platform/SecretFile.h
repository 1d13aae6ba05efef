#pragma once

#include <filesystem>

#include "engine/platform/Preferences.h"
#include "engine/platform/SecretStore.h"

namespace corvel::engine {

/// Credentials in an owner-only file of their own, for a desktop without a secret service. The file is
/// written like the preferences, atomically, and never shares their file.
class SecretFile final : public SecretStore {
public:
    explicit SecretFile(std::filesystem::path file) : entries(std::move(file)) {}

    std::optional<std::string> Get(std::string_view name) const override;
    void Set(std::string_view name, std::string_view value) override;
    void Remove(std::string_view name) override;

private:
    Preferences entries;
};

}  // namespace corvel::engine
