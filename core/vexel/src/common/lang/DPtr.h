#pragma once
// Counted smart pointer over DObject-derived classes. The order of steps in assignment and
// release is part of the contract: the new target is counted before the old one is released,
// and an object whose count never rose above 0 is never deleted by a release.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace tqm::lang {

class DObject;
class DString;

[[noreturn]] void throwNullPointer(const void* pointer, const char16_t* className,
                                   const char16_t* header, int32_t line);
DString* newStringFromText(const char16_t* text);

namespace detail {
// Defined inline in DObject.h, which is the header to include.
inline void retain(DObject* object);
inline void dropReference(DObject* object);
}  // namespace detail

template <class T>
class DPtr {
 public:
  DPtr() = default;
  DPtr(std::nullptr_t) {}
  DPtr(T* object) : p_(object) { retainTarget(p_); }
  DPtr(const DPtr& other) : p_(other.p_) { retainTarget(p_); }
  DPtr(DPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  DPtr(const DPtr<U>& other) : DPtr(other.get()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  DPtr(DPtr<U>&& other) noexcept : p_(other.detach()) {}
  // A new string of a wide literal: `DPtr<DString> s = u"text";`
  template <class S = T>
    requires std::is_same_v<S, DString>
  DPtr(const char16_t* text) : DPtr(newStringFromText(text)) {}

  ~DPtr() { release(); }

  DPtr& operator=(T* object) {
    T* old = p_;
    p_ = object;
    retainTarget(object);
    releaseTarget(old);
    return *this;
  }
  DPtr& operator=(const DPtr& other) { return *this = other.p_; }
  DPtr& operator=(DPtr&& other) noexcept {
    T* incoming = std::exchange(other.p_, nullptr);
    releaseTarget(std::exchange(p_, incoming));
    return *this;
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  DPtr& operator=(const DPtr<U>& other) {
    return *this = static_cast<T*>(other.get());
  }
  DPtr& operator=(std::nullptr_t) {
    release();
    return *this;
  }

  void release() {
    T* old = p_;
    p_ = nullptr;
    releaseTarget(old);
  }

  // Guarded dereference: a null pointer throws DNullPointerException.
  T* operator->() const {
    if (!p_) throwNullPointer(p_, u"DObject", u"DPtr", 0);
    return p_;
  }
  T& operator*() const { return *operator->(); }

  // Element access of arrays; the array class decides what a null array throws.
  template <class I>
  decltype(auto) operator[](I index) const {
    return T::elementOf(p_, index);
  }

  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // Hands the target's count to the caller and leaves this pointer null.
  T* detach() { return std::exchange(p_, nullptr); }

  bool isClassW(const char16_t* name) const { return p_ && p_->isClassW(name); }

 private:
  static void retainTarget(T* object) {
    if (object) detail::retain(object);
  }
  static void releaseTarget(T* object) {
    if (object) detail::dropReference(object);
  }

  T* p_ = nullptr;
};

template <class T, class U>
bool operator==(const DPtr<T>& a, const DPtr<U>& b) {
  return static_cast<const void*>(a.get()) == static_cast<const void*>(b.get());
}
template <class T>
bool operator==(const DPtr<T>& a, std::nullptr_t) {
  return a.get() == nullptr;
}
template <class T>
bool operator==(const DPtr<T>& a, const T* b) {
  return a.get() == b;
}

template <class T, class U>
DPtr<T> staticPtrCast(const DPtr<U>& p) {
  return DPtr<T>(static_cast<T*>(p.get()));
}
template <class T, class U>
DPtr<T> dynamicPtrCast(const DPtr<U>& p) {
  return DPtr<T>(dynamic_cast<T*>(p.get()));
}

}  // namespace tqm::lang
