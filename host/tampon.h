// TamponPlat: a growing array of trivially copyable elements, for the few
// records that can grow with the text (bracket answers, scan stacks, style
// spans). Once big, its room grows by realloc, which moves a big block by
// remapping its pages (glibc) instead of copying it: growing never holds the
// old block and the new one at once, as a std::vector does, which doubles
// the peak. Small, it takes its room from operator new, as the rest of the
// library does (a program that replaces it sees those allocations).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace kvo {

template <class T>
class TamponPlat {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    TamponPlat() = default;
    TamponPlat(const TamponPlat& autre) { *this = autre; }
    TamponPlat(TamponPlat&& autre) noexcept { Echange(autre); }
    TamponPlat& operator=(const TamponPlat& autre) {
        if (this != &autre) {
            taille_ = 0;
            reserve(autre.taille_);
            if (autre.taille_ != 0) std::memcpy(static_cast<void*>(d_), autre.d_, autre.taille_ * sizeof(T));
            taille_ = autre.taille_;
        }
        return *this;
    }
    TamponPlat& operator=(TamponPlat&& autre) noexcept {
        TamponPlat vide;
        vide.Echange(autre);
        Echange(vide);
        return *this;
    }
    ~TamponPlat() { Libere(); }

    size_t size() const { return taille_; }
    bool empty() const { return taille_ == 0; }
    T* begin() { return d_; }
    T* end() { return d_ + taille_; }
    const T* begin() const { return d_; }
    const T* end() const { return d_ + taille_; }
    T& operator[](size_t k) { return d_[k]; }
    const T& operator[](size_t k) const { return d_[k]; }
    T& back() { return d_[taille_ - 1]; }
    const T& back() const { return d_[taille_ - 1]; }

    void push_back(const T& t) {
        if (taille_ == capacite_) Agrandis(taille_ + 1);
        d_[taille_++] = t;
    }
    template <class... A>
    T& emplace_back(A&&... a) {
        if (taille_ == capacite_) Agrandis(taille_ + 1);
        return *::new (static_cast<void*>(d_ + taille_++)) T(std::forward<A>(a)...);
    }
    void pop_back() { --taille_; }
    void clear() { taille_ = 0; }
    // Room for n elements in all; throws std::bad_alloc when it cannot be had.
    void reserve(size_t n) {
        if (n > capacite_) Realloue(n);
    }
    // Removes [a, b), keeping the order of what follows.
    void erase(T* a, T* b) {
        if (a == b) return;  // a may be null, which memmove may not take
        std::memmove(static_cast<void*>(a), b, static_cast<size_t>(end() - b) * sizeof(T));
        taille_ -= static_cast<size_t>(b - a);
    }

private:
    // From this size of room on (in bytes), the block is malloc's.
    static constexpr size_t GRAND = size_t{1} << 20;

    bool EnGrand() const { return capacite_ * sizeof(T) >= GRAND; }
    void Agrandis(size_t n) { Realloue(std::max(n, capacite_ < 8 ? size_t{8} : capacite_ * 2)); }
    // Room for n > capacite_ elements, the elements kept; on failure,
    // std::bad_alloc and the block as it was.
    void Realloue(size_t n) {
        if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
        const size_t octets = n * sizeof(T);
        void* p;
        if (octets >= GRAND && EnGrand()) {
            p = std::realloc(static_cast<void*>(d_), octets);
            if (p == nullptr) throw std::bad_alloc();
        } else {
            p = octets >= GRAND ? std::malloc(octets) : ::operator new(octets);
            if (p == nullptr) throw std::bad_alloc();
            if (taille_ != 0) std::memcpy(p, static_cast<const void*>(d_), taille_ * sizeof(T));
            Libere();
        }
        d_ = static_cast<T*>(p);
        capacite_ = n;
    }
    // GCC cannot tell that a block from realloc is always big: it sees a
    // path from realloc to operator delete that the size rules out.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-dealloc"
#endif
    void Libere() noexcept {
        if (d_ == nullptr) return;
        if (EnGrand()) std::free(d_);
        else ::operator delete(static_cast<void*>(d_));
    }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    void Echange(TamponPlat& autre) noexcept {
        std::swap(d_, autre.d_);
        std::swap(taille_, autre.taille_);
        std::swap(capacite_, autre.capacite_);
    }

    T* d_ = nullptr;
    size_t taille_ = 0;
    size_t capacite_ = 0;
};

}  // namespace kvo
