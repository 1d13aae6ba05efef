/*
 * Opens the secret store with no session bus to be found, so that it falls back to a file, and
 * follows one password through being missing, set, read by a later store, emptied and removed.
 * Along the way it checks that the value shows up neither in the preferences nor in the log.
 */
#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SecretFile.h"
#include "engine/platform/SecretStore.h"

namespace corvel::engine {
namespace {

using testing::ScopedEnvironment;
using testing::TemporaryFolder;

TEST(SecretStore, WithoutASecretServiceKeepsSecretsInTheirOwnOwnerOnlyFile) {
    // A null value removes the variable until the test ends.
    ScopedEnvironment noBus("DBUS_SESSION_BUS_ADDRESS", nullptr);
    ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", nullptr);
    TemporaryFolder temporary;
    const DataFolder folder(temporary.Path());
    std::vector<std::string> logged;
    ScopedLogSink sink([&](LogLevel, std::string_view message) { logged.emplace_back(message); });

    Preferences preferences(folder.PathOf("preferences"));
    preferences.SetString("USERNAME", "ann");
    {
        const auto store = SecretStore::Open(folder);
        EXPECT_EQ(store->Get("PASSWORD"), std::nullopt);
        store->Set("PASSWORD", "c0ffee-digest");
    }
    // A second store on the same folder, so the value has to come from the file.
    const auto store = SecretStore::Open(folder);
    EXPECT_EQ(store->Get("PASSWORD"), "c0ffee-digest");
    EXPECT_EQ(testing::ModeOf(folder.PathOf("secrets")), 0600u);
    EXPECT_FALSE(Preferences(folder.PathOf("preferences")).HasKey("PASSWORD"));
    EXPECT_EQ(testing::ReadText(folder.PathOf("preferences")).find("c0ffee"), std::string::npos);

    // An empty secret is still a secret; Remove is what makes Get return nothing.
    store->Set("PASSWORD", "");
    EXPECT_EQ(store->Get("PASSWORD"), "");
    store->Remove("PASSWORD");
    EXPECT_EQ(SecretStore::Open(folder)->Get("PASSWORD"), std::nullopt);
    for (const auto& line : logged) EXPECT_EQ(line.find("c0ffee"), std::string::npos) << line;
}

}  // namespace
}  // namespace corvel::engine
