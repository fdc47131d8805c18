/*
 * Scans an animation's five-int records for a key after following a one-entry redirect; the base
 * drawFrame draws nothing and returns 0.
 */
#include "gamelib/Animation.h"

namespace tqm::gamelib {

using lang::DintArray;

bool Animation::findFrame(int32_t key, int32_t animation, int32_t& a, int32_t& b, int32_t& c,
                          int32_t& d) {
  if (!m_frames || animation < 0 || animation >= m_frames->length) return false;
  DPtr<DintArray> table = m_frames[animation];
  // A one-entry table names another animation whose records are scanned instead.
  if (table->length == 1) table = m_frames[table[0]];
  for (int32_t i = 0; i < table->length; i += 5) {
    if (table[i] != key) continue;
    a = table[i + 1];
    b = table[i + 2];
    c = table[i + 3];
    d = table[i + 4];
    return true;
  }
  return false;
}

int32_t Animation::drawFrame(const DPtr<microedition::lcdui::DGraphics>& /*g*/, int32_t /*x*/,
                             int32_t /*y*/, int32_t /*step*/, int32_t /*a*/, int32_t /*b*/) {
  return 0;
}

}  // namespace tqm::gamelib
