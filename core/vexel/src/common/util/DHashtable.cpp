/*
 * insert appends an entry to the dense pool and links it at the head of its bucket chain. Once the
 * count reaches the threshold, rehash relinks every entry into 2n+1 buckets. remove unlinks an
 * entry, moves the last one into its hole and repoints that entry's neighbours. Lookups walk one
 * chain by 1-based index, while enumerations read the pool by 0-based position up to the live
 * size.
 */
#include "common/util/DHashtable.h"

namespace tqm::util {

using lang::DExceptionCode::IllegalArgument;
using lang::DExceptionCode::NullPointer;
using lang::throwException;

namespace {

constexpr const char16_t* kHashtableSource = u"..\\..\\src\\common\\util\\DHashtable";
constexpr int32_t kInitialPool = 16;
constexpr int32_t kPoolGrowth = 64;

void requireObject(const DPtr<DObject>& object, int32_t line) {
  if (!object) throwException(NullPointer, kHashtableSource, line);
}

// Walks the pool; holds its table, so the table lives as long as the enumeration.
class DHashtableEnumeration : public DObject, public DEnumeration {
 public:
  enum class Kind { Keys, Values };

  DHashtableEnumeration(DPtr<DHashtable> table, Kind kind)
      : m_table(std::move(table)), m_kind(kind) {}

  // Reads the live size: a removal during the walk moves the last entry into the hole, so an entry
  // moved behind the walk's position is not reached.
  bool hasMoreElements() override { return m_index < m_table->size(); }
  DObject* nextElement() override {
    if (!hasMoreElements()) return nullptr;
    int32_t index = m_index++;
    return m_kind == Kind::Keys ? m_table->keyAt(index) : m_table->valueAt(index);
  }
  DObject* enumerationOwner() override { return this; }

 private:
  DPtr<DHashtable> m_table;
  Kind m_kind;
  int32_t m_index = 0;
};

}  // namespace

DHashtable::DHashtable(int32_t initialCapacity, int32_t loadFactorPercent)
    : m_loadFactorPercent(loadFactorPercent) {
  if (initialCapacity < 0 || loadFactorPercent < 1)
    throwException(IllegalArgument, kHashtableSource, 38);
  // A zero capacity still gets one bucket, so bucketOf never divides by zero; its threshold is
  // then 0, and the first insert rehashes to 3 buckets.
  m_buckets.assign(initialCapacity == 0 ? 1 : initialCapacity, 0);
  m_entries.resize(kInitialPool);
  // Widened so that a large bucket count times the percentage cannot overflow; 11 buckets at 75
  // give 8.
  m_threshold = static_cast<int32_t>(int64_t{bucketCount()} * m_loadFactorPercent / 100);
}

int32_t DHashtable::bucketOf(int32_t hash) const {
  // Clearing the sign bit keeps negative hashes in range: -1 becomes 0x7FFFFFFF, which is bucket 1
  // of 11.
  return static_cast<int32_t>((hash & 0x7FFFFFFF) % bucketCount());
}

int32_t DHashtable::findObjectKey(DObject& key, int32_t hash) const {
  for (int32_t i = m_buckets[bucketOf(hash)]; i; i = entry(i).next)
    if (entry(i).hash == hash && key.equals(entry(i).key.get())) return i;
  return 0;
}

int32_t DHashtable::findHash(int32_t hash) const {
  for (int32_t i = m_buckets[bucketOf(hash)]; i; i = entry(i).next)
    if (entry(i).hash == hash) return i;
  return 0;
}

DObject* DHashtable::get(DPtr<DObject> key) {
  requireObject(key, 71);
  int32_t found = findObjectKey(*key, key->hashCode());
  return found ? entry(found).value.get() : nullptr;
}

bool DHashtable::containsKey(DPtr<DObject> key) {
  requireObject(key, 84);
  return findObjectKey(*key, key->hashCode()) != 0;
}

DPtr<DObject> DHashtable::put(DPtr<DObject> key, DPtr<DObject> value) {
  requireObject(key, 97);
  requireObject(value, 98);
  const int32_t hash = key->hashCode();
  // On a match, the given key replaces the stored equal one along with the value.
  if (int32_t found = findObjectKey(*key, hash)) {
    Entry& match = entry(found);
    DPtr<DObject> previous = std::move(match.value);
    match.hash = hash;
    match.key = std::move(key);
    match.value = std::move(value);
    return previous;
  }
  insert(hash, std::move(key), std::move(value));
  return nullptr;
}

DObject* DHashtable::get(int32_t key) {
  int32_t found = findHash(key);
  return found ? entry(found).value.get() : nullptr;
}

DPtr<DObject> DHashtable::put(int32_t key, DPtr<DObject> value) {
  requireObject(value, 131);
  if (int32_t found = findHash(key)) {
    Entry& match = entry(found);
    DPtr<DObject> previous = std::move(match.value);
    // A matched object-key entry becomes an integer-key entry: its key is dropped and only the
    // hash remains.
    match.key.release();
    match.value = std::move(value);
    return previous;
  }
  insert(key, nullptr, std::move(value));
  return nullptr;
}

DPtr<DObject> DHashtable::remove(DPtr<DObject> key) {
  requireObject(key, 150);
  const int32_t found = findObjectKey(*key, key->hashCode());
  if (!found) return nullptr;
  Entry& removed = entry(found);
  DPtr<DObject> value = std::move(removed.value);
  removed.key.release();
  // Unlinking comes before the move below, so if the last entry neighbours the removed one, its
  // links are already updated when it is copied.
  unlink(removed);

  // Filling the hole with the last entry keeps the pool dense; its chain neighbours, or its bucket
  // head, are then pointed at the new index.
  if (found != m_count) {
    Entry& moved = removed;
    moved = std::move(entry(m_count));
    // A prev of 0 or less means the entry heads bucket -prev, with prev 0 standing for bucket 0.
    if (moved.prev > 0)
      entry(moved.prev).next = found;
    else
      m_buckets[-moved.prev] = found;
    if (moved.next > 0) entry(moved.next).prev = found;
  }
  --m_count;
  return value;
}

void DHashtable::clear() {
  // Resets only the used slots; the pool keeps its size and the bucket array its length.
  for (int32_t i = 0; i < m_count; ++i) m_entries[i] = Entry();
  m_buckets.assign(m_buckets.size(), 0);
  m_count = 0;
}

DEnumerationPtr DHashtable::keys() {
  return DEnumerationPtr(
      new DHashtableEnumeration(DPtr<DHashtable>(this), DHashtableEnumeration::Kind::Keys));
}

DEnumerationPtr DHashtable::elements() {
  return DEnumerationPtr(
      new DHashtableEnumeration(DPtr<DHashtable>(this), DHashtableEnumeration::Kind::Values));
}

void DHashtable::insert(int32_t hash, DPtr<DObject> key, DPtr<DObject> value) {
  // Rehashing before placing links the new entry only once, in the new buckets: with 11 buckets at
  // 75, the ninth insert finds count 8 and goes to 23 buckets with threshold 17.
  if (m_count >= m_threshold) rehash();
  // The pool grows by 64 entries at a time, whatever its size.
  if (m_count >= poolCapacity()) m_entries.resize(m_entries.size() + kPoolGrowth);
  Entry& fresh = m_entries[m_count];
  fresh.hash = hash;
  fresh.key = std::move(key);
  fresh.value = std::move(value);
  ++m_count;
  // After the increment, m_count is the new entry's 1-based index.
  linkAtHead(m_count, bucketOf(hash));
}

void DHashtable::linkAtHead(int32_t index, int32_t bucket) {
  Entry& head = entry(index);
  head.next = m_buckets[bucket];
  // A head stores minus its bucket; bucket 0 gives 0, an index that no entry uses.
  head.prev = -bucket;
  if (head.next) entry(head.next).prev = index;
  m_buckets[bucket] = index;
}

void DHashtable::unlink(const Entry& removed) {
  if (removed.prev > 0)
    entry(removed.prev).next = removed.next;
  else
    m_buckets[-removed.prev] = removed.next;
  if (removed.next > 0) entry(removed.next).prev = removed.prev;
}

void DHashtable::rehash() {
  // Every chain is rebuilt from empty buckets, so within a bucket the entries end up in reverse
  // pool order.
  m_buckets.assign(2 * m_buckets.size() + 1, 0);
  m_threshold = static_cast<int32_t>(int64_t{bucketCount()} * m_loadFactorPercent / 100);
  for (int32_t i = 1; i <= m_count; ++i) linkAtHead(i, bucketOf(entry(i).hash));
}

}  // namespace tqm::util
