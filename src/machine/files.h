#pragma once
// DOS-style file services in the working directory. Names are compared without regard to letter
// case: opening "abc.flm" finds "ABC.FLM". Results are DOS error codes (0 = success). At most
// a few files are open at a time; handles are small integers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum DosError : int {
  dosOk = 0,
  dosFileNotFound = 2,
  dosPathNotFound = 3,
  dosTooManyFiles = 4,
  dosAccessDenied = 5,
  dosInvalidHandle = 6,
  dosNoMoreFiles = 18,
  dosFileExists = 80,
  dosDiskFull = 112,  // a write that could not be completed
};

using FileHandle = int;

// How a name is looked up: as on DOS, without regard to letter case (the entry of exactly that
// name first), or only the entry of exactly that name.
enum class NameMatch { AnyCase, Exact };

// Opens an existing file for reading and writing (byte-wise). Fails on directories, on other
// entries that are no regular file, and on a file without write permission.
int FileOpen(std::string_view name, FileHandle& handle, NameMatch match = NameMatch::AnyCase);
// Opens an existing file for reading only, so that a write-protected file or medium can be read.
int FileOpenRead(std::string_view name, FileHandle& handle, NameMatch match = NameMatch::AnyCase);
// Creates a new file; fails with dosFileExists when any entry of that name (in any letter case)
// exists, also one that appears between a check and the creation.
int FileCreateNew(std::string_view name, FileHandle& handle);
int FileSeek(FileHandle handle, uint32_t offset);
// Reads up to n bytes; done is what was read (less at the end of the file).
int FileRead(FileHandle handle, void* buffer, std::size_t n, std::size_t& done);
// Writes n bytes; a short write gives dosDiskFull with done the bytes written.
int FileWrite(FileHandle handle, const void* buffer, std::size_t n, std::size_t& done);
int FileSizeOf(FileHandle handle, uint32_t& size);
// Cuts the open file back to size bytes.
int FileTruncate(FileHandle handle, uint32_t size);
// True when the entry of exactly that name is the open file itself (not a link to it, not a
// file put in its place): a file kept open can tell that its name was taken from it.
bool FileIsNamed(FileHandle handle, std::string_view name);
int FileClose(FileHandle handle);
int FileErase(std::string_view name, NameMatch match = NameMatch::AnyCase);
bool FileExists(std::string_view name);  // any entry of that name, in any letter case
bool IsDirectory(std::string_view name);

// Directory search with "*" and "?" patterns, matched without regard to letter case. Names
// come back as stored on disk, in the order of the directory (sorted by name, for repeatable
// lists). FindFirst/FindNext return 0 or dosNoMoreFiles (DOS error 18); a pattern naming
// another directory gives dosPathNotFound.
struct SearchRec {
  std::string name;
  uint32_t size = 0;
  bool directory = false;
  // Internal position of the search: the names that matched when FindFirst looked.
  std::string pattern;
  std::size_t next = 0;
  std::vector<std::string> matches;
};
int FindFirst(std::string_view pattern, SearchRec& rec);
int FindNext(SearchRec& rec);
// Every entry whose name equals name without regard to letter case, "*" and "?" being plain
// characters, in the order of the directory.
std::vector<std::string> EntriesNamed(std::string_view name);

// Tests: every file written may hold at most this many bytes (a full disk); nullopt lifts it.
void SetFileSizeLimit(std::optional<uint64_t> bytes);
// Tests: how often the directory has been read so far (a search, or a lookup of a name that
// is not there in exactly that spelling).
uint64_t DirectoryReads();
std::optional<uint64_t> FileSizeLimit();

// Creates the file at path (a path of the system, not a name of the working directory) for
// reading and writing, exclusively: it fails with EEXIST in errno when any entry of that name
// exists, also one that appears after a check, and never follows a link. Returns the file
// descriptor or -1.
int CreateExclusive(const std::string& path);

// Tests: called with the path just before every exclusive creation, where a rival file may
// appear between the program's look at the name and its creation; nullptr removes it.
void SetBeforeCreateHook(std::function<void(const std::string& path)> hook);

// The directory all names are relative to (the working directory unless set, e.g. by tests).
void SetFileRoot(std::string dir);
std::string FileRoot();

}  // namespace platform
