// The command's allocation functions: big blocks are asked to be backed by
// 2 MB pages.
//
// Filtering a big file allocates a few blocks of many megabytes (the text
// in UTF-16, the bracket memory of the filter, the output), each written
// once from start to end soon after. With 4 KB pages every 4 KB of them costs
// a page fault, and on big inputs those faults take as long as the
// filtering itself; with 2 MB pages (Linux transparent huge pages, on
// request) there is one fault per 2 MB. Small blocks go to malloc as usual.
//
// Only the executable defines these, not the library, so a program that
// links the library keeps its own allocator. Sanitizer builds keep theirs.
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr std::size_t GRANDE_PAGE = std::size_t{2} << 20;
// Below this a block holds less than one whole 2 MB page worth the advice.
constexpr std::size_t SEUIL = 2 * GRANDE_PAGE;

// The 2 MB pages wholly inside [debut, debut + taille). The advice only
// changes how pages not yet touched are provided, never their contents.
void ConseilleGrandesPages(void* debut, std::size_t taille) {
    const auto a = reinterpret_cast<std::uintptr_t>(debut);
    const std::uintptr_t d = (a + GRANDE_PAGE - 1) & ~(GRANDE_PAGE - 1);
    const std::uintptr_t f = (a + taille) & ~(GRANDE_PAGE - 1);
    if (f > d) madvise(reinterpret_cast<void*>(d), f - d, MADV_HUGEPAGE);
}

#ifdef __GLIBC__
// Blocks of SEUIL or more always in a mapping of their own. Left to itself,
// glibc raises that threshold up to 32 MB once a big block is freed; the
// filter's records that grow with the text (by realloc) would then grow in
// the heap by copies, each leaving the room it left resident.
[[maybe_unused]] const int seuilFixe = mallopt(M_MMAP_THRESHOLD, static_cast<int>(SEUIL));
#endif

void* Alloue(std::size_t taille) noexcept {
    void* p = std::malloc(taille == 0 ? 1 : taille);
    if (p != nullptr && taille >= SEUIL) ConseilleGrandesPages(p, taille);
    return p;
}

void* AlloueOuLance(std::size_t taille) {
    for (;;) {
        if (void* p = Alloue(taille)) return p;
        std::new_handler gestionnaire = std::get_new_handler();
        if (gestionnaire == nullptr) throw std::bad_alloc();
        gestionnaire();
    }
}

}  // namespace

void* operator new(std::size_t taille) { return AlloueOuLance(taille); }
void* operator new[](std::size_t taille) { return AlloueOuLance(taille); }
void* operator new(std::size_t taille, const std::nothrow_t&) noexcept {
    try {
        return AlloueOuLance(taille);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t taille, const std::nothrow_t& n) noexcept { return operator new(taille, n); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

#endif
