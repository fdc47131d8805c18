#pragma once
// A class name fixed at compile time, usable as a template argument: DintArray and the
// two-dimensional arrays share one template each and differ only by the name they answer.
#include <algorithm>
#include <cstddef>

namespace tqm::lang {

template <std::size_t N>
struct DFixedName {
  constexpr DFixedName(const char (&name)[N]) { std::copy_n(name, N, text); }
  char text[N];
};

}  // namespace tqm::lang
