#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace corvel {

/// Orders names as people of a language expect ("émile" between "Emil" and "Eric", case a tie-breaker),
/// for rosters, friend lists and guild lists. Making one is costly: keep it for the length of a sort. Copies
/// share one collation table, so a copy is cheap and serves as the comparison of std::sort.
class NameCollator {
public:
    /// The device's language.
    NameCollator();
    /// A language by its locale name, such as "en" or "sv"; an unknown one falls back to the root order.
    explicit NameCollator(const std::string& locale);

    /// Negative, zero or positive as a sorts before, with or after b.
    int Compare(std::string_view a, std::string_view b) const;
    bool operator()(std::string_view a, std::string_view b) const { return Compare(a, b) < 0; }

private:
    struct Impl;
    std::shared_ptr<const Impl> impl;
};

}  // namespace corvel
