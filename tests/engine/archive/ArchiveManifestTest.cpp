/*
 * Builds manifests as text, parses them and checks the answers and the error messages. ArchiveLine
 * writes one archive on one line, ManifestOf wraps such lines in the root element, and ErrorOf
 * turns a thrown ArchiveError into its message. Faults in the list itself are found by Parse,
 * while a dependency loop is reported when AllDependencies walks from a given archive.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/archive/Archive.h"
#include "engine/archive/ArchiveManifest.h"

namespace corvel::engine {
namespace {

constexpr std::string_view HASH_A = "00112233445566778899aabbccddeeff";
// In capitals on purpose: the manifest must read either case and give the hash back in small
// letters.
constexpr std::string_view HASH_B = "FFEEDDCCBBAA99887766554433221100";

std::string ManifestOf(std::string_view body) {
    return fmt::format("<AssetBundleManifest>\n{}</AssetBundleManifest>\n", body);
}

std::string ArchiveLine(std::string_view name, std::initializer_list<std::string_view> dependencies = {}) {
    std::string line = fmt::format("  <Archive name=\"{}\" hash=\"{}\">", name, HASH_A);
    for (const auto dependency : dependencies) line += fmt::format("<Dependency name=\"{}\"/>", dependency);
    return line + "</Archive>\n";
}

// Give a root to walk its dependencies as well as parse. Without an error it returns a text that
// no expected message matches, so the caller's comparison fails.
std::string ErrorOf(std::string_view xml, std::string_view root = {}) {
    try {
        const auto manifest = ArchiveManifest::Parse(xml);
        if (!root.empty()) manifest->AllDependencies(root);
    } catch (const ArchiveError& error) {
        return error.what();
    }
    return "no error";
}

TEST(ArchiveManifest, GivesHashesVariantsAndEveryDependencyOnceWithTheNeededFirst) {
    // The battle names the wolf and the bear before their own lines, so a dependency may be listed
    // later than the archive that needs it.
    const auto manifest = ArchiveManifest::Parse(ManifestOf(
        fmt::format("  <Archive name=\"battle\" hash=\"{}\"><Dependency name=\"wolf\"/><Dependency "
                    "name=\"bear\"/></Archive>\n",
                    HASH_B) +
        ArchiveLine("wolf", {"fur", "shared"}) + ArchiveLine("bear", {"fur"}) +
        ArchiveLine("fur", {"shared"}) + ArchiveLine("shared") + ArchiveLine("hero.hd") +
        ArchiveLine("hero.sd") + ArchiveLine("hero")));

    EXPECT_EQ(manifest->Name(), "AssetBundleManifest");
    EXPECT_EQ(manifest->Archives().size(), 8u);
    EXPECT_EQ(manifest->HashOf("battle")->ToString(), "ffeeddccbbaa99887766554433221100");
    EXPECT_EQ(manifest->HashOf("wolf")->ToString(), HASH_A);
    // An unlisted name gives an empty result here and an empty list of dependencies below, not an
    // error.
    EXPECT_FALSE(manifest->HashOf("dragon"));
    // Each archive follows what it needs: the wolf leads to fur and fur to shared, giving shared,
    // fur, wolf. The bear then adds only itself, as fur is already there, and the battle is left
    // out of its own list.
    EXPECT_EQ(manifest->AllDependencies("battle"),
              (std::vector<std::string>{"shared", "fur", "wolf", "bear"}));
    EXPECT_EQ(manifest->AllDependencies("fur"), (std::vector<std::string>{"shared"}));
    EXPECT_TRUE(manifest->AllDependencies("shared").empty());
    EXPECT_TRUE(manifest->AllDependencies("dragon").empty());
    // What follows the dot is the variant, so the plain hero is not in the list.
    EXPECT_EQ(manifest->ArchivesWithVariant(), (std::vector<std::string>{"hero.hd", "hero.sd"}));
}

TEST(ArchiveManifest, ADependencyLoopIsAnErrorThatNamesTheLoop) {
    const auto loop = ManifestOf(ArchiveLine("a", {"b"}) + ArchiveLine("b", {"c"}) + ArchiveLine("c", {"a"}) +
                                 ArchiveLine("user", {"b"}) + ArchiveLine("self", {"self"}));
    EXPECT_EQ(ErrorOf(loop, "a"), "The dependencies of \"a\" run in a loop: a -> b -> c -> a");
    // The user only leads into the loop and is not part of it, so the path begins at b, where the
    // loop is entered.
    EXPECT_EQ(ErrorOf(loop, "user"), "The dependencies of \"user\" run in a loop: b -> c -> a -> b");
    EXPECT_EQ(ErrorOf(loop, "self"), "The dependencies of \"self\" run in a loop: self -> self");
}

TEST(ArchiveManifest, ALongChainIsWalkedWithoutDeepRecursion) {
    std::string body;
    constexpr int LENGTH = 50'000;
    // Each archive needs the next and the last needs none. A call nested for every link would go
    // 50,000 deep and could exhaust the stack.
    for (int i = 0; i < LENGTH; ++i)
        body += i + 1 < LENGTH ? ArchiveLine(fmt::format("a{}", i), {fmt::format("a{}", i + 1)})
                               : ArchiveLine(fmt::format("a{}", i));
    const auto manifest = ArchiveManifest::Parse(ManifestOf(body));
    const auto all = manifest->AllDependencies("a0");
    ASSERT_EQ(all.size(), static_cast<std::size_t>(LENGTH - 1));
    // The far end of the chain needs nothing, so it has to come first.
    EXPECT_EQ(all.front(), fmt::format("a{}", LENGTH - 1));
}

TEST(ArchiveManifest, ADamagedManifestIsRefusedWithTheLine) {
    const struct {
        std::string xml;
        const char* error;
    } cases[] = {
        {"<AssetBundleManifest><Archive", "The archive manifest is damaged at line 1: "},
        {"<Manifest/>", "The archive manifest is damaged: its root is <Manifest>, not <AssetBundleManifest>"},
        {ManifestOf(ArchiveLine("ok") + ArchiveLine("../x")),
         "The archive manifest is damaged at line 3: \"../x\" is not an archive name"},
        {ManifestOf(ArchiveLine("a/b")), "\"a/b\" is not an archive name"},
        {ManifestOf("  <Archive name=\"x\" hash=\"abc\"/>\n"), "archive \"x\" has no 32-digit hash"},
        {ManifestOf(ArchiveLine("x") + ArchiveLine("x")), "it lists \"x\" twice"},
        {ManifestOf(ArchiveLine("x", {"ghost"})), "\"x\" needs \"ghost\", which it does not list"},
        {ManifestOf(ArchiveLine("x", {"../../etc"})), "\"x\" needs \"../../etc\", which it does not list"},
        {ManifestOf("  <Bundle/>\n"), "<Bundle> is not an archive"},
    };
    // The expected texts are fragments, since some leave out the line number and the first stops
    // where the detail of the XML error begins.
    for (const auto& [xml, error] : cases) {
        const auto got = ErrorOf(xml);
        EXPECT_NE(got.find(error), std::string::npos) << got;
    }
}

}  // namespace
}  // namespace corvel::engine
