#pragma once
// Root of every runtime, game and toolkit class. Objects live on the heap, start with a
// reference count of 0 and are owned by the DPtr references to them.
#include <cstdint>

#include "common/lang/DPtr.h"

namespace tqm::lang {

class DObject {
 public:
  DObject() = default;
  // A copy is a new object: it starts uncounted.
  DObject(const DObject&) {}
  DObject& operator=(const DObject&) = delete;

  virtual void finalize() {}
  virtual const char* getClassName() const { return "DObject"; }
  virtual const char16_t* getClassNameW() const { return u"DObject"; }
  virtual bool isClass(const char* name) const;
  virtual bool isClassW(const char16_t* name) const;
  virtual ~DObject() = default;
  virtual DPtr<DString> toString();
  virtual int32_t hashCode();
  virtual bool equals(DObject* other) { return other == this; }

  int32_t getRefCount() const { return m_refCount; }

 private:
  friend void detail::retain(DObject*);
  friend void detail::dropReference(DObject*);

  int32_t m_refCount = 0;
};

namespace detail {
inline void retain(DObject* object) { ++object->m_refCount; }
inline void dropReference(DObject* object) {
  if (object->m_refCount <= 0) return;
  if (object->m_refCount-- == 1) delete object;
}
bool sameName(const char* a, const char* b);
bool sameName(const char16_t* a, const char16_t* b);
}  // namespace detail

}  // namespace tqm::lang

// Overrides the four class-name operations with the class's own name.
#define DOBJECT_CLASS_NAME(Name)                                                  \
  const char* getClassName() const override { return #Name; }                     \
  const char16_t* getClassNameW() const override { return u## #Name; }            \
  bool isClass(const char* name) const override {                                 \
    return ::tqm::lang::detail::sameName(name, #Name);                            \
  }                                                                               \
  bool isClassW(const char16_t* name) const override {                            \
    return ::tqm::lang::detail::sameName(name, u## #Name);                        \
  }
