#pragma once
// Mutexes, named or not. Every CreateMutexW of one name in the process opens the same mutex
// (a new handle each time); a thread may take a mutex it owns again and must release it as
// often. WaitForSingleObject takes it.
#include "platform/threads.h"

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL initialOwner, LPCWSTR name);
// FALSE when the calling thread does not own the mutex.
BOOL ReleaseMutex(HANDLE mutex);
