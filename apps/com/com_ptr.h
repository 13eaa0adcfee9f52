#pragma once
// A counted reference to a COM object: AddRef on copy, Release on end.
#include "com_api.h"

#include <utility>

namespace com {

template <class T> class Ref {
public:
    Ref() = default;
    // Takes a reference of its own.
    explicit Ref(T* object) : m_object(object) {
        if (m_object) m_object->AddRef();
    }
    Ref(const Ref& other) : Ref(other.m_object) {}
    Ref(Ref&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(m_object, other.m_object);
        return *this;
    }
    ~Ref() { Reset(); }

    // Adopts a reference the caller already owns (an out-parameter's).
    static Ref Adopt(T* object) {
        Ref ref;
        ref.m_object = object;
        return ref;
    }

    void Reset() {
        if (m_object) std::exchange(m_object, nullptr)->Release();
    }
    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    // For an out-parameter: drops what it held first.
    T** Put() {
        Reset();
        return &m_object;
    }
    // Hands the reference to the caller (an out-parameter of ours).
    T* Detach() { return std::exchange(m_object, nullptr); }

    template <class U> Ref<U> As(REFIID iid) const {
        Ref<U> other;
        if (m_object) m_object->QueryInterface(iid, reinterpret_cast<void**>(other.Put()));
        return other;
    }

private:
    T* m_object = nullptr;
};

} // namespace com
