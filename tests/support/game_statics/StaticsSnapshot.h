#pragma once
// The values of the game's class statics at one moment, to be put back later.
#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <type_traits>
#include <vector>

class StaticsSnapshot {
 public:
  StaticsSnapshot() { keepAll(); }
  void restore() const {
    for (const std::function<void()>& put : m_restores) put();
  }

 private:
  // Calls keep() for every static; generated from the headers (list_statics.awk).
  void keepAll();

  template <class T>
  void keep(T& value) {
    if constexpr (std::is_array_v<T>) {
      m_restores.push_back([&value, saved = std::to_array(value)] {
        std::copy(saved.begin(), saved.end(), std::begin(value));
      });
    } else {
      m_restores.push_back([&value, saved = value] { value = saved; });
    }
  }

  std::vector<std::function<void()>> m_restores;
};
