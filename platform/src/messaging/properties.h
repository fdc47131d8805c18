#pragma once
// Property values as the stand-in keeps them, and their packing into the one-block buffers that
// the messaging library hands out (freed by MAPIFreeBuffer).
#include <variant>
#include <vector>

#include "platform/messaging.h"

namespace platform::mapi {

struct Missing {};

struct Property {
  ULONG tag;
  std::variant<Missing, ULONG, std::u16string, EntryId, FILETIME> value;
};

using PropertyRow = std::vector<Property>;

// The row's value of `tag`, or a Missing one of that tag.
Property pick(const PropertyRow& row, ULONG tag);

// Orders two values of one tag; Missing sorts first.
bool lessThan(const Property& a, const Property& b);

// One block each; null when memory runs out.
SPropValue* packProperties(const PropertyRow& values);
SRowSet* packRows(const std::vector<PropertyRow>& rows);

EntryId entryIdBytes(ULONG size, const ENTRYID* entryId);

}  // namespace platform::mapi
