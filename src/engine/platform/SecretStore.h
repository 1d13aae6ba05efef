#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace corvel::engine {

class DataFolder;

/// Keeps credentials apart from the plain preferences, by name: in the desktop's secret service when
/// one runs, else in an owner-only file of the data folder. A stored value is never logged.
class SecretStore {
public:
    /// The file's name where no secret service runs.
    static constexpr std::string_view SECRETS_FILE = "secrets";

    virtual ~SecretStore() = default;

    virtual std::optional<std::string> Get(std::string_view name) const = 0;
    virtual void Set(std::string_view name, std::string_view value) = 0;
    virtual void Remove(std::string_view name) = 0;

    /// The secret service when one answers, its entries told apart by the keyring name (the folder's path
    /// when none is given); else the file "secrets" in the folder.
    static std::unique_ptr<SecretStore> Open(const DataFolder& folder, std::string keyringName = {});
};

}  // namespace corvel::engine
