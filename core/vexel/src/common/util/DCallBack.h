#pragma once
// A function and the argument it is called with, as one object that listener lists can hold.
// Two callbacks of the same function and argument are equal, so a table keyed by callbacks
// keeps one of them however often it is registered.
#include <cstdint>

#include "common/lang/DObject.h"

namespace tqm::util {

class DCallBack : public lang::DObject {
 public:
  using Function = void (*)(void* argument);

  DCallBack(Function function, void* argument) : m_function(function), m_argument(argument) {}

  // Calls the function with the argument; nothing when no function is set.
  void invoke() const {
    if (m_function) m_function(m_argument);
  }

  // The function and argument pointers combined by exclusive or.
  int32_t hashCode() override;
  // True for another callback of the same function and argument.
  bool equals(lang::DObject* other) override;

 private:
  Function m_function;
  void* m_argument;
};

}  // namespace tqm::util
