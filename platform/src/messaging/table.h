#pragma once
// A table of rows with a column set, a sort order and a cursor, over a snapshot of its rows.
#include <vector>

#include "com_object.h"
#include "properties.h"

namespace platform::mapi {

class Table final : public ComObject<IMAPITable> {
 public:
  Table(std::vector<PropertyRow> rows, std::vector<ULONG> columns);

  HRESULT SetColumns(const SPropTagArray* columns, ULONG flags) override;
  HRESULT SortTable(const SSortOrderSet* order, ULONG flags) override;
  HRESULT QueryRows(LONG rowCount, ULONG flags, SRowSet** rows) override;

 private:
  std::vector<PropertyRow> m_rows;
  std::vector<ULONG> m_columns;
  size_t m_cursor = 0;
};

}  // namespace platform::mapi
