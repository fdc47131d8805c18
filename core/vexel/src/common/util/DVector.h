#pragma once
// Growable array of counted object references. Slots from the count on hold nothing; setSize
// may leave empty (null) slots below the count.
#include <cstdint>
#include <vector>

#include "common/lang/DObject.h"
#include "common/lang/DObjectArray.h"
#include "common/util/DEnumeration.h"

namespace tqm::util {

using lang::DObjectArray;

class DVector : public DObject {
 public:
  DVector();
  DVector(const DVector&) = delete;
  DVector& operator=(const DVector&) = delete;

  int32_t size() const { return m_count; }
  int32_t capacity() const { return static_cast<int32_t>(m_slots.size()); }

  // Borrowed.
  DObject* elementAt(int32_t index) const;
  void addElement(DPtr<DObject> object);
  void setElementAt(DPtr<DObject> object, int32_t index);
  void removeElementAt(int32_t index);
  // Removes the first element that equals `object`.
  bool removeElement(DPtr<DObject> object);
  void removeAllElements();
  bool contains(DPtr<DObject> object) const;
  // The first index whose element's equals(object) holds; -1 when none.
  int32_t indexOf(DPtr<DObject> object) const;
  void setSize(int32_t newSize);
  // Copies the elements in order, as many as the array holds.
  void copyInto(DPtr<DObjectArray> array) const;
  DEnumerationPtr elements();

 private:
  void checkIndex(int32_t index, int32_t line) const;
  void growTo(int32_t needed);

  std::vector<DPtr<DObject>> m_slots;  // its size is the capacity
  int32_t m_count = 0;
};

}  // namespace tqm::util
