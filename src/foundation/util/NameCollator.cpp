#include "foundation/util/NameCollator.h"

#include <stdexcept>
#include <string_view>

#include <unicode/coll.h>
#include <unicode/locid.h>

namespace corvel {

struct NameCollator::Impl {
    std::unique_ptr<icu::Collator> collator;
};

namespace {

// Under a C or POSIX locale (LANG=C.UTF-8, the default of many machines) the text library names the
// language "en_US_POSIX", whose order is that of the code points: "Banana" before "apple". Nobody who runs
// without a language asks for that, so such a locale sorts names by the root order, as English does.
icu::Locale CollationLocale(const icu::Locale& locale) {
    return std::string_view(locale.getVariant()) == "POSIX" ? icu::Locale::getRoot() : locale;
}

std::unique_ptr<icu::Collator> MakeCollator(const icu::Locale& requested) {
    const icu::Locale locale = CollationLocale(requested);
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status) || !collator) {
        status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (U_FAILURE(status) || !collator) throw std::runtime_error("no collation data for sorting names");
    return collator;
}

}  // namespace

NameCollator::NameCollator()
    : impl(std::make_shared<const Impl>(Impl{MakeCollator(icu::Locale::getDefault())})) {}

NameCollator::NameCollator(const std::string& locale)
    : impl(std::make_shared<const Impl>(Impl{MakeCollator(icu::Locale(locale.c_str()))})) {}

int NameCollator::Compare(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const auto order =
        impl->collator->compareUTF8(icu::StringPiece(a.data(), std::int32_t(a.size())),
                                    icu::StringPiece(b.data(), std::int32_t(b.size())), status);
    if (U_FAILURE(status)) return a.compare(b);
    return order == UCOL_LESS ? -1 : order == UCOL_GREATER ? 1 : 0;
}

}  // namespace corvel
