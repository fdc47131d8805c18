#pragma once
#include <cstdlib>
#include <string>

// Sets one environment variable for a scope, or unsets it for a null value, and puts the
// previous value back.
class EnvironmentScope {
 public:
  EnvironmentScope(const char* name, const char* value) : m_name(name) {
    const char* previous = std::getenv(name);
    m_hadPrevious = previous != nullptr;
    if (previous) m_previous = previous;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvironmentScope() {
    if (m_hadPrevious) {
      setenv(m_name.c_str(), m_previous.c_str(), 1);
    } else {
      unsetenv(m_name.c_str());
    }
  }
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;

 private:
  std::string m_name;
  bool m_hadPrevious;
  std::string m_previous;
};
