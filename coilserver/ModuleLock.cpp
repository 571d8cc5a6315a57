#include "ModuleLock.h"

#include <atomic>

namespace {
std::atomic<long> Count{0};
}

void ModuleLock::Acquire() { Count.fetch_add(1, std::memory_order_relaxed); }
void ModuleLock::Release() { Count.fetch_sub(1, std::memory_order_acq_rel); }
bool ModuleLock::Held() { return Count.load(std::memory_order_acquire) != 0; }
