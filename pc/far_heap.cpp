// The far heap of ordinary memory, with the budget the machine was given,
// so that a program's "no memory" paths can be reached.
#include <cstdlib>

#include "pc/dos_impl.h"

namespace pc {

void* Dos::farmalloc(uint32_t size) {
    if (size == 0 || impl_->heap_used + size > impl_->heap_budget) return nullptr;
    void* p = std::malloc(size);
    if (!p) return nullptr;
    impl_->heap[p] = size;
    impl_->heap_used += size;
    return p;
}

void Dos::farfree(void* p) {
    // Only blocks of this heap are given back; anything else is left alone.
    auto it = impl_->heap.find(p);
    if (it == impl_->heap.end()) return;
    impl_->heap_used -= it->second;
    std::free(p);
    impl_->heap.erase(it);
}

uint32_t Dos::farcoreleft() const { return uint32_t(impl_->heap_budget - impl_->heap_used); }

void Dos::Impl::free_heap() {
    for (auto& [p, size] : heap) std::free(p);
    heap.clear();
    heap_used = 0;
}

}  // namespace pc
