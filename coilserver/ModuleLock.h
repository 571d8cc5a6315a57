#pragma once

// The count of live objects, class factories and server locks of this library, which decides
// whether the runtime may unload it (DllCanUnloadNow). It is the one piece of state the
// library shares between objects, by the nature of that question; it is atomic.

namespace ModuleLock {
void Acquire();
void Release();
bool Held();
}  // namespace ModuleLock
