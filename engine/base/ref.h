#pragma once
// Intrusive reference counting. A parent holds one reference on each child; Ref<T> holds one more.
#include <cstddef>
#include <new>
#include <utility>

namespace engine {

class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;
    virtual ~RefCounted() = default;

    void retain() const noexcept { ++refs_; }
    void release() const noexcept {
        if (--refs_ == 0) {
            delete this;
        }
    }
    int referenceCount() const noexcept { return refs_; }

private:
    mutable int refs_ = 0;
};

template <class T> class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* p) noexcept : p_(p) {
        if (p_) {
            p_->retain();
        }
    }
    Ref(const Ref& o) noexcept : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U> Ref(const Ref<U>& o) noexcept : Ref(static_cast<T*>(o.get())) {}
    template <class U> Ref(Ref<U>&& o) noexcept : p_(static_cast<T*>(o.detach())) {}
    ~Ref() {
        if (p_) {
            p_->release();
        }
    }
    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    operator T*() const noexcept { return p_; }
    // Gives up ownership without releasing; used to hand a reference over.
    T* detach() noexcept { return std::exchange(p_, nullptr); }

private:
    T* p_ = nullptr;
};

// Allocates without throwing and runs init(); null when either fails.
template <class T, class... Args> Ref<T> makeRef(Args&&... args) {
    Ref<T> obj(new (std::nothrow) T());
    if (!obj || !obj->init(std::forward<Args>(args)...)) {
        return nullptr;
    }
    return obj;
}

} // namespace engine
