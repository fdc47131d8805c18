/*
 * Packs property rows into single calloc'd blocks, with the value array first and the strings and
 * binaries after it. Each block is recorded in a locked set, so MAPIFreeBuffer accepts only blocks
 * handed out here, and each of them only once. pick and lessThan look up values by tag and order
 * them for table sorting, and entryIdBytes turns a raw entry ID into bytes. liveMapiBuffers
 * reports how many blocks are still outstanding.
 */
#include "properties.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace platform::mapi {

namespace {

struct LiveBuffers {
  std::mutex lock;
  std::unordered_set<void*> blocks;
};

LiveBuffers& liveBuffers() {
  static auto* live = new LiveBuffers();  // never destroyed: blocks may be freed during exit
  return *live;
}

void* allocateBlock(size_t size) {
  // Blocks start zero-filled and are recorded only after calloc succeeds.
  void* block = std::calloc(1, size);
  if (!block) return nullptr;
  std::lock_guard guard(liveBuffers().lock);
  liveBuffers().blocks.insert(block);
  return block;
}

// Rounds up to a multiple of 8 so that each payload starts aligned: 13 becomes 16, and 16 stays
// 16.
constexpr size_t aligned(size_t size) { return (size + 7) & ~size_t{7}; }

ULONG typeOf(const Property& p) {
  // Missing values keep their property ID but take the type PT_ERROR.
  return std::holds_alternative<Missing>(p.value) ? PT_ERROR : PROP_TYPE(p.tag);
}

// Text takes its characters plus a terminator, so "Hi" needs 3 WCHARs, 6 bytes, rounded to 8. A
// 9-byte entry ID takes 16. Numbers and times sit inside the SPropValue and take none.
size_t payloadSize(const Property& p) {
  if (const auto* text = std::get_if<std::u16string>(&p.value))
    return aligned((text->size() + 1) * sizeof(WCHAR));
  if (const auto* bytes = std::get_if<EntryId>(&p.value)) return aligned(bytes->size());
  return 0;
}

// Writes the values into `out`, their strings and binaries from `payload` on; returns the
// first byte after them.
BYTE* writeProperties(const PropertyRow& values, SPropValue* out, BYTE* payload) {
  for (const Property& p : values) {
    SPropValue& v = *out++;
    v.ulPropTag = PROP_TAG(typeOf(p), PROP_ID(p.tag));
    if (std::holds_alternative<Missing>(p.value)) {
      v.Value.err = MAPI_E_NOT_FOUND;
    } else if (const auto* number = std::get_if<ULONG>(&p.value)) {
      v.Value.ul = *number;
    } else if (const auto* time = std::get_if<FILETIME>(&p.value)) {
      v.Value.ft = *time;
    } else if (const auto* text = std::get_if<std::u16string>(&p.value)) {
      v.Value.lpszW = reinterpret_cast<WCHAR*>(payload);
      std::memcpy(payload, text->c_str(), (text->size() + 1) * sizeof(WCHAR));
    } else if (const auto* bytes = std::get_if<EntryId>(&p.value)) {
      v.Value.bin.cb = static_cast<ULONG>(bytes->size());
      v.Value.bin.lpb = payload;
      if (!bytes->empty()) std::memcpy(payload, bytes->data(), bytes->size());
    }
    // Advances by the same rounded size that rowSize counted, so the writes stay inside the block.
    payload += payloadSize(p);
  }
  return payload;
}

size_t rowSize(const PropertyRow& values) {
  // Bytes one row needs: its SPropValue array plus each value's aligned payload.
  size_t size = values.size() * sizeof(SPropValue);
  for (const Property& p : values) size += payloadSize(p);
  return size;
}

template <class T>
int compare(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

uint64_t ticks(const FILETIME& t) {
  // Joins the two halves into one 64-bit count, because FILETIME has no ordering of its own.
  return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

}  // namespace

Property pick(const PropertyRow& row, ULONG tag) {
  // When tags repeat, the first match wins.
  for (const Property& p : row)
    if (p.tag == tag) return p;
  return {tag, Missing{}};
}

bool lessThan(const Property& a, const Property& b) {
  // Values of different kinds are ordered by their place in the variant, which puts Missing first.
  if (a.value.index() != b.value.index()) return a.value.index() < b.value.index();
  if (const auto* time = std::get_if<FILETIME>(&a.value))
    return ticks(*time) < ticks(std::get<FILETIME>(b.value));
  return std::visit(
      [&](const auto& left) {
        using T = std::decay_t<decltype(left)>;
        // Two Missing values compare equal. The FILETIME case already returned above and is listed
        // only so the lambda compiles for every alternative.
        if constexpr (std::is_same_v<T, Missing> || std::is_same_v<T, FILETIME>) {
          return false;
        } else {
          return compare(left, std::get<T>(b.value)) < 0;
        }
      },
      a.value);
}

SPropValue* packProperties(const PropertyRow& values) {
  // At least 8 bytes are allocated, so an empty row still gets a real block rather than a calloc
  // of zero.
  auto* block = static_cast<SPropValue*>(allocateBlock(std::max<size_t>(rowSize(values), 8)));
  if (block) writeProperties(values, block, reinterpret_cast<BYTE*>(block + values.size()));
  return block;
}

SRowSet* packRows(const std::vector<PropertyRow>& rows) {
  // The header holds room for at least one SRow and is rounded to 8, so the first row's values
  // start aligned.
  size_t header = aligned(offsetof(SRowSet, aRow) + std::max<size_t>(rows.size(), 1) * sizeof(SRow));
  size_t size = header;
  for (const PropertyRow& row : rows) size += rowSize(row);
  auto* set = static_cast<SRowSet*>(allocateBlock(size));
  if (!set) return nullptr;
  set->cRows = static_cast<ULONG>(rows.size());
  SRow* out = set->aRow;
  BYTE* next = reinterpret_cast<BYTE*>(set) + header;
  for (const PropertyRow& row : rows) {
    auto* values = reinterpret_cast<SPropValue*>(next);
    out->cValues = static_cast<ULONG>(row.size());
    out->lpProps = values;
    ++out;
    // Each row's payloads follow its values, and the next row starts where they end.
    next = writeProperties(row, values, reinterpret_cast<BYTE*>(values + row.size()));
  }
  return set;
}

EntryId entryIdBytes(ULONG size, const ENTRYID* entryId) {
  // A null pointer or a zero size gives an empty ID.
  if (!entryId || size == 0) return {};
  const auto* bytes = reinterpret_cast<const BYTE*>(entryId);
  return EntryId(bytes, bytes + size);
}

}  // namespace platform::mapi

ULONG MAPIFreeBuffer(LPVOID buffer) {
  platform::messagingBackend().enter("MAPIFreeBuffer");
  if (!buffer) return S_OK;
  auto& live = platform::mapi::liveBuffers();
  {
    std::lock_guard guard(live.lock);
    // A pointer that isn't in the set, including one already freed, is refused and left alone.
    if (!live.blocks.erase(buffer)) return static_cast<ULONG>(MAPI_E_INVALID_PARAMETER);
  }
  // Freed outside the lock but after its entry is gone, so no other call can free it again.
  std::free(buffer);
  return S_OK;
}

namespace platform {

size_t liveMapiBuffers() {
  auto& live = mapi::liveBuffers();
  std::lock_guard guard(live.lock);
  return live.blocks.size();
}

}  // namespace platform
