/*
 * Creates listeners without throwing: out of memory yields a Ref built from null, which addEntry
 * ignores.
 */
#include "engine/events/listeners.h"

#include <new>

namespace engine {

Ref<TouchListener> TouchListener::create() {
    return Ref<TouchListener>(new (std::nothrow) TouchListener());
}

Ref<KeyboardListener> KeyboardListener::create() {
    return Ref<KeyboardListener>(new (std::nothrow) KeyboardListener());
}

} // namespace engine
