/*
 * Keeps elements in the slots below m_count. Storage at least doubles when it grows, and removal
 * shifts later slots left. Enumerations read elementAt up to the live size and hold the vector
 * while they walk it.
 */
#include "common/util/DVector.h"

#include <algorithm>

namespace tqm::util {

using lang::DExceptionCode::ArrayIndexOutOfBounds;
using lang::DExceptionCode::NullPointer;
using lang::throwException;

namespace {

constexpr const char16_t* kVectorSource = u"..\\..\\src\\common\\util\\DVector";
constexpr int32_t kInitialCapacity = 16;

// Follows the vector's live count, so it sees elements added and stops early after removals.
class DVectorEnumeration : public DObject, public DEnumeration {
 public:
  explicit DVectorEnumeration(DPtr<DVector> vector) : m_vector(std::move(vector)) {}

  // The live size is read on each call, so elements added during a walk are reached and removals
  // end it sooner.
  bool hasMoreElements() override { return m_index < m_vector->size(); }
  DObject* nextElement() override {
    return hasMoreElements() ? m_vector->elementAt(m_index++) : nullptr;
  }
  DObject* enumerationOwner() override { return this; }

 private:
  DPtr<DVector> m_vector;
  int32_t m_index = 0;
};

}  // namespace

DVector::DVector() : m_slots(kInitialCapacity) {}

void DVector::checkIndex(int32_t index, int32_t line) const {
  // Checked against the count, not the capacity, so spare slots are never reached.
  if (index < 0 || index >= m_count) throwException(ArrayIndexOutOfBounds, kVectorSource, line);
}

void DVector::growTo(int32_t needed) {
  if (needed <= capacity()) return;
  // Storage at least doubles: a full 16-slot vector grows to 32 when the 17th element arrives.
  std::vector<DPtr<DObject>> slots(std::max(needed, capacity() * 2));
  // Only held slots are moved; the rest of the new storage starts empty.
  std::move(m_slots.begin(), m_slots.begin() + m_count, slots.begin());
  m_slots = std::move(slots);
}

DObject* DVector::elementAt(int32_t index) const {
  checkIndex(index, 63);
  return m_slots[index].get();
}

void DVector::addElement(DPtr<DObject> object) {
  // Growth comes before the null check, so a refused null may still enlarge storage, though never
  // the count.
  growTo(m_count + 1);
  if (!object) throwException(NullPointer, kVectorSource, 78);
  m_slots[m_count++] = std::move(object);
}

void DVector::setElementAt(DPtr<DObject> object, int32_t index) {
  checkIndex(index, 91);
  if (!object) throwException(NullPointer, kVectorSource, 93);
  m_slots[index] = std::move(object);
}

void DVector::removeElementAt(int32_t index) {
  checkIndex(index, 104);
  // The reference is dropped first; later elements then shift down by one to close the gap.
  m_slots[index].release();
  std::move(m_slots.begin() + index + 1, m_slots.begin() + m_count, m_slots.begin() + index);
  --m_count;
}

bool DVector::removeElement(DPtr<DObject> object) {
  int32_t index = indexOf(std::move(object));
  if (index < 0) return false;
  removeElementAt(index);
  return true;
}

void DVector::removeAllElements() {
  for (int32_t i = 0; i < m_count; ++i) m_slots[i].release();
  m_count = 0;
}

bool DVector::contains(DPtr<DObject> object) const { return indexOf(std::move(object)) >= 0; }

int32_t DVector::indexOf(DPtr<DObject> object) const {
  for (int32_t i = 0; i < m_count; ++i)
    if (m_slots[i] && m_slots[i]->equals(object.get())) return i;
  return -1;
}

void DVector::setSize(int32_t newSize) {
  if (newSize < 0) throwException(ArrayIndexOutOfBounds, kVectorSource, 151);
  // References past the new size are dropped before the count shrinks; when the vector grows
  // instead, the new slots below the count stay null.
  for (int32_t i = newSize; i < m_count; ++i) m_slots[i].release();
  growTo(newSize);
  m_count = newSize;
}

void DVector::copyInto(DPtr<DObjectArray> array) const {
  // A null array is accepted only when there is nothing to copy.
  if (m_count > 0 && !array) throwException(NullPointer, kVectorSource, 166);
  // Copies as many as fit: a 5-element vector into a 3-slot array copies the first 3.
  const int32_t count = array ? std::min(m_count, array->length) : 0;
  for (int32_t i = 0; i < count; ++i) array->data[i] = m_slots[i];
}

DEnumerationPtr DVector::elements() {
  // The enumeration holds the vector, keeping it alive for the walk.
  return DEnumerationPtr(new DVectorEnumeration(DPtr<DVector>(this)));
}

}  // namespace tqm::util
