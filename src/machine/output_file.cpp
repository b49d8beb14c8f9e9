/*
 * Builds a file under a hidden temporary name and moves it to its final path only once its data
 * are synced. Open sets fd_ and temp_, Write appends and keeps the first error in failure_, and
 * Commit turns that error, or one of its own, into a message. An open descriptor or a non-empty
 * temp_ marks unfinished work, which Abandon clears away; Open and the destructor call it too.
 */
#include "machine/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "lang/catalogue.h"
#include "machine/files.h"

namespace platform {

namespace {

// The directory part of path with its slash ("" for a name in the working directory) and the
// name after it.
void SplitPath(const std::string& path, std::string& dir, std::string& name) {
  // The slash stays with the directory: "out/a.gif" gives "out/" and "a.gif", so dir + name is the
  // path again.
  const std::size_t slash = path.rfind('/');
  dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  name = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Reason(int err) { return std::strerror(err); }

std::function<void(const std::string&, const std::string&)> stepHook;

void Step(const char* step, const std::string& path) {
  if (stepHook) stepHook(step, path);
}

}  // namespace

void SetOutputStepHook(std::function<void(const std::string& step, const std::string& path)> hook) {
  stepHook = std::move(hook);
}

OutputFile::~OutputFile() { Abandon(); }

bool OutputFile::Open(const std::string& path, std::string& error) {
  Abandon();
  path_ = path;
  written_ = 0;
  failure_ = 0;
  std::string dir, name;
  SplitPath(path, dir, name);
  // A path ending in a slash leaves no name, so it is refused like a directory.
  if (name.empty() || name == "." || name == "..") {
    error = CannotWrite(path, Reason(EISDIR));
    return false;
  }
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = CannotWrite(path, Reason(EISDIR));
    return false;
  }
  // A hidden name beside the file; one that is taken (or appears meanwhile) is passed over.
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The name is cut to 200 bytes so that the added parts fit the usual limit of 255.
    const std::string temp = dir + "." + name.substr(0, 200) + "." + std::to_string(getpid()) +
                             "-" + std::to_string(attempt) + ".tmp";
    const int fd = CreateExclusive(temp);
    if (fd >= 0) {
      fd_ = fd;
      temp_ = temp;
      return true;
    }
    if (errno != EEXIST) {
      error = CannotWrite(path, Reason(errno));
      return false;
    }
  }
  error = CannotWrite(path, lang::Tr("kein freier Name für eine Datei daneben"));
  return false;
}

bool OutputFile::Write(const void* data, std::size_t n) {
  if (fd_ < 0 || failure_ != 0) return false;
  std::size_t allowed = n;
  // With a limit of 100 and 90 bytes written, a request for 20 writes 10 and then fails with
  // ENOSPC, like a full disk.
  if (const auto limit = FileSizeLimit())
    allowed =
        static_cast<std::size_t>(std::min<uint64_t>(n, written_ >= *limit ? 0 : *limit - written_));
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::size_t done = 0;
  while (done < allowed) {
    const ssize_t put = write(fd_, bytes + done, allowed - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      failure_ = errno;
      return false;
    }
    // Trying again after a write of nothing could loop forever; leaving here ends in ENOSPC below.
    if (put == 0) break;
    done += static_cast<std::size_t>(put);
  }
  written_ += done;
  if (done < n) {
    failure_ = ENOSPC;
    return false;
  }
  return true;
}

bool OutputFile::Commit(std::string& error) {
  if (fd_ < 0) {
    error = CannotWrite(path_, lang::Tr("die Datei ist nicht offen"));
    return false;
  }
  int err = failure_;
  // The data reach the disk before the name changes: a full disk shows here at the latest.
  if (err == 0) {
    Step("sync", temp_);
    if (fsync(fd_) != 0) err = errno;
  }
  // The descriptor is closed even after a failure, but an earlier error is the one reported.
  if (close(fd_) != 0 && err == 0) err = errno;
  fd_ = -1;
  // The name is replaced in one step: an old file under it stays until the new one is there.
  if (err == 0) {
    Step("rename", path_);
    if (rename(temp_.c_str(), path_.c_str()) != 0) err = errno;
  }
  if (err != 0) {
    unlink(temp_.c_str());
    temp_.clear();
    error = CannotWrite(path_, Reason(err));
    return false;
  }
  // The rename used up the temporary name, so the destructor must find nothing to unlink.
  temp_.clear();
  return true;
}

void OutputFile::Abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

std::string CannotWrite(const std::string& path, std::string_view why) {
  if (why.empty()) return lang::TrFill("{} lässt sich nicht schreiben", {path});
  return lang::TrFill("{} lässt sich nicht schreiben: {}", {path, why});
}

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
  OutputFile file;
  if (!file.Open(path, error)) return false;
  // The result can be ignored: Commit sees failure_ and removes the temporary file.
  file.Write(bytes.data(), bytes.size());
  return file.Commit(error);
}

}  // namespace platform
