#pragma once
// Animated GIF files of the 16-colour screen (giflib), for the films the program exports.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Writes one GIF frame by frame. Every frame is a picture of width x height colour indices
// 0..15 shown through one colour table of 16 colours (0xRRGGBB); each index becomes a
// scale x scale block. A frame after the first is stored as the rectangle in which it differs
// from the frame before, left in place over it, so that a decoder shows exactly the pictures
// given. The file is written under a temporary name and appears at its path only when Close
// has finished it (see OutputFile); until then, or after a failure, the path keeps what it held.
class GifWriter {
 public:
  GifWriter();
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // Starts the file for path (written over, by replacing the name, if it exists). loop: the
  // film repeats without end; otherwise it plays once.
  bool Open(const std::string& path, int width, int height, const std::array<uint32_t, 16>& colours,
            int scale, bool loop, std::string& error);
  // Appends a frame shown for delay hundredths of a second (1 to 65535).
  bool AddFrame(const std::vector<uint8_t>& indices, int delay, std::string& error);

  // The same in two halves, so that many frames can be compressed at once on other threads:
  // EncodeFrame compresses a frame (previous: the frame before it, nullptr for the first) into
  // the bytes AddFrame would write, and touches no file; AddEncodedFrame appends them, in the
  // order of the frames. The bytes are the same as AddFrame's; a writer takes all its frames by
  // the one way or the other.
  struct EncodedFrame {
    std::vector<uint8_t> bytes;
    std::string error;  // empty when the frame could be compressed
  };
  EncodedFrame EncodeFrame(const std::vector<uint8_t>* previous,
                           const std::vector<uint8_t>& indices, int delay) const;
  bool AddEncodedFrame(const EncodedFrame& frame, std::string& error);
  // Finishes the file and puts it in place; false (and nothing left behind) when it could not
  // be written completely.
  bool Close(std::string& error);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
