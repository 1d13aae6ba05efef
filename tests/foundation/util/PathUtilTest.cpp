/*
 * Checks how paths are rewritten, joined and confined to a folder. The functions are called on
 * plain strings, so the folders named here need not exist.
 */
#include "foundation/util/PathUtil.h"

#include <gtest/gtest.h>

namespace corvel {
namespace {

TEST(PathUtil, AssetPathsUseSlashesAndStartAtTheDataFolder) {
    // The folder is recognised although its slashes differ, and "Assets" takes its place; a path
    // outside it just gets its slashes turned.
    EXPECT_EQ(PathUtil::PathAsAssetPath("C:\\game\\data\\UI\\a.png", "C:/game/data"), "Assets/UI/a.png");
    EXPECT_EQ(PathUtil::PathAsAssetPath("D:\\elsewhere\\b.png", "C:/game/data"), "D:/elsewhere/b.png");
}

TEST(PathUtil, CombineLetsARootedRightPartWin) {
    // A drive letter counts as rooted too, and an empty side adds no slash.
    const struct {
        const char* left;
        const char* right;
        const char* joined;
    } cases[] = {{"a", "b", "a/b"},       {"a/", "b", "a/b"}, {"a", "/b", "/b"},
                 {"a", "C:\\b", "C:\\b"}, {"", "b", "b"},     {"a", "", "a"}};
    for (const auto& [left, right, joined] : cases) EXPECT_EQ(PathUtil::Combine(left, right), joined);
}

TEST(PathUtil, ChildPathRefusesNamesThatCouldLeaveTheirFolder) {
    EXPECT_EQ(PathUtil::ChildPath("cache", "Android/ui_main"), "cache/Android/ui_main");
    for (const char* name :
         {"", "..", "../x", "a/../../x", "./x", "/etc/passwd", "a//b", "a/", "C:x", "a\\..\\b"}) {
        EXPECT_THROW(PathUtil::ChildPath("cache", name), std::invalid_argument) << name;
    }
    // The length keeps the zero byte in the name; a C string would end at "a".
    EXPECT_THROW(PathUtil::ChildPath("cache", std::string("a\0b", 3)), std::invalid_argument);
}

}  // namespace
}  // namespace corvel
