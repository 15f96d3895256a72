#include "game/creatures/HunterList.h"

#include <bit>
#include <memory>
#include <vector>

#include "game/creatures/BrainComponent.h"

namespace Ostrel {

namespace {

constexpr size_t kPerBlock = 7;
// Blocks come in pages that never move, so growing the pool keeps every
// entry where it is; each page is twice the one before, so a crowd that
// hunts more and more reaches its need in a few heap blocks.
constexpr size_t kFirstPage = 512;

// Page p holds blocks [kFirstPage * (2^p - 1), kFirstPage * (2^(p+1) - 1)).
size_t PageOf(size_t block) { return size_t(std::bit_width(block / kFirstPage + 1)) - 1; }
size_t PageStart(size_t page) { return kFirstPage * ((size_t(1) << page) - 1); }

struct Block {
    engine::Ref<BrainComponent> hunters[kPerBlock];
    int32_t next = -1;
};

class HunterPool {
public:
    size_t InUse() const { return inUse; }
    Block& operator[](int32_t i) {
        const size_t page = PageOf(size_t(i));
        return pages[page][size_t(i) - PageStart(page)];
    }

    int32_t Take() {
        if (free < 0) Grow();
        const int32_t i = free;
        Block& b = (*this)[i];
        free = b.next;
        b.next = -1;
        ++inUse;
        return i;
    }
    // Hands back the chain that starts at `i`, its entries emptied.
    void Give(int32_t i) {
        while (i >= 0) {
            Block& b = (*this)[i];
            for (auto& hunter : b.hunters) hunter.Reset();
            const int32_t next = b.next;
            b.next = free;
            free = i;
            --inUse;
            i = next;
        }
    }

private:
    void Grow() {
        const size_t base = PageStart(pages.size());
        const size_t count = kFirstPage << pages.size();
        pages.push_back(std::make_unique<Block[]>(count));
        Block* page = pages.back().get();
        for (size_t k = count; k-- > 0;) {
            page[k].next = free;
            free = int32_t(base + k);
        }
    }

    std::vector<std::unique_ptr<Block[]>> pages;
    int32_t free = -1;
    size_t inUse = 0;
};

// Never torn down: a food in a scene that outlives the program's statics
// still hands its blocks back.
HunterPool& Pool() {
    static HunterPool& pool = *new HunterPool;
    return pool;
}

}  // namespace

void HunterList::Add(BrainComponent* brain) {
    HunterPool& pool = Pool();
    engine::Ref<BrainComponent>* gone = nullptr;
    size_t seen = 0;
    for (int32_t i = first; i >= 0; i = pool[i].next) {
        Block& b = pool[i];
        for (size_t k = 0; k < kPerBlock && seen < size; ++k, ++seen) {
            engine::Ref<BrainComponent>& known = b.hunters[k];
            if (known == brain) return;
            if (!gone && !known) gone = &known;
        }
    }
    if (gone) {
        *gone = brain;
        return;
    }
    if (size % kPerBlock == 0) {
        const int32_t block = pool.Take();
        if (last >= 0)
            pool[last].next = block;
        else
            first = block;
        last = block;
    }
    pool[last].hunters[size % kPerBlock] = brain;
    ++size;
}

BrainComponent* HunterList::At(size_t i) const {
    if (i >= size) return nullptr;
    HunterPool& pool = Pool();
    int32_t block = first;
    for (size_t skip = i / kPerBlock; skip > 0; --skip) block = pool[block].next;
    return pool[block].hunters[i % kPerBlock].Get();
}

size_t HunterList::BlocksInUse() { return Pool().InUse(); }

void HunterList::Clear() {
    if (first < 0) return;
    Pool().Give(first);
    first = last = -1;
    size = 0;
}

}  // namespace Ostrel
