// Name and address conversion. The answer of gethostbyname lives in storage of the calling
// thread, as the platform keeps it per thread.
#include <arpa/inet.h>
#include <netdb.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/winsock.h"

namespace ws2 {

namespace {

// Owns everything the returned hostent points to. addressList points into addresses, so it is
// rebuilt only after addresses is complete.
struct HostAnswer {
  std::string name;
  std::vector<std::array<char, 4>> addresses;
  std::vector<char*> addressList;
  char* noAliases[1] = {nullptr};
  hostent entry{};
};

}  // namespace

hostent* gethostbyname(const char* name) {
  if (!name) return nullptr;
  addrinfo hints{};
  hints.ai_family = PF_INET;
  hints.ai_socktype = ::SOCK_STREAM;
  addrinfo* found = nullptr;
  // Only IPv4 stream results are asked for; a failed lookup or an empty result returns null.
  if (::getaddrinfo(name, nullptr, &hints, &found) != 0 || !found) return nullptr;

  // Each call on a thread overwrites that thread's previous answer, so a returned pointer holds
  // only until the same thread's next call.
  thread_local HostAnswer answer;
  answer.name = name;
  answer.addresses.clear();
  for (addrinfo* a = found; a; a = a->ai_next) {
    const auto* in = reinterpret_cast<const ::sockaddr_in*>(a->ai_addr);
    std::array<char, 4> bytes;
    // The address bytes are copied in network order, as the resolver gives them.
    std::memcpy(bytes.data(), &in->sin_addr.s_addr, 4);
    answer.addresses.push_back(bytes);
  }
  ::freeaddrinfo(found);

  answer.addressList.clear();
  for (auto& bytes : answer.addresses) answer.addressList.push_back(bytes.data());
  // The null entry ends h_addr_list.
  answer.addressList.push_back(nullptr);
  answer.entry.h_name = answer.name.data();
  answer.entry.h_aliases = answer.noAliases;
  answer.entry.h_addrtype = AF_INET;
  answer.entry.h_length = 4;
  answer.entry.h_addr_list = answer.addressList.data();
  return &answer.entry;
}

// A null string yields INADDR_NONE instead of reaching the C library.
uint32_t inet_addr(const char* dotted) { return dotted ? ::inet_addr(dotted) : INADDR_NONE; }

}  // namespace ws2
