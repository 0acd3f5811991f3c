// Look-up of the keys known by name.
#include "console/scancodes.h"

#include <cstring>

namespace waitline {

const NamedKey* find_named_key(const char* name, int length) {
    for (const NamedKey& key : NAMED_KEYS) {
        if (static_cast<int>(std::strlen(key.name)) == length &&
            std::memcmp(key.name, name, static_cast<size_t>(length)) == 0)
            return &key;
    }
    return nullptr;
}

}  // namespace waitline
