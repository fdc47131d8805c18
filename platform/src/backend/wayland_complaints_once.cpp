#include "wayland_complaints_once.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <set>
#include <string>

namespace platform {

namespace {

using LogHandler = void (*)(const char* format, va_list arguments);
using SetLogHandler = void (*)(LogHandler);

// Filled only by the starting thread, the one that asks the library for a connection.
std::set<std::string> g_written;

void writeOnce(const char* format, va_list arguments) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, arguments);
  if (g_written.insert(text).second) std::fputs(text, stderr);
}

// What the library does unless told otherwise.
void writeAll(const char* format, va_list arguments) { std::vfprintf(stderr, format, arguments); }

SetLogHandler setterIn(void* library) {
  return library ? reinterpret_cast<SetLogHandler>(dlsym(library, "wl_log_set_handler_client"))
                 : nullptr;
}

}  // namespace

// SDL loads the library for each try and lets it go again, which would forget the handler: it
// stays loaded from here on. Where it is not installed nothing complains.
WaylandComplaintsOnce::WaylandComplaintsOnce()
    : m_library(dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL)) {
  if (SetLogHandler set = setterIn(m_library)) set(writeOnce);
}

WaylandComplaintsOnce::~WaylandComplaintsOnce() {
  if (SetLogHandler set = setterIn(m_library)) set(writeAll);
  g_written.clear();
  if (m_library) dlclose(m_library);
}

}  // namespace platform
