#include "engine/platform/SecretService.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace corvel::engine {
namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        SecretSchema made{};
        made.name = "org.corvel.Credential";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"folder", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

/// Frees a GLib error when it goes out of scope.
struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder() {
        if (error) g_error_free(error);
    }
    std::string_view Message() const { return error && error->message ? error->message : "unknown error"; }
};

bool SessionBusExists() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

}  // namespace

std::unique_ptr<SecretService> SecretService::Connect(std::string folder) {
    // Without a session bus, GLib would try to start one for us; a desktop has one already.
    if (!SessionBusExists()) return nullptr;
    ErrorHolder probe;
    gchar* found = secret_password_lookup_sync(Schema(), nullptr, &probe.error, "folder", folder.c_str(),
                                               "name", "", nullptr);
    if (found) secret_password_free(found);
    if (probe.error) {
        Log::Info("The secret service does not answer: {}", probe.Message());
        return nullptr;
    }
    return std::unique_ptr<SecretService>(new SecretService(std::move(folder)));
}

std::optional<std::string> SecretService::Get(std::string_view name) const {
    const std::string key(name);
    ErrorHolder failure;
    gchar* value = secret_password_lookup_sync(Schema(), nullptr, &failure.error, "folder", folder.c_str(),
                                               "name", key.c_str(), nullptr);
    if (failure.error) {
        Log::Error("Could not read the credential \"{}\" from the secret service: {}", key,
                   failure.Message());
        return std::nullopt;
    }
    if (!value) return std::nullopt;
    std::string result(value);
    secret_password_free(value);
    return result;
}

void SecretService::Set(std::string_view name, std::string_view value) {
    const std::string key(name);
    const std::string secret(value);
    const std::string label = "Corvel " + key;
    ErrorHolder failure;
    secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                               &failure.error, "folder", folder.c_str(), "name", key.c_str(), nullptr);
    if (failure.error)
        Log::Error("Could not store the credential \"{}\" in the secret service: {}", key, failure.Message());
}

void SecretService::Remove(std::string_view name) {
    const std::string key(name);
    ErrorHolder failure;
    secret_password_clear_sync(Schema(), nullptr, &failure.error, "folder", folder.c_str(), "name",
                               key.c_str(), nullptr);
    if (failure.error)
        Log::Error("Could not remove the credential \"{}\" from the secret service: {}", key,
                   failure.Message());
}

}  // namespace corvel::engine
