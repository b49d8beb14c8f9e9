#pragma once
// The files that the tools and the headless scripts write under names the user gives (pictures,
// animated GIFs, frames of a film, dumps), anywhere on the system. Each is written under a
// temporary name in the same directory and renamed into place when it is complete: the name is
// replaced as a whole, so that a link planted under it is replaced rather than followed, and a
// file that cannot be completed (a full disk) leaves no broken file and no temporary one behind.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // a file that was not committed is abandoned
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Starts the file that is to appear at path. False with the reason (naming path) in error.
  bool Open(const std::string& path, std::string& error);
  // Appends n bytes. After a failure every further write fails too, and Commit reports it.
  bool Write(const void* data, std::size_t n);
  // Puts the complete file in place of path (written over if it exists). On failure the
  // temporary file is removed and error names path and the reason.
  bool Commit(std::string& error);
  // Removes the temporary file; path stays as it was.
  void Abandon();

  // The errno of the first write that failed, 0 when none did.
  int Failure() const { return failure_; }

 private:
  std::string path_, temp_;
  int fd_ = -1;
  uint64_t written_ = 0;
  int failure_ = 0;  // the errno of the first failed write
};

// Tests: called just before each step by which a complete file is put in place, with the
// step's name and the path it acts on: "sync" (the temporary file's data are made to reach the
// disk) and "rename" (it takes the name); nullptr removes it.
void SetOutputStepHook(std::function<void(const std::string& step, const std::string& path)> hook);

// The whole of bytes as the file path, through an OutputFile.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);

// The message of a file that could not be written, in the language in force: the path and why
// (the system's reason as the system gives it).
std::string CannotWrite(const std::string& path, std::string_view why);

}  // namespace platform
