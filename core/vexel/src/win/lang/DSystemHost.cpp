/*
 * The one host record, made on first use and shared by every caller.
 */
#include "win/lang/DSystemHost.h"

namespace tqm::lang {

DSystemHost& systemHost() {
  static DSystemHost host;
  return host;
}

}  // namespace tqm::lang
