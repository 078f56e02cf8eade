/*
 * Encodes four-colour screens as palette pictures and muxes them into a looping GIF through
 * FFmpeg. The constructor sets up encoder, muxer and one reusable picture; frame() compares each
 * screen and palette with the last drawn, and only a change goes through draw() and
 * encodePicture() to the file. Time stamps come from the frame number, so a skipped repeat simply
 * lengthens the picture before it. close() must come last: it drains the encoder, writes the
 * trailer and commits the file.
 */
#include "host/record/gif_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstring>
#include <stdexcept>
#include <string>

#include "host/record/fd_io.h"
#include "image/monitor_image.h"

namespace yulora {

namespace {

// A GIF counts time in hundredths of a second.
constexpr AVRational kTimeBase{1, 100};

std::string errorText(int err) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(err, buf, sizeof buf);
  return buf;
}

// An `err` of zero leaves out FFmpeg's own text, for failures that come without an error code.
[[noreturn]] void fail(const std::filesystem::path& path, const std::string& what, int err) {
  throw std::runtime_error("cannot write " + path.string() + ": " + what +
                           (err < 0 ? " (" + errorText(err) + ")" : ""));
}

}  // namespace

// Owns the FFmpeg objects. The I/O context keeps a pointer to `stream`, so this object must stay
// at one address, as it does behind the unique_ptr.
struct GifFile::Codec {
  explicit Codec(int fd) : stream{fd} {}
  FdStream stream;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* out = nullptr;
  AVFrame* picture = nullptr;
  AVPacket* packet = nullptr;

  // Also runs when the GifFile constructor throws halfway, so each member starts null and may
  // still be null here. The format context does not free the custom I/O context, which goes
  // separately after it.
  ~Codec() {
    av_packet_free(&packet);
    av_frame_free(&picture);
    avcodec_free_context(&codec);
    if (format) avformat_free_context(format);
    freeFdContext(io);
  }

  // Sends one picture (null: the end) and writes what the encoder gives back.
  void encode(const std::filesystem::path& path, AVFrame* frame) {
    int err = avcodec_send_frame(codec, frame);
    if (err < 0) fail(path, "the encoder refused a picture", err);
    for (;;) {
      err = avcodec_receive_packet(codec, packet);
      // EAGAIN means the encoder wants another picture first; EOF means it is drained after the
      // null frame.
      if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return;
      if (err < 0) fail(path, "the encoder failed", err);
      // The muxer may choose another time base for the stream when the header is written, so the
      // stamps are converted.
      av_packet_rescale_ts(packet, codec->time_base, out->time_base);
      packet->stream_index = out->index;
      err = av_interleaved_write_frame(format, packet);
      if (err < 0) fail(path, "writing failed", err);
    }
  }
};

GifFile::GifFile(const std::filesystem::path& path, int fps, long maxFrames)
    : path_(path),
      fps_(fps),
      maxFrames_(maxFrames),
      out_(path),
      av_(std::make_unique<Codec>(out_.fd())) {
  av_log_set_level(AV_LOG_ERROR);
  Codec& a = *av_;
  int err = avformat_alloc_output_context2(&a.format, nullptr, "gif", path.c_str());
  if (err < 0 || !a.format) fail(path_, "no GIF writer in this FFmpeg", err);
  a.io = fdContext(&a.stream, true);
  if (!a.io) fail(path_, "out of memory", 0);
  a.format->pb = a.io;
  // Tells FFmpeg that the I/O context is ours to close and free.
  a.format->flags |= AVFMT_FLAG_CUSTOM_IO;

  const AVCodec* gif = avcodec_find_encoder(AV_CODEC_ID_GIF);
  if (!gif) fail(path_, "this FFmpeg has no GIF encoder", 0);
  a.codec = avcodec_alloc_context3(gif);
  a.codec->width = kWidth;
  a.codec->height = kHeight;
  a.codec->pix_fmt = AV_PIX_FMT_PAL8;
  a.codec->time_base = kTimeBase;
  a.codec->framerate = AVRational{fps, 1};
  err = avcodec_open2(a.codec, gif, nullptr);
  if (err < 0) fail(path_, "cannot start the GIF encoder", err);
  a.out = avformat_new_stream(a.format, nullptr);
  if (!a.out) fail(path_, "out of memory", 0);
  a.out->time_base = kTimeBase;
  err = avcodec_parameters_from_context(a.out->codecpar, a.codec);
  if (err < 0) fail(path_, "bad stream settings", err);

  // Played over and over, as long as the mail is open.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "loop", "0", 0);
  err = avformat_write_header(a.format, &options);
  // Freed before the check, because fail() throws.
  av_dict_free(&options);
  if (err < 0) fail(path_, "cannot write the header", err);

  a.picture = av_frame_alloc();
  a.picture->format = AV_PIX_FMT_PAL8;
  a.picture->width = kWidth;
  a.picture->height = kHeight;
  // Format and size must be set by now, as they decide how much is allocated; rows may come out
  // longer than the picture is wide.
  if (av_frame_get_buffer(a.picture, 0) < 0) fail(path_, "out of memory", 0);
  a.packet = av_packet_alloc();
}

GifFile::~GifFile() = default;

void GifFile::encodePicture(long index) {
  AVFrame* f = av_->picture;
  // Worked out from the frame number each time, so rounding never adds up: at 30 frames a second,
  // frames 1, 2 and 3 fall at 3, 6 and 10 hundredths.
  f->pts = index * 100 / fps_;
  av_->encode(path_, f);
  lastEncoded_ = index;
  ++pictures_;
}

void GifFile::describe(const ScreenMemory& poster, const Palette& palette) {
  poster_ = std::make_unique<ScreenMemory>(poster);
  posterPalette_ = palette;
}

void GifFile::frame(const ScreenMemory& screen, const Palette& palette) {
  // Past the limit frames are still counted but neither drawn nor stored; frames() caps the count.
  if (frames_ >= maxFrames_) {
    ++frames_;
    return;
  }
  if (poster_ && frames_ == 0) {
    // The show's own first frame is the screen start-up left: black.
    draw(*poster_, posterPalette_);
    // The next frame is compared with the poster, which is what the file now shows, not with the
    // screen it replaced.
    lastScreen_ = poster_->bytes();
    lastPalette_ = posterPalette_;
    drawn_ = true;
    encodePicture(frames_++);
    return;
  }
  if (!drawn_ || screen.bytes() != lastScreen_ || palette != lastPalette_) {
    draw(screen, palette);
    lastScreen_ = screen.bytes();
    lastPalette_ = palette;
    drawn_ = true;
    encodePicture(frames_);
  }
  ++frames_;
}

void GifFile::draw(const ScreenMemory& screen, const Palette& palette) {
  AVFrame* f = av_->picture;
  // A picture the encoder still holds is copied first.
  if (av_frame_make_writable(f) < 0) fail(path_, "out of memory", 0);
  auto* colours = reinterpret_cast<std::uint32_t*>(f->data[1]);
  // Only four of the 256 palette entries are used; the others are cleared so that nothing
  // undefined reaches the encoder.
  std::memset(colours, 0, AVPALETTE_SIZE);
  for (int i = 0; i < 4; ++i)
    colours[i] = 0xFF000000u | (std::uint32_t{palette[i][0]} << 16) |
                 (std::uint32_t{palette[i][1]} << 8) | palette[i][2];
  const IndexedImage picture = monitorImage(screen);
  // Copied row by row, since linesize may exceed kWidth.
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(f->data[0] + y * f->linesize[0], picture.pixels.data() + y * kWidth, kWidth);
}

void GifFile::close() {
  Codec& a = *av_;
  // The last picture once more, at the last frame's time, so that it lasts its time too.
  const long last = frames() - 1;
  // The picture buffer still holds the last drawing, so it is sent again without draw(). With 50
  // frames and the last change at frame 20, it is repeated at frame 49.
  if (drawn_ && lastEncoded_ != last && last > 0) encodePicture(last);
  a.encode(path_, nullptr);
  const int err = av_write_trailer(a.format);
  if (err < 0) fail(path_, "cannot complete the file", err);
  avio_flush(a.io);
  // Buffered writes can fail as late as the flush, so the error is checked before commit() gives
  // the file its name.
  if (a.io->error < 0) fail(path_, "cannot complete the file", a.io->error);
  out_.commit();
}

}  // namespace yulora
