/*
 * Works on paths as plain text, without consulting the file system. Combine lets a rooted right
 * part replace the left one, so ChildPath refuses such names first, checks the rest part by part
 * and only then hands over to Combine. Both rely on the same test for a rooted path, so a change
 * to it alters both.
 */
#include "foundation/util/PathUtil.h"

#include <stdexcept>

namespace corvel {
namespace {

std::string Slashed(std::string_view path) {
    std::string out(path);
    for (auto& c : out)
        if (c == '\\') c = '/';
    return out;
}

bool IsRooted(std::string_view path) {
    if (path.empty()) return false;
    if (path[0] == '/' || path[0] == '\\') return true;
    return path.size() >= 2 && path[1] == ':' &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

std::string PathUtil::PathAsAssetPath(std::string_view path, std::string_view dataFolder) {
    auto slashed = Slashed(path);
    const auto folder = Slashed(dataFolder);
    if (!folder.empty() && slashed.starts_with(folder)) return "Assets" + slashed.substr(folder.size());
    return slashed;
}

std::string PathUtil::Combine(std::string_view left, std::string_view right) {
    if (left.empty() || IsRooted(right)) return std::string(right);
    if (right.empty()) return std::string(left);
    std::string joined(left);
    if (joined.back() != '/' && joined.back() != '\\') joined.push_back('/');
    joined += right;
    return joined;
}

std::string PathUtil::ChildPath(std::string_view folder, std::string_view relative) {
    const auto refuse = [&](std::string_view why) {
        throw std::invalid_argument("the name \"" + std::string(relative) + "\" " + std::string(why));
    };
    if (relative.empty()) refuse("is empty");
    if (IsRooted(relative)) refuse("is not relative");
    // The length of 3 is given because a view made from the bare literal would end before its NUL
    // and not search for that byte.
    if (relative.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos)
        refuse("holds a character that a file name may not");
    // Running on while start equals the size catches a trailing slash: "a/" comes round again at 2
    // with an empty part, while "a/b" ends at 4.
    for (std::size_t start = 0; start <= relative.size();) {
        const auto end = std::min(relative.find('/', start), relative.size());
        const auto part = relative.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") refuse("could leave its folder");
        start = end + 1;
    }
    return Combine(folder, relative);
}

}  // namespace corvel
