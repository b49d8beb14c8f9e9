/*
 * Carries out DOS-style file calls on POSIX descriptors within one root directory and reports
 * results as DOS error codes. Opening a name checks it with ValidName, finds its spelling on disk
 * with Resolve and stores the descriptor in a table in machine.files; the handle is the table
 * index plus a fixed base, and Slot leads back from it to the descriptor. A search keeps the
 * matching names in the caller's SearchRec, and NextMatch walks through them.
 * Machine::Files::Reset closes whatever is still open.
 */
#include "machine/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "machine/backend.h"
#include "machine/machine.h"

namespace platform {

namespace {

using Files = Machine::Files;

// With no root set, the name stays relative to the working directory of the process.
std::string PathOf(const std::string& diskName) {
  const std::string& root = machine.files.fileRoot;
  if (root.empty()) return diskName;
  return root + "/" + diskName;
}

// The program names files only in its working directory.
bool ValidName(std::string_view name) {
  if (name.empty() || name == ".") return false;
  // The explicit length 3 keeps the zero byte in the set; a name containing one would be cut short
  // when passed on as a C string.
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  // Two adjacent dots are refused anywhere, so "a..b" is invalid too.
  return name.find("..") == std::string_view::npos;
}

// Folds only the letters A to Z; other bytes compare as they are, whatever the locale.
unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

bool SameName(std::string_view a, std::string_view b) {
  // The sizes must be compared first, since std::equal reads as many characters from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return Fold(static_cast<unsigned char>(x)) == Fold(static_cast<unsigned char>(y));
         });
}

// "*" matches any run of characters, "?" any one character, letters in either case.
bool Matches(std::string_view pattern, std::string_view name) {
  // starP remembers the last "*" and starN where the text after its run begins. Earlier stars need
  // no second try, because the last one can take up any further characters.
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || Fold(static_cast<unsigned char>(pattern[p])) ==
                                         Fold(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      // On a mismatch the last "*" swallows one character more and the rest of the pattern starts
      // again. With "*.flm" and "a.b.flm" the run grows from nothing to "a", "a." and "a.b", after
      // which ".flm" fits.
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The entries of the directory (without "." and ".."), sorted by name without regard to case,
// ties by their exact bytes, so that every listing comes in the same order.
std::vector<std::string> ListDirectory() {
  ++machine.files.directoryReads;
  std::vector<std::string> names;
  const std::string& root = machine.files.fileRoot;
  DIR* dir = opendir(root.empty() ? "." : root.c_str());
  // A directory that cannot be opened gives an empty list, which callers cannot tell from an empty
  // directory.
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const bool less =
        std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
          return Fold(static_cast<unsigned char>(x)) < Fold(static_cast<unsigned char>(y));
        });
    if (less) return true;
    // Of "abc" and "ABC" the capitals come first, so Resolve("Abc") picks "ABC" whatever order
    // readdir delivers.
    if (SameName(a, b)) return a < b;
    return false;
  });
  return names;
}

// The name on disk of the entry that the program's name means: the exact name if it exists,
// otherwise the first entry equal to it without regard to letter case.
std::optional<std::string> Resolve(std::string_view name, NameMatch match = NameMatch::AnyCase) {
  CurrentBackend().FilesWanted(name);
  struct stat st;
  const std::string exact(name);
  // lstat does not follow links, so a link whose target is gone still counts as an existing entry.
  // An exact hit also spares reading the directory.
  if (lstat(PathOf(exact).c_str(), &st) == 0) return exact;
  if (match == NameMatch::Exact) return std::nullopt;
  for (const std::string& entry : ListDirectory())
    if (SameName(entry, name)) return entry;
  return std::nullopt;
}

// Errors not listed become dosAccessDenied, so a failure is never reported as dosOk. Callers must
// pass errno before another call can change it.
int ErrorOf(int err) {
  switch (err) {
    case ENOENT: return dosFileNotFound;
    case ENOTDIR: return dosPathNotFound;
    case EMFILE:
    case ENFILE: return dosTooManyFiles;
    case EEXIST: return dosFileExists;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG: return dosDiskFull;
    default: return dosAccessDenied;
  }
}

// Gives a pointer into the table, so that FileClose can free the slot through it; null for a
// handle out of range or not open. Slots are reused, so a handle kept after closing may later mean
// another file.
int* Slot(FileHandle handle) {
  std::array<int, Files::maxOpenFiles>& fds = machine.files.openFds;
  const int index = handle - Files::firstHandle;
  if (index < 0 || index >= Files::maxOpenFiles || fds[index] < 0) return nullptr;
  return &fds[index];
}

// Takes over fd in every case: it goes into the lowest free slot, or is closed when there is none,
// leaving handle unchanged.
int Adopt(int fd, FileHandle& handle) {
  std::array<int, Files::maxOpenFiles>& fds = machine.files.openFds;
  for (int i = 0; i < Files::maxOpenFiles; ++i) {
    if (fds[i] < 0) {
      fds[i] = fd;
      handle = Files::firstHandle + i;
      return dosOk;
    }
  }
  close(fd);
  return dosTooManyFiles;
}

bool FreeSlot() {
  const std::array<int, Files::maxOpenFiles>& fds = machine.files.openFds;
  // Looks for exactly -1, so a freed slot must hold that value and not some other negative number.
  return std::find(fds.begin(), fds.end(), -1) != fds.end();
}

}  // namespace

int CreateExclusive(const std::string& path) {
  if (machine.files.beforeCreate) machine.files.beforeCreate(path);
  // O_EXCL makes the check for an existing entry and the creation a single step, so a file made by
  // the hook just before leads to EEXIST.
  return open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

void SetBeforeCreateHook(std::function<void(const std::string& path)> hook) {
  machine.files.beforeCreate = std::move(hook);
}

namespace {

int OpenExisting(std::string_view name, FileHandle& handle, NameMatch match, int mode) {
  if (!ValidName(name)) return dosPathNotFound;
  // Tested before the disk is touched, so a full table is reported whether or not the file exists.
  if (!FreeSlot()) return dosTooManyFiles;
  const auto diskName = Resolve(name, match);
  if (!diskName) return dosFileNotFound;
  // Not blocking on the open, so that a pipe planted under the name is refused at once.
  const int fd = open(PathOf(*diskName).c_str(), mode | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ErrorOf(errno);
  // A file without any write permission is read-only, as with the read-only attribute of
  // DOS, also for a user whom the system would let write.
  struct stat st;
  // The checks look at the open descriptor rather than the name, so they apply to the very file
  // that was opened, and for a link to its target. A file of mode 0444 is refused for O_RDWR but
  // opens with O_RDONLY.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      (mode != O_RDONLY && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)) {
    close(fd);
    return dosAccessDenied;
  }
  // Non-blocking mode was wanted for the open alone; later reads and writes use the descriptor
  // without it.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return Adopt(fd, handle);
}

}  // namespace

int FileOpen(std::string_view name, FileHandle& handle, NameMatch match) {
  return OpenExisting(name, handle, match, O_RDWR);
}

int FileOpenRead(std::string_view name, FileHandle& handle, NameMatch match) {
  return OpenExisting(name, handle, match, O_RDONLY);
}

int FileCreateNew(std::string_view name, FileHandle& handle) {
  if (!ValidName(name)) return dosPathNotFound;
  if (!FreeSlot()) return dosTooManyFiles;
  // Finds entries in any letter case: "ABC.FLM" stops the creation of "abc.flm", which O_EXCL
  // would allow on a case-sensitive file system. An entry of the exact name appearing after this
  // look still ends as dosFileExists, through EEXIST.
  if (Resolve(name)) return dosFileExists;
  const int fd = CreateExclusive(PathOf(std::string(name)));
  if (fd < 0) return ErrorOf(errno);
  return Adopt(fd, handle);
}

int FileSeek(FileHandle handle, uint32_t offset) {
  int* fd = Slot(handle);
  if (!fd) return dosInvalidHandle;
  if (lseek(*fd, static_cast<off_t>(offset), SEEK_SET) < 0) return dosAccessDenied;
  return dosOk;
}

int FileRead(FileHandle handle, void* buffer, std::size_t n, std::size_t& done) {
  done = 0;
  int* fd = Slot(handle);
  if (!fd) return dosInvalidHandle;
  auto* bytes = static_cast<unsigned char*>(buffer);
  // One read may deliver less than asked, so the loop goes on until n bytes or the end of the
  // file. Reaching the end is no error: the caller sees it by done being less than n. After a
  // failure done still counts the bytes already delivered.
  while (done < n) {
    const ssize_t got = read(*fd, bytes + done, n - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return dosAccessDenied;
    }
    if (got == 0) break;  // the end of the file
    done += static_cast<std::size_t>(got);
  }
  return dosOk;
}

int FileWrite(FileHandle handle, const void* buffer, std::size_t n, std::size_t& done) {
  done = 0;
  int* fd = Slot(handle);
  if (!fd) return dosInvalidHandle;
  std::size_t allowed = n;
  if (const std::optional<uint64_t> limit = machine.files.sizeLimit) {
    const off_t position = lseek(*fd, 0, SEEK_CUR);
    if (position < 0) return dosAccessDenied;
    // At position 90 with a limit of 100 there is room for 10 bytes; a write of 25 stores 10 and
    // returns dosDiskFull. The comparison keeps the subtraction from wrapping when the position is
    // already past the limit.
    const uint64_t room = static_cast<uint64_t>(position) >= *limit ? 0 : *limit - position;
    allowed = static_cast<std::size_t>(std::min<uint64_t>(n, room));
  }
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (done < allowed) {
    const ssize_t put = write(*fd, bytes + done, allowed - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return ErrorOf(errno);
    }
    // A write that makes no progress ends the loop instead of repeating forever, and counts as a
    // full disk below.
    if (put == 0) break;
    done += static_cast<std::size_t>(put);
  }
  return done == n ? dosOk : dosDiskFull;
}

int FileSizeOf(FileHandle handle, uint32_t& size) {
  int* fd = Slot(handle);
  if (!fd) return dosInvalidHandle;
  struct stat st;
  if (fstat(*fd, &st) != 0) return dosAccessDenied;
  // Larger files are reported as UINT32_MAX rather than with a wrapped size.
  size = static_cast<uint32_t>(std::min<uint64_t>(st.st_size, UINT32_MAX));
  return dosOk;
}

int FileTruncate(FileHandle handle, uint32_t size) {
  int* fd = Slot(handle);
  if (!fd) return dosInvalidHandle;
  // The file position stays where it was, so after cutting below it the caller must seek before
  // writing at the new end.
  return ftruncate(*fd, static_cast<off_t>(size)) == 0 ? dosOk : ErrorOf(errno);
}

bool FileIsNamed(FileHandle handle, std::string_view name) {
  int* fd = Slot(handle);
  if (!fd || !ValidName(name)) return false;
  struct stat open, named;
  // Device and inode number together identify a file. lstat examines the entry itself, so a
  // symbolic link to the open file gives false.
  return fstat(*fd, &open) == 0 && lstat(PathOf(std::string(name)).c_str(), &named) == 0 &&
         S_ISREG(named.st_mode) && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

int FileClose(FileHandle handle) {
  int* fd = Slot(handle);
  if (!fd) return dosInvalidHandle;
  // The slot is freed even when close reports an error, so the handle is invalid afterwards in
  // either case and the descriptor is not closed twice.
  const int result = close(*fd);
  *fd = -1;
  return result == 0 ? dosOk : dosAccessDenied;
}

int FileErase(std::string_view name, NameMatch match) {
  if (!ValidName(name)) return dosPathNotFound;
  const auto diskName = Resolve(name, match);
  if (!diskName) return dosFileNotFound;
  struct stat st;
  // Directories are turned away before unlink, whose answer for them differs between systems. A
  // link to a directory is not itself a directory and can be erased.
  if (lstat(PathOf(*diskName).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dosAccessDenied;
  if (unlink(PathOf(*diskName).c_str()) != 0) return ErrorOf(errno);
  return dosOk;
}

bool FileExists(std::string_view name) { return ValidName(name) && Resolve(name).has_value(); }

bool IsDirectory(std::string_view name) {
  if (!ValidName(name)) return false;
  const auto diskName = Resolve(name);
  struct stat st;
  // A symbolic link to a directory gives false here, whereas a search lists it as a directory.
  return diskName && lstat(PathOf(*diskName).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Delivers the next of the names found by FindFirst, with its size and kind as they are now.
int NextMatch(SearchRec& rec) {
  while (rec.next < rec.matches.size()) {
    // The position moves on before the entry is examined, so a name that has vanished is skipped
    // and not tried again.
    const std::string& entry = rec.matches[rec.next++];
    struct stat st;
    if (lstat(PathOf(entry).c_str(), &st) != 0) continue;  // erased meanwhile
    // A symbolic link is listed with the size and kind of what it points to, if anything.
    struct stat target;
    // When the target cannot be reached, st keeps the data of the link itself.
    if (S_ISLNK(st.st_mode) && stat(PathOf(entry).c_str(), &target) == 0) st = target;
    rec.name = entry;
    rec.directory = S_ISDIR(st.st_mode);
    rec.size =
        rec.directory ? 0 : static_cast<uint32_t>(std::min<uint64_t>(st.st_size, UINT32_MAX));
    return dosOk;
  }
  return dosNoMoreFiles;
}

}  // namespace

int FindFirst(std::string_view pattern, SearchRec& rec) {
  // Clearing rec first means that FindNext after a refused pattern finds nothing left from an
  // earlier search. The pattern must not point into rec, because it is read after this.
  rec = SearchRec{};
  if (!ValidName(pattern)) return dosPathNotFound;
  rec.pattern = std::string(pattern);
  CurrentBackend().FilesWanted(pattern);
  // The names are fixed here: files created later are not found by this search.
  for (std::string& entry : ListDirectory())
    if (Matches(rec.pattern, entry)) rec.matches.push_back(std::move(entry));
  return NextMatch(rec);
}

int FindNext(SearchRec& rec) { return NextMatch(rec); }

std::vector<std::string> EntriesNamed(std::string_view name) {
  std::vector<std::string> found;
  if (!ValidName(name)) return found;
  // Several entries can come back where the file system keeps "abc" and "ABC" apart.
  for (std::string& entry : ListDirectory())
    if (SameName(entry, name)) found.push_back(std::move(entry));
  return found;
}

void SetFileSizeLimit(std::optional<uint64_t> bytes) { machine.files.sizeLimit = bytes; }
std::optional<uint64_t> FileSizeLimit() { return machine.files.sizeLimit; }

uint64_t DirectoryReads() { return machine.files.directoryReads; }

// Trailing slashes go because PathOf adds its own: "data//" becomes "data". A lone "/" is kept,
// since an empty root would mean the working directory.
void SetFileRoot(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  machine.files.fileRoot = std::move(dir);
}

std::string FileRoot() {
  const std::string& root = machine.files.fileRoot;
  return root.empty() ? std::string(".") : root;
}

void Machine::Files::Reset() {
  // Descriptors must be closed before the assignment below overwrites the table, or they would
  // stay open with nothing referring to them. The assignment also resets the root, the size limit,
  // the hook and the read counter.
  for (int& fd : openFds) {
    if (fd >= 0) close(fd);
  }
  *this = Files{};
}

}  // namespace platform
