/*
 * These functions name typed object arrays at run time: the first element's class name plus a
 * suffix, formatted into a static buffer.
 */
#include "common/lang/DTypedArray.h"

#include <cstdio>

namespace tqm::lang::detail {

namespace {

// Writes `name` and `suffix` into `buffer`, cut to fit.
template <size_t N>
const char* joinName(char (&buffer)[N], const char* name, const char* suffix) {
  std::snprintf(buffer, N, "%s%s", name, suffix);
  return buffer;
}

}  // namespace

const char* typedArrayName(const DObjectArray& array) {
  // This is a single static buffer, so the returned pointer is valid only until the next call;
  // snprintf cuts long names to 255 characters.
  static char buffer[256];
  if (array.length < 1) return "DObjectArray";
  return joinName(buffer, array.data[0]->getClassName(), "Array");
}

const char* typedArray2dName(const DObjectArray& array) {
  static char buffer[256];
  if (array.length < 1 || !array.data[0]) return "DObjectArray2d";
  return joinName(buffer, array.data[0]->getClassName(), "2d");
}

}  // namespace tqm::lang::detail
