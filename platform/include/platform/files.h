#pragma once
// Files over POSIX. Paths use "\" as the platform does ("\" at the start is the root) and become
// "/" paths only inside these calls. Names ignore case: a path that does not exist as written is
// resolved one component at a time without regard to (ASCII) case.
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/wintypes.h"

inline constexpr DWORD GENERIC_READ = 0x80000000;
inline constexpr DWORD GENERIC_WRITE = 0x40000000;

// Share modes are accepted and not enforced: every POSIX opening shares both ways.
inline constexpr DWORD FILE_SHARE_READ = 0x1;
inline constexpr DWORD FILE_SHARE_WRITE = 0x2;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFF;

struct SECURITY_ATTRIBUTES;  // never used: every call takes null
struct OVERLAPPED;  // never used: every call takes null

// INVALID_HANDLE_VALUE when the file cannot be opened as asked. The open never waits: a folder is
// not opened, nor anything but a plain file for reading (a pipe or a device could block every
// read), nor a pipe that nobody reads for writing.
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD shareMode, SECURITY_ATTRIBUTES* security,
                   DWORD creation, DWORD flags, HANDLE templateFile);
// Reads up to `count` bytes; TRUE with 0 read at the end of the file.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, DWORD* read, OVERLAPPED* overlapped);
// Writes all `count` bytes or fails; `written` tells how many reached the file either way.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, DWORD* written, OVERLAPPED* overlapped);
// Moves by a signed 32-bit distance (64-bit with `distanceHigh`) and returns the new position's
// low 32 bits; INVALID_SET_FILE_POINTER, the position unchanged, when it would fall before 0.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
BOOL FlushFileBuffers(HANDLE file);
DWORD GetFileAttributesW(LPCWSTR name);
BOOL CreateDirectoryW(LPCWSTR name, SECURITY_ATTRIBUTES* security);
// Renames a file; fails when `to` already exists.
BOOL MoveFileW(LPCWSTR from, LPCWSTR to);
// Puts `source` in place of `destination`, which must exist, in one step: there is no moment at
// which neither file holds the content.
BOOL DeleteAndRenameFile(LPCWSTR destination, LPCWSTR source);
BOOL DeleteFileW(LPCWSTR name);
// Makes the folder's entries durable: files created, renamed or removed in it survive a power
// cut once this returns TRUE.
BOOL FlushFolderBuffers(LPCWSTR folder);

namespace platform {

// The Linux path of a platform path, for code that opens files without these calls.
std::string linuxPath(LPCWSTR name);

// The names of the plain files in a folder; empty when it cannot be read.
std::vector<std::u16string> folderFileNames(LPCWSTR folder);
// For files named after the process that writes them: this process's id, and whether a process
// of a given id is running.
DWORD currentProcessId();
bool processRunning(DWORD processId);

// The calls that change storage: opening a file for writing, WriteFile, the renames (MoveFileW,
// DeleteAndRenameFile), the syncs (FlushFileBuffers, FlushFolderBuffers) and CreateDirectoryW.
enum class FileWork { Create, Write, Rename, Sync, MakeFolder };
// For tests of what failing storage leaves: `fault` is asked before each such call and answers
// the errno the call fails with, 0 to let it run. Null, the default, lets every call run.
using FileFault = int (*)(FileWork work);
void setFileFault(FileFault fault);

}  // namespace platform
