/*
 * Keeps the three display drivers in a function-local static table. The first create fills the
 * table and destroy empties it. A driver is picked by its name, compared without regard to case,
 * and the first entry is the fallback.
 */
#include "win/DisplayDrivers.h"

#include <array>
#include <memory>

#include "win/ExtEscDisplayDriver.h"
#include "win/GdiDisplayDriver.h"
#include "win/LibraryDisplayDriver.h"
#include "platform/text.h"

namespace tqm::host {

namespace {

using DriverTable = std::array<std::unique_ptr<DisplayDriver>, 3>;

DriverTable& drivers() {
  static DriverTable table;
  return table;
}

}  // namespace

void createDisplayDrivers() {
  // A filled first slot means the table already exists, so a second call keeps the existing
  // drivers and their state.
  if (drivers()[0]) return;
  drivers() = {std::make_unique<LibraryDisplayDriver>(), std::make_unique<GdiDisplayDriver>(),
               std::make_unique<ExtEscDisplayDriver>()};
}

void destroyDisplayDrivers() {
  for (auto& driver : drivers()) driver.reset();
}

DisplayDriver* chooseDisplayDriver(const char16_t* name) {
  if (name)
    for (auto& driver : drivers())
      if (driver && platform::text::equalsIgnoringCase(driver->getName(), name))
        return driver.get();
  // A null name or no match falls back to slot 0, which is also null after destroyDisplayDrivers.
  return drivers()[0].get();
}

}  // namespace tqm::host
