/*
 * Keeps its own copy of the rows. SetColumns chooses which tags each returned row carries,
 * SortTable reorders the rows and rewinds the cursor, and QueryRows returns packed rows from the
 * cursor on and advances it.
 */
#include "table.h"

#include <algorithm>

namespace platform::mapi {

Table::Table(std::vector<PropertyRow> rows, std::vector<ULONG> columns)
    : ComObject("IMAPITable::Release"), m_rows(std::move(rows)), m_columns(std::move(columns)) {}

HRESULT Table::SetColumns(const SPropTagArray* columns, ULONG) {
  if (HRESULT failure = messagingBackend().enter("IMAPITable::SetColumns"); FAILED(failure))
    return failure;
  // An empty column set is refused.
  if (!columns || columns->cValues == 0) return E_INVALIDARG;
  const ULONG* tags = columns->aulPropTag;
  m_columns.assign(tags, tags + columns->cValues);
  return S_OK;
}

HRESULT Table::SortTable(const SSortOrderSet* order, ULONG) {
  if (HRESULT failure = messagingBackend().enter("IMAPITable::SortTable"); FAILED(failure))
    return failure;
  if (!order) return E_INVALIDARG;
  const SSortOrder* keys = order->aSort;
  std::vector<SSortOrder> sorts(keys, keys + order->cSorts);
  // The sort is stable, so rows equal on every key keep their order. Descending keys swap the two
  // sides. A row lacking a tag compares as Missing, which comes first when ascending.
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](const PropertyRow& a, const PropertyRow& b) {
    for (const SSortOrder& key : sorts) {
      Property left = pick(a, key.ulPropTag);
      Property right = pick(b, key.ulPropTag);
      if (key.ulOrder == TABLE_SORT_DESCEND) std::swap(left, right);
      if (lessThan(left, right)) return true;
      if (lessThan(right, left)) return false;
    }
    return false;
  });
  m_cursor = 0;
  return S_OK;
}

HRESULT Table::QueryRows(LONG rowCount, ULONG, SRowSet** rows) {
  if (HRESULT failure = messagingBackend().enter("IMAPITable::QueryRows"); FAILED(failure))
    return failure;
  if (!rows || rowCount <= 0) return E_INVALIDARG;
  // The count is clamped to what is left: with 5 rows and the cursor at 3, asking for 10 returns
  // 2, and at the end an empty set comes back with S_OK.
  size_t count = std::min(static_cast<size_t>(rowCount), m_rows.size() - m_cursor);
  std::vector<PropertyRow> answer;
  for (size_t i = 0; i < count; ++i) {
    PropertyRow projected;
    for (ULONG tag : m_columns) projected.push_back(pick(m_rows[m_cursor + i], tag));
    answer.push_back(std::move(projected));
  }
  *rows = packRows(answer);
  if (!*rows) return E_OUTOFMEMORY;
  // The cursor moves only after packing succeeds, so an out-of-memory call can be repeated.
  m_cursor += count;
  return S_OK;
}

}  // namespace platform::mapi
