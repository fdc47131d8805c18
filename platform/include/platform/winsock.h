#pragma once
// The platform's socket library ("WS2.dll"), the calls the runtime makes, over BSD sockets.
// The names live in namespace ws2: several of them (socket, connect, send...) are also the C
// library's own. Where <netinet/in.h> is included, htons is also a macro there: call
// (ws2::htons)(value).
//
// As on the platform, closesocket from another thread makes a call blocked on that socket
// (connect, send, recv) fail at once; the descriptor is reused only after every such call has
// returned. Writes never raise SIGPIPE.
#include <sys/socket.h>

#include <cstdint>

#include "platform/wintypes.h"

// AF_INET and SOCK_STREAM are the C library's macros, of the platform's values (2 and 1).
// INADDR_NONE too when <netinet/in.h> comes first; its own definition then replaces this one.
#ifndef INADDR_NONE
#define INADDR_NONE 0xFFFFFFFFu
#endif

namespace ws2 {

using SOCKET = uintptr_t;
inline constexpr SOCKET INVALID_SOCKET = ~SOCKET{0};
inline constexpr int SOCKET_ERROR = -1;
inline constexpr int WSAVERNOTSUPPORTED = 10092;

static_assert(AF_INET == 2 && SOCK_STREAM == 1);

inline WORD MAKEWORD(BYTE low, BYTE high) { return static_cast<WORD>(low | (high << 8)); }

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[257];
  char szSystemStatus[129];
  uint16_t iMaxSockets;
  uint16_t iMaxUdpDg;
  char* lpVendorInfo;
};

struct in_addr {
  uint32_t s_addr;  // network byte order
};

struct sockaddr {
  uint16_t sa_family;
  char sa_data[14];
};

struct sockaddr_in {
  int16_t sin_family;
  uint16_t sin_port;  // network byte order
  in_addr sin_addr;
  char sin_zero[8];
};
static_assert(sizeof(sockaddr_in) == 16);

struct hostent {
  char* h_name;
  char** h_aliases;
  int16_t h_addrtype;
  int16_t h_length;
  char** h_addr_list;  // null-terminated list of h_length-byte addresses
};

// The platform's FD_SETSIZE; named apart from the C library's macro of another value.
inline constexpr unsigned kFdSetCapacity = 64;

// A set of sockets, as the platform has it: a count and a list, not a bit mask.
struct fd_set {
  unsigned fd_count;
  SOCKET fd_array[kFdSetCapacity];
};

struct timeval {
  long tv_sec;
  long tv_usec;
};

int WSAStartup(WORD versionRequested, WSADATA* data);

// The answer stays valid until the next call on the same thread.
hostent* gethostbyname(const char* name);
uint32_t inet_addr(const char* dotted);
uint16_t(htons)(uint16_t hostShort);

SOCKET socket(int family, int type, int protocol);
int connect(SOCKET s, const sockaddr* address, int addressLength);
int send(SOCKET s, const char* buffer, int length, int flags);
int recv(SOCKET s, char* buffer, int length, int flags);
// Keeps in each given set the sockets that are ready; a null timeout waits without limit.
int select(int ignored, fd_set* readSet, fd_set* writeSet, fd_set* exceptSet,
           const timeval* timeout);
int __WSAFDIsSet(SOCKET s, fd_set* set);
int closesocket(SOCKET s);

}  // namespace ws2
