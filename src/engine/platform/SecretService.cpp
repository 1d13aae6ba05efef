/*
 * Keeps credentials in the desktop's secret service through libsecret, which is loaded at run time
 * and called through a table of function pointers. Connect looks for a session bus, loads the
 * library and makes a trial lookup, and gives null when one of these fails. Get, Set and Remove
 * then use the table without testing it, so they rely on Connect having succeeded. Their failures
 * go to the log with the credential's name, and Set and Remove do not tell the caller.
 */
#include "engine/platform/SecretService.h"

#include <dlfcn.h>
#include <libsecret/secret.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <type_traits>

#include "engine/core/Log.h"

namespace corvel::engine {
namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        // The attributes left zeroed end the list, since libsecret stops at the first one without
        // a name.
        SecretSchema made{};
        made.name = "org.corvel.Credential";
        made.flags = SECRET_SCHEMA_NONE;
        made.attributes[0] = {"folder", SECRET_SCHEMA_ATTRIBUTE_STRING};
        made.attributes[1] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return made;
    }();
    return &schema;
}

/// The secret service's library and the GLib under it are large and start work of their own as they load,
/// so they are loaded only where a session bus may hold the service, and only once.
struct SecretLibrary {
    // decltype takes the signatures from the headers without using the functions, so these members
    // put no reference to the library into the program.
    decltype(&secret_password_lookup_sync) lookup;
    decltype(&secret_password_store_sync) store;
    decltype(&secret_password_clear_sync) clear;
    decltype(&secret_password_free) freePassword;
    decltype(&g_error_free) freeError;

    /// The library, or null when it is not installed.
    static const SecretLibrary* Get() {
        // A failed load is remembered too: later calls get null without trying again.
        static const std::optional<SecretLibrary> loaded = []() -> std::optional<SecretLibrary> {
            // RTLD_NOW makes a library with unresolved functions fail here instead of in the
            // middle of a later call.
            void* handle = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                Log::Info("The secret service's library cannot be loaded: {}", dlerror());
                return std::nullopt;
            }
            const auto find = [&](auto& function, const char* name) {
                function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
                return function != nullptr;
            };
            SecretLibrary library{};
            // g_error_free belongs to GLib, but the same handle finds it, because dlsym also
            // searches the libraries that the opened one depends on.
            if (!find(library.lookup, "secret_password_lookup_sync") ||
                !find(library.store, "secret_password_store_sync") ||
                !find(library.clear, "secret_password_clear_sync") ||
                !find(library.freePassword, "secret_password_free") ||
                !find(library.freeError, "g_error_free")) {
                Log::Info("The secret service's library lacks what the game needs");
                dlclose(handle);
                return std::nullopt;
            }
            return library;  // Kept loaded until the program ends, as GLib asks.
        }();
        return loaded ? &*loaded : nullptr;
    }
};

const SecretLibrary& Library() {
    return *SecretLibrary::Get();  // Connect checked that it loads; nothing else is reached before.
}

/// Frees a GLib error when it goes out of scope.
struct ErrorHolder {
    // GLib wants this null before a call and sets it on failure, so a holder serves one call and
    // is then tested.
    GError* error = nullptr;
    ~ErrorHolder() {
        if (error) Library().freeError(error);
    }
    std::string_view Message() const { return error && error->message ? error->message : "unknown error"; }
};

bool SessionBusExists() {
    // A variable that is set but empty counts as missing, and the socket in the runtime folder is
    // tried next.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    return runtime && *runtime && std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

}  // namespace

std::unique_ptr<SecretService> SecretService::Connect(std::string folder) {
    // Without a session bus, GLib would try to start one for us; a desktop has one already.
    if (!SessionBusExists() || !SecretLibrary::Get()) return nullptr;
    // The lookup is made for its error alone: finding nothing is a success, and a password that
    // does turn up is freed unread.
    ErrorHolder probe;
    gchar* found =
        Library().lookup(Schema(), nullptr, &probe.error, "folder", folder.c_str(), "name", "", nullptr);
    if (found) Library().freePassword(found);
    if (probe.error) {
        Log::Info("The secret service does not answer: {}", probe.Message());
        return nullptr;
    }
    return std::unique_ptr<SecretService>(new SecretService(std::move(folder)));
}

std::optional<std::string> SecretService::Get(std::string_view name) const {
    // The C functions need text that ends in a null, which a string_view does not promise.
    const std::string key(name);
    ErrorHolder failure;
    gchar* value = Library().lookup(Schema(), nullptr, &failure.error, "folder", folder.c_str(), "name",
                                    key.c_str(), nullptr);
    // Tested before the value, because a null value stands both for a failure and for a name with
    // no entry.
    if (failure.error) {
        Log::Error("Could not read the credential \"{}\" from the secret service: {}", key,
                   failure.Message());
        return std::nullopt;
    }
    if (!value) return std::nullopt;
    std::string result(value);
    Library().freePassword(value);
    return result;
}

void SecretService::Set(std::string_view name, std::string_view value) {
    const std::string key(name);
    const std::string secret(value);
    const std::string label = "Corvel " + key;
    ErrorHolder failure;
    // An entry with the same folder and name is replaced; the label is just what a keyring program
    // shows.
    Library().store(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(), nullptr,
                    &failure.error, "folder", folder.c_str(), "name", key.c_str(), nullptr);
    if (failure.error)
        Log::Error("Could not store the credential \"{}\" in the secret service: {}", key, failure.Message());
}

// Removing a name that has no entry is no failure: libsecret sets no error for it, so nothing is
// logged.
void SecretService::Remove(std::string_view name) {
    const std::string key(name);
    ErrorHolder failure;
    Library().clear(Schema(), nullptr, &failure.error, "folder", folder.c_str(), "name", key.c_str(),
                    nullptr);
    if (failure.error)
        Log::Error("Could not remove the credential \"{}\" from the secret service: {}", key,
                   failure.Message());
}

}  // namespace corvel::engine
