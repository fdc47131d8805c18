/*
 * Implements file calls over POSIX descriptors. Names go through resolvePath to Linux paths, and
 * an opened file becomes a kernel object that owns its descriptor and is found again by handle in
 * the reading, writing, seeking and flushing calls. A test may install a fault function that makes
 * creation for writing, writes, syncs, folder creation and renames fail with an errno of its
 * choosing. The file also lists the plain files in a folder and tells whether a process is
 * running.
 */
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "paths.h"
#include "platform/files.h"

namespace {

class OpenFile : public platform::KernelObject {
 public:
  OpenFile(int descriptor, bool writable) : descriptor(descriptor), writable(writable) {}
  // The descriptor closes with the object, so a file stays open exactly as long as its kernel
  // object.
  ~OpenFile() override { close(descriptor); }

  const int descriptor;
  const bool writable;
};

OpenFile* openFile(HANDLE handle) { return platform::kernelObjectAs<OpenFile>(handle); }

std::atomic<platform::FileFault> g_fileFault{nullptr};

// True when the test's fault makes this call fail; errno then tells why.
bool faulted(platform::FileWork work) {
  const platform::FileFault fault = g_fileFault.load();
  // A fault function that returns 0 lets the call go ahead.
  const int error = fault ? fault(work) : 0;
  if (error != 0) errno = error;
  return error != 0;
}

int accessFlags(DWORD access) {
  bool read = access & GENERIC_READ;
  bool write = access & GENERIC_WRITE;
  // Asking for neither read nor write still opens the file for reading.
  return read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
}

// -1 for a creation disposition the platform does not know.
int creationFlags(DWORD creation) {
  switch (creation) {
    case CREATE_NEW: return O_CREAT | O_EXCL;
    case CREATE_ALWAYS: return O_CREAT | O_TRUNC;
    case OPEN_EXISTING: return 0;
    case OPEN_ALWAYS: return O_CREAT;
    case TRUNCATE_EXISTING: return O_TRUNC;
    default: return -1;
  }
}

// Folders never; for reading, plain files only.
bool opensAsAsked(int descriptor, DWORD access) {
  struct stat info;
  if (fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) return false;
  // Writing may go to devices or pipes; reading needs a regular file.
  return !(access & GENERIC_READ) || S_ISREG(info.st_mode);
}

}  // namespace

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD, SECURITY_ATTRIBUTES*, DWORD creation, DWORD,
                   HANDLE) {
  int creationMode = creationFlags(creation);
  if (!name || creationMode < 0) return INVALID_HANDLE_VALUE;
  // Only creations that ask for writing pass through the test fault.
  if ((access & GENERIC_WRITE) && faulted(platform::FileWork::Create)) return INVALID_HANDLE_VALUE;
  std::string path = platform::files::resolvePath(name);
  // Without O_NONBLOCK, opening a pipe waits for its other end, and no signal ends the wait.
  int descriptor =
      open(path.c_str(), accessFlags(access) | creationMode | O_CLOEXEC | O_NONBLOCK, 0644);
  if (descriptor < 0) return INVALID_HANDLE_VALUE;
  // Blocking is switched back on once the file is open, so reads and writes wait as usual.
  if (!opensAsAsked(descriptor, access) ||
      fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) != 0) {
    close(descriptor);
    return INVALID_HANDLE_VALUE;
  }
  return (new OpenFile(descriptor, access & GENERIC_WRITE))->handle();
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, DWORD* read, OVERLAPPED*) {
  // Zeroed first, so every failing return reports that no bytes were read.
  if (read) *read = 0;
  OpenFile* open = openFile(file);
  if (!open || (!buffer && count)) return FALSE;
  ssize_t got;
  // A read interrupted by a signal is tried again; a count of 0 with a null buffer reads nothing
  // and succeeds.
  do {
    got = ::read(open->descriptor, buffer, count);
  } while (got < 0 && errno == EINTR);
  if (got < 0) return FALSE;
  if (read) *read = static_cast<DWORD>(got);
  return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD count, DWORD* written, OVERLAPPED*) {
  if (written) *written = 0;
  OpenFile* open = openFile(file);
  if (!open || (!buffer && count)) return FALSE;
  if (faulted(platform::FileWork::Write)) return FALSE;
  const auto* bytes = static_cast<const char*>(buffer);
  DWORD done = 0;
  while (done < count) {
    ssize_t put = ::write(open->descriptor, bytes + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    // A write of 0 bytes ends the loop rather than spinning. `written` then holds the bytes that
    // did get out, and the call returns FALSE.
    if (put <= 0) break;
    done += static_cast<DWORD>(put);
    if (written) *written = done;
  }
  return done == count ? TRUE : FALSE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method) {
  OpenFile* open = openFile(file);
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR
               : method == FILE_END ? SEEK_END : -1;
  if (!open || whence < 0) return INVALID_SET_FILE_POINTER;
  int64_t move = distance;
  // With a high part, the move is the 64-bit value of both halves: high 1 and distance 16 give
  // 4294967312. Without one, the distance is sign-extended, so -1 steps back one byte.
  if (distanceHigh) {
    uint64_t high = static_cast<uint32_t>(*distanceHigh);
    move = static_cast<int64_t>(high << 32 | static_cast<uint32_t>(distance));
  }
  off_t position = lseek(open->descriptor, move, whence);
  if (position < 0) return INVALID_SET_FILE_POINTER;
  // The high half of the position goes back through distanceHigh, and the low half is returned.
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
  return static_cast<DWORD>(position);
}

BOOL FlushFileBuffers(HANDLE file) {
  OpenFile* open = openFile(file);
  // Files opened without write access are refused.
  if (!open || !open->writable || faulted(platform::FileWork::Sync)) return FALSE;
  // Devices and pipes have nothing to flush to storage; that is not a failure.
  return fdatasync(open->descriptor) == 0 || errno == EINVAL ? TRUE : FALSE;
}

DWORD GetFileAttributesW(LPCWSTR name) {
  if (!name) return INVALID_FILE_ATTRIBUTES;
  struct stat info;
  if (stat(platform::files::resolvePath(name).c_str(), &info) != 0) return INVALID_FILE_ATTRIBUTES;
  // Only the folder flag or the normal flag is ever reported; every other stat type counts as
  // normal.
  return S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

BOOL CreateDirectoryW(LPCWSTR name, SECURITY_ATTRIBUTES*) {
  if (!name || faulted(platform::FileWork::MakeFolder)) return FALSE;
  return mkdir(platform::files::resolvePath(name).c_str(), 0755) == 0 ? TRUE : FALSE;
}

BOOL MoveFileW(LPCWSTR from, LPCWSTR to) {
  if (!from || !to || faulted(platform::FileWork::Rename)) return FALSE;
  // RENAME_NOREPLACE makes the move fail when the target already exists.
  return renameat2(AT_FDCWD, platform::files::resolvePath(from).c_str(), AT_FDCWD,
                   platform::files::resolvePath(to).c_str(), RENAME_NOREPLACE) == 0
             ? TRUE
             : FALSE;
}

BOOL DeleteAndRenameFile(LPCWSTR destination, LPCWSTR source) {
  if (!destination || !source || faulted(platform::FileWork::Rename)) return FALSE;
  std::string to = platform::files::resolvePath(destination);
  struct stat info;
  // The destination must exist and must not be a folder; rename then replaces it in one step.
  if (stat(to.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return FALSE;
  return rename(platform::files::resolvePath(source).c_str(), to.c_str()) == 0 ? TRUE : FALSE;
}

BOOL DeleteFileW(LPCWSTR name) {
  if (!name) return FALSE;
  // Unlike the other calls that change files, deletion does not consult the test fault.
  return unlink(platform::files::resolvePath(name).c_str()) == 0 ? TRUE : FALSE;
}

BOOL FlushFolderBuffers(LPCWSTR folder) {
  if (!folder || faulted(platform::FileWork::Sync)) return FALSE;
  const int descriptor =
      open(platform::files::resolvePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return FALSE;
  // Syncing the folder itself makes the entries created or renamed in it durable.
  const bool synced = fsync(descriptor) == 0;
  close(descriptor);
  return synced ? TRUE : FALSE;
}

namespace platform {

std::string linuxPath(LPCWSTR name) { return files::resolvePath(name); }

std::vector<std::u16string> folderFileNames(LPCWSTR folder) {
  std::vector<std::u16string> names;
  if (!folder) return names;
  DIR* listing = opendir(files::resolvePath(folder).c_str());
  if (!listing) return names;
  while (const dirent* entry = readdir(listing)) {
    struct stat info;
    // Some file systems leave the type to a look-up.
    const bool plain = entry->d_type == DT_UNKNOWN
                           ? fstatat(dirfd(listing), entry->d_name, &info, 0) == 0 &&
                                 S_ISREG(info.st_mode)
                           : entry->d_type == DT_REG;
    // Folders, including "." and "..", and entries that are not regular files are left out.
    if (plain) names.push_back(files::toPlatformPath(entry->d_name));
  }
  closedir(listing);
  return names;
}

void setFileFault(FileFault fault) { g_fileFault = fault; }

DWORD currentProcessId() { return static_cast<DWORD>(getpid()); }

bool processRunning(DWORD processId) {
  // Signal 0 only checks that the process exists; EPERM means it exists but belongs to another
  // user.
  return kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
}

}  // namespace platform
