#pragma once
// Chained hash table of object keys (or 32-bit integer keys) to object values. Entries live in
// one dense pool in insertion order, linked into bucket chains by 1-based indices; removal moves
// the last entry into the hole. Enumerations walk the pool, so that order is observable.
#include <cstdint>
#include <vector>

#include "common/lang/DObject.h"
#include "common/util/DEnumeration.h"

namespace tqm::util {

class DHashtable : public DObject {
 public:
  DHashtable() : DHashtable(11, 75) {}
  DHashtable(int32_t initialCapacity, int32_t loadFactorPercent);
  DHashtable(const DHashtable&) = delete;
  DHashtable& operator=(const DHashtable&) = delete;

  // Borrowed; null when absent.
  DObject* get(DPtr<DObject> key);
  bool containsKey(DPtr<DObject> key);
  // The previous value, or null.
  DPtr<DObject> put(DPtr<DObject> key, DPtr<DObject> value);
  DPtr<DObject> remove(DPtr<DObject> key);
  // Integer keys match on the stored hash alone, so an object key whose hash equals `key`
  // matches too.
  DObject* get(int32_t key);
  DPtr<DObject> put(int32_t key, DPtr<DObject> value);
  void clear();
  DEnumerationPtr keys();
  DEnumerationPtr elements();

  int32_t size() const { return m_count; }
  int32_t bucketCount() const { return static_cast<int32_t>(m_buckets.size()); }
  int32_t threshold() const { return m_threshold; }
  int32_t poolCapacity() const { return static_cast<int32_t>(m_entries.size()); }

  // Pool access for the enumerations: the key (null for an integer key) or value of entry i.
  DObject* keyAt(int32_t index) const { return m_entries[index].key.get(); }
  DObject* valueAt(int32_t index) const { return m_entries[index].value.get(); }

 private:
  struct Entry {
    int32_t hash = 0;
    DPtr<DObject> key;
    DPtr<DObject> value;
    int32_t next = 0;  // 1-based; 0 ends the chain
    int32_t prev = 0;  // 1-based when positive; otherwise minus the bucket it heads
  };

  int32_t bucketOf(int32_t hash) const;
  // 1-based index of the first entry that matches, 0 when none.
  int32_t findObjectKey(DObject& key, int32_t hash) const;
  int32_t findHash(int32_t hash) const;
  void insert(int32_t hash, DPtr<DObject> key, DPtr<DObject> value);
  void linkAtHead(int32_t index, int32_t bucket);
  void unlink(const Entry& entry);
  void rehash();
  Entry& entry(int32_t index) { return m_entries[index - 1]; }
  const Entry& entry(int32_t index) const { return m_entries[index - 1]; }

  std::vector<Entry> m_entries;  // its size is the pool capacity
  int32_t m_count = 0;
  std::vector<int32_t> m_buckets;
  int32_t m_loadFactorPercent;
  int32_t m_threshold = 0;
};

}  // namespace tqm::util
