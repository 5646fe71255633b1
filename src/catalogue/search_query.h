#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "catalogue/content_kind.h"
#include "localization/language_id.h"

namespace catalogue {

// The list's order. With search text the best matches come first and the order decides only
// among equally good ones.
enum class SearchSort : uint8_t {
    Shuffled,  // the store's order (shuffled when the index was read)
    Newest,    // "Updated" newest first; items without a date after those with one
    AToZ,      // by the name in the query's language, case and accents aside; nameless last
};

// A set of kinds; empty means every item.
class KindFilter {
public:
    KindFilter() = default;
    KindFilter(std::initializer_list<ContentKind> kinds) {
        for (ContentKind kind : kinds) {
            Add(kind);
        }
    }

    void Add(ContentKind kind) { _bits |= Bit(kind); }
    void Remove(ContentKind kind) { _bits &= static_cast<uint8_t>(~Bit(kind)); }
    bool Contains(ContentKind kind) const { return (_bits & Bit(kind)) != 0; }
    bool IsEmpty() const { return _bits == 0; }
    bool operator==(const KindFilter&) const = default;

private:
    static uint8_t Bit(ContentKind kind) {
        return static_cast<uint8_t>(1u << static_cast<unsigned>(kind));
    }

    uint8_t _bits = 0;
};

struct SearchQuery {
    // What the user typed; blank lists every item that passes the filter, in Sort's order.
    std::string Text;
    // The interface language: its names rank first and A–Z sorts by them.
    localization::LanguageId Language = localization::LanguageId::English;
    KindFilter Kinds;
    SearchSort Sort = SearchSort::Shuffled;

    bool operator==(const SearchQuery&) const = default;
};

}  // namespace catalogue
