#include "formats/gif_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/output_file.h"

#if __has_include(<gif_lib.h>)
#include <gif_lib.h>
#define ORV_HAVE_GIFLIB 1
#endif

namespace platform {

namespace {

// The rectangle (inclusive) in which two pictures differ; false when they are the same.
bool ChangedRectangle(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width,
                      int height, int& x0, int& y0, int& x1, int& y1) {
  x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y) {
    const uint8_t* ra = a.data() + static_cast<std::size_t>(y) * width;
    const uint8_t* rb = b.data() + static_cast<std::size_t>(y) * width;
    if (std::equal(ra, ra + width, rb)) continue;
    y0 = std::min(y0, y);
    y1 = y;
    int left = 0, right = width - 1;
    while (ra[left] == rb[left]) ++left;
    while (ra[right] == rb[right]) --right;
    x0 = std::min(x0, left);
    x1 = std::max(x1, right);
  }
  return y1 >= 0;
}

// A GIF holds at most 65535 pixels a side.
bool ValidSize(int width, int height, int scale, std::string& error) {
  if (width > 0 && height > 0 && scale > 0 && width * scale <= 65535 && height * scale <= 65535)
    return true;
  error = "invalid picture size for a GIF";
  return false;
}

}  // namespace

#ifdef ORV_HAVE_GIFLIB

namespace {

// The reason a GIF could not be written: the file's own when a write failed, else giflib's.
std::string GifError(const std::string& path, int code, const OutputFile& file) {
  if (file.Failure() != 0) return CannotWrite(path, std::strerror(file.Failure()));
  const char* text = GifErrorString(code);
  return CannotWrite(path, text ? text : "GIF error " + std::to_string(code));
}

// giflib hands every block it encodes to this function, which appends it to the output file.
int WriteToFile(GifFileType* gif, const GifByteType* bytes, int n) {
  auto* file = static_cast<OutputFile*>(gif->UserData);
  return file->Write(bytes, static_cast<std::size_t>(n)) ? n : 0;
}

// The same into memory, for a frame compressed on its own.
int WriteToMemory(GifFileType* gif, const GifByteType* bytes, int n) {
  static_cast<std::vector<uint8_t>*>(gif->UserData)
      ->insert(static_cast<std::vector<uint8_t>*>(gif->UserData)->end(), bytes, bytes + n);
  return n;
}

// The logical screen with the one colour table of 16 colours.
bool PutScreen(GifFileType* gif, int width, int height, const std::array<uint32_t, 16>& colours) {
  GifColorType table[16];
  for (int i = 0; i < 16; ++i) {
    table[i].Red = static_cast<GifByteType>(colours[i] >> 16);
    table[i].Green = static_cast<GifByteType>(colours[i] >> 8);
    table[i].Blue = static_cast<GifByteType>(colours[i]);
  }
  ColorMapObject* map = GifMakeMapObject(16, table);
  if (!map) return false;
  EGifSetGifVersion(gif, true);
  const bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  return ok;
}

// One frame: its control block with the delay, and the rectangle in which it differs from the
// frame before (the whole picture for the first), each screen pixel a scale x scale block.
bool PutFrame(GifFileType* gif, const std::vector<uint8_t>* previous,
              const std::vector<uint8_t>& indices, int width, int height, int scale, int delay) {
  int x0 = 0, y0 = 0, x1 = width - 1, y1 = height - 1;
  if (previous && !ChangedRectangle(*previous, indices, width, height, x0, y0, x1, y1)) {
    // A frame like the one before still counts: one pixel that stays as it is.
    x0 = x1 = y0 = y1 = 0;
  }
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = delay;
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  const int k = scale;
  const int w = (x1 - x0 + 1) * k, h = (y1 - y0 + 1) * k;
  bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
            EGifPutImageDesc(gif, x0 * k, y0 * k, w, h, false, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(static_cast<std::size_t>(w));
  for (int y = y0; ok && y <= y1; ++y) {
    const uint8_t* in = indices.data() + static_cast<std::size_t>(y) * width + x0;
    // Each output pixel is set once, from the screen pixel it enlarges.
    for (int column = 0, x = 0, copy = 0; column < w; ++column) {
      row[static_cast<std::size_t>(column)] = static_cast<GifPixelType>(in[x] & 15);
      if (++copy == k) {
        copy = 0;
        ++x;
      }
    }
    for (int r = 0; ok && r < k; ++r) ok = EGifPutLine(gif, row.data(), w) == GIF_OK;
  }
  return ok;
}

}  // namespace

struct GifWriter::State {
  std::string path;
  int width = 0, height = 0, scale = 1;
  std::array<uint32_t, 16> colours{};
  OutputFile file;
  GifFileType* gif = nullptr;
  std::vector<uint8_t> previous;
  bool first = true;

  // Ends the encoder and puts the file in place; true when the whole file reached the disk.
  bool Finish(std::string& error) {
    int code = 0;
    const bool encoded = EGifCloseFile(gif, &code) == GIF_OK;
    gif = nullptr;
    if (!encoded) {
      error = GifError(path, code, file);
      file.Abandon();
      return false;
    }
    return file.Commit(error);
  }
  // Ends the encoder and removes what was written: it is no GIF a viewer could show. The name
  // keeps what it held before.
  void Abandon() {
    if (gif) {
      int code = 0;
      EGifCloseFile(gif, &code);
    }
    gif = nullptr;
    file.Abandon();
  }
};

GifWriter::GifWriter() = default;

GifWriter::~GifWriter() {
  if (state_) state_->Abandon();
}

bool GifWriter::Open(const std::string& path, int width, int height,
                     const std::array<uint32_t, 16>& colours, int scale, bool loop,
                     std::string& error) {
  if (state_) state_->Abandon();
  if (!ValidSize(width, height, scale, error)) return false;
  state_ = std::make_unique<State>();
  State& s = *state_;
  s.path = path;
  s.width = width;
  s.height = height;
  s.scale = scale;
  if (!s.file.Open(path, error)) return false;
  int code = 0;
  s.gif = EGifOpen(&s.file, WriteToFile, &code);
  if (!s.gif) {
    error = GifError(path, code, s.file);
    s.Abandon();
    return false;
  }
  s.colours = colours;
  bool ok = PutScreen(s.gif, width * scale, height * scale, colours);
  if (ok && loop) {
    // The application extension of Netscape: repeat count 0, for ever.
    static const GifByteType application[] = "NETSCAPE2.0";
    static const GifByteType repeat[] = {1, 0, 0};
    ok = EGifPutExtensionLeader(s.gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(s.gif, 11, application) == GIF_OK &&
         EGifPutExtensionBlock(s.gif, 3, repeat) == GIF_OK &&
         EGifPutExtensionTrailer(s.gif) == GIF_OK;
  }
  if (!ok) {
    error = GifError(path, s.gif->Error, s.file);
    s.Abandon();
    return false;
  }
  return true;
}

bool GifWriter::AddFrame(const std::vector<uint8_t>& indices, int delay, std::string& error) {
  if (!state_ || !state_->gif) {
    error = "no GIF file is open";
    return false;
  }
  State& s = *state_;
  const std::size_t pixels = static_cast<std::size_t>(s.width) * s.height;
  if (indices.size() != pixels || delay < 1 || delay > 65535) {
    error = "invalid GIF frame";
    s.Abandon();
    return false;
  }
  const bool ok =
      PutFrame(s.gif, s.first ? nullptr : &s.previous, indices, s.width, s.height, s.scale, delay);
  if (!ok) {
    error = GifError(s.path, s.gif->Error, s.file);
    s.Abandon();
    return false;
  }
  s.previous = indices;
  s.first = false;
  return true;
}

GifWriter::EncodedFrame GifWriter::EncodeFrame(const std::vector<uint8_t>* previous,
                                               const std::vector<uint8_t>& indices,
                                               int delay) const {
  EncodedFrame frame;
  if (!state_) {
    frame.error = "no GIF file is open";
    return frame;
  }
  const State& s = *state_;
  const std::size_t pixels = static_cast<std::size_t>(s.width) * s.height;
  if (indices.size() != pixels || (previous && previous->size() != pixels) || delay < 1 ||
      delay > 65535) {
    frame.error = "invalid GIF frame";
    return frame;
  }
  // An encoder of its own writes the frame behind a screen like the file's, whose bytes are
  // then cut off: the frame's compressed data depends on nothing before it.
  int code = 0;
  GifFileType* gif = EGifOpen(&frame.bytes, WriteToMemory, &code);
  if (!gif) {
    frame.error = "cannot compress a GIF frame";
    return frame;
  }
  bool ok = PutScreen(gif, s.width * s.scale, s.height * s.scale, s.colours);
  const std::size_t screenBytes = frame.bytes.size();
  ok = ok && PutFrame(gif, previous, indices, s.width, s.height, s.scale, delay);
  if (!ok) {
    const char* text = GifErrorString(gif->Error);
    frame.error = "cannot compress a GIF frame: " + std::string(text ? text : "GIF error");
  }
  EGifCloseFile(gif, &code);
  if (!ok) {
    frame.bytes.clear();
    return frame;
  }
  // Without the screen before it and the trailer byte after it.
  frame.bytes.pop_back();
  frame.bytes.erase(frame.bytes.begin(),
                    frame.bytes.begin() + static_cast<std::ptrdiff_t>(screenBytes));
  return frame;
}

bool GifWriter::AddEncodedFrame(const EncodedFrame& frame, std::string& error) {
  if (!state_ || !state_->gif) {
    error = "no GIF file is open";
    return false;
  }
  State& s = *state_;
  if (!frame.error.empty()) {
    error = frame.error;
    s.Abandon();
    return false;
  }
  if (!s.file.Write(frame.bytes.data(), frame.bytes.size())) {
    error = GifError(s.path, 0, s.file);
    s.Abandon();
    return false;
  }
  s.first = false;
  return true;
}

bool GifWriter::Close(std::string& error) {
  if (!state_ || !state_->gif) {
    error = "no GIF file is open";
    return false;
  }
  return state_->Finish(error);
}

#else  // no giflib (the browser build): the same file, encoded here

namespace {

// The LZW code stream of GIF for 4-bit pixels, packed from the low bit up into sub-blocks of
// at most 255 bytes.
class LzwEncoder {
 public:
  explicit LzwEncoder(std::vector<uint8_t>& out) : out_(out) {}

  void Encode(const std::vector<uint8_t>& pixels) {
    out_.push_back(minCodeSize);
    Reset();
    Put(clearCode);
    int current = -1;
    for (const uint8_t p : pixels) {
      const int pixel = p & 15;
      if (current < 0) {
        current = pixel;
        continue;
      }
      const int next = children_[static_cast<std::size_t>(current) * 16 + pixel];
      if (next != 0) {
        current = next;
        continue;
      }
      Put(current);
      children_[static_cast<std::size_t>(current) * 16 + pixel] = static_cast<uint16_t>(++maxCode_);
      if (maxCode_ >= (1 << codeSize_)) ++codeSize_;
      if (maxCode_ == 4095) {
        Put(clearCode);
        Reset();
      }
      current = pixel;
    }
    if (current >= 0) Put(current);
    // A clear before the end, so that the end code has the size that a decoder expects.
    Put(clearCode);
    codeSize_ = minCodeSize + 1;
    Put(clearCode + 1);
    if (bitCount_ > 0) Byte(static_cast<uint8_t>(bits_));
    FlushBlock();
    out_.push_back(0);
  }

 private:
  static constexpr int minCodeSize = 4, clearCode = 16;

  void Reset() {
    children_.assign(4096 * 16, 0);
    codeSize_ = minCodeSize + 1;
    maxCode_ = clearCode + 1;
  }
  void Put(int code) {
    bits_ |= static_cast<uint32_t>(code) << bitCount_;
    bitCount_ += codeSize_;
    while (bitCount_ >= 8) {
      Byte(static_cast<uint8_t>(bits_));
      bits_ >>= 8;
      bitCount_ -= 8;
    }
  }
  void Byte(uint8_t b) {
    block_.push_back(b);
    if (block_.size() == 255) FlushBlock();
  }
  void FlushBlock() {
    if (block_.empty()) return;
    out_.push_back(static_cast<uint8_t>(block_.size()));
    out_.insert(out_.end(), block_.begin(), block_.end());
    block_.clear();
  }

  std::vector<uint8_t>& out_;
  std::vector<uint16_t> children_;
  std::vector<uint8_t> block_;
  int codeSize_ = 0, maxCode_ = 0;
  uint32_t bits_ = 0;
  int bitCount_ = 0;
};

void Word(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

}  // namespace

struct GifWriter::State {
  int width = 0, height = 0, scale = 1;
  OutputFile file;
  std::vector<uint8_t> previous;
  bool first = true, failed = false;
  std::string path;
};

GifWriter::GifWriter() = default;
GifWriter::~GifWriter() {
  if (state_) state_->file.Abandon();
}

bool GifWriter::Open(const std::string& path, int width, int height,
                     const std::array<uint32_t, 16>& colours, int scale, bool loop,
                     std::string& error) {
  if (state_) state_->file.Abandon();
  if (!ValidSize(width, height, scale, error)) return false;
  state_ = std::make_unique<State>();
  State& s = *state_;
  s.path = path;
  s.width = width;
  s.height = height;
  s.scale = scale;
  if (!s.file.Open(path, error)) return false;
  std::vector<uint8_t> head{'G', 'I', 'F', '8', '9', 'a'};
  Word(head, width * scale);
  Word(head, height * scale);
  // A global table of 16 colours of 8 bits each.
  head.push_back(0xF3);
  head.push_back(0);
  head.push_back(0);
  for (const uint32_t c : colours) {
    head.push_back(static_cast<uint8_t>(c >> 16));
    head.push_back(static_cast<uint8_t>(c >> 8));
    head.push_back(static_cast<uint8_t>(c));
  }
  if (loop) {
    // The application extension of Netscape: repeat count 0, for ever.
    const char* netscape = "NETSCAPE2.0";
    head.insert(head.end(), {0x21, 0xFF, 11});
    head.insert(head.end(), netscape, netscape + 11);
    head.insert(head.end(), {3, 1, 0, 0, 0});
  }
  if (!s.file.Write(head.data(), head.size())) {
    error = CannotWrite(path, std::strerror(s.file.Failure()));
    s.file.Abandon();
    state_.reset();
    return false;
  }
  return true;
}

GifWriter::EncodedFrame GifWriter::EncodeFrame(const std::vector<uint8_t>* previous,
                                               const std::vector<uint8_t>& indices,
                                               int delay) const {
  if (!state_) return {{}, "no GIF file is open"};
  const State& s = *state_;
  if (indices.size() != static_cast<std::size_t>(s.width) * s.height || delay < 1 || delay > 65535)
    return {{}, "invalid GIF frame"};
  int x0 = 0, y0 = 0, x1 = s.width - 1, y1 = s.height - 1;
  if (previous && !ChangedRectangle(*previous, indices, s.width, s.height, x0, y0, x1, y1))
    x0 = x1 = y0 = y1 = 0;
  const int k = s.scale;
  const int w = (x1 - x0 + 1) * k, h = (y1 - y0 + 1) * k;
  std::vector<uint8_t> out{0x21, 0xF9, 4, 1 << 2};  // the frame stays under the next one
  Word(out, delay);
  out.insert(out.end(), {0, 0, 0x2C});
  Word(out, x0 * k);
  Word(out, y0 * k);
  Word(out, w);
  Word(out, h);
  out.push_back(0);
  std::vector<uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(w) * h);
  for (int y = y0; y <= y1; ++y) {
    const uint8_t* in = indices.data() + static_cast<std::size_t>(y) * s.width;
    for (int r = 0; r < k; ++r)
      for (int x = x0; x <= x1; ++x)
        for (int c = 0; c < k; ++c) pixels.push_back(in[x] & 15);
  }
  LzwEncoder(out).Encode(pixels);
  return {std::move(out), {}};
}

bool GifWriter::AddEncodedFrame(const EncodedFrame& frame, std::string& error) {
  if (!state_) {
    error = "no GIF file is open";
    return false;
  }
  State& s = *state_;
  if (!frame.error.empty() || !s.file.Write(frame.bytes.data(), frame.bytes.size())) {
    error =
        !frame.error.empty() ? frame.error : CannotWrite(s.path, std::strerror(s.file.Failure()));
    s.file.Abandon();
    state_.reset();
    return false;
  }
  return true;
}

bool GifWriter::AddFrame(const std::vector<uint8_t>& indices, int delay, std::string& error) {
  if (!state_) {
    error = "no GIF file is open";
    return false;
  }
  const EncodedFrame frame =
      EncodeFrame(state_->first ? nullptr : &state_->previous, indices, delay);
  if (!AddEncodedFrame(frame, error)) return false;
  state_->previous = indices;
  state_->first = false;
  return true;
}

bool GifWriter::Close(std::string& error) {
  if (!state_) {
    error = "no GIF file is open";
    return false;
  }
  const uint8_t trailer = 0x3B;
  const bool ok = state_->file.Write(&trailer, 1) && state_->file.Commit(error);
  if (!ok && error.empty())
    error = CannotWrite(state_->path, std::strerror(state_->file.Failure()));
  state_.reset();
  return ok;
}

#endif

}  // namespace platform
