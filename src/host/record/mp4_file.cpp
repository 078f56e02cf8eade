#include "host/record/mp4_file.h"

#include "host/record/fd_io.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>

namespace yulora {

namespace {

// Settings under which the 1-pixel snowflakes and the hard edges of the blocks survive: the
// screen's flat colours cost little, so a low quantizer is cheap, and the animation
// tune keeps the encoder from smoothing flat areas into their neighbours.
// The encoder's time goes on looking at every block of every picture, hardly on the few that
// changed: the fastest preset spends a third of the time of the next ones on these pictures,
// and its missing deblocking filter only keeps the edges harder. The arithmetic coder it
// leaves out is put back: a fifth smaller for a tenth more time.
// A constant quantizer rather than a constant quality: that quality is judged on a picture
// at half size, made and weighed for each picture, and on these flat colours it settles on
// the same quantizer anyway.
constexpr const char* kPreset = "ultrafast";
constexpr const char* kTune = "animation";
constexpr const char* kQuantizer = "12";
// Every picture held for planning ahead costs megabytes at this size, and repeats are not
// stored anyway: no look-ahead, no B-pictures, the threads sharing each picture.
constexpr const char* kFrameMemory = "cabac=1:sliced-threads=1:rc-lookahead=0:bframes=0";
constexpr int kKeyFrameSeconds = 4;  // how far a player seeks back at most
constexpr int kSoundBitRate = 128'000;

std::string errorText(int err) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(err, buf, sizeof buf);
  return buf;
}

// One colour as the video stores it: luma and the two colour differences of BT.709, in the
// studio range every player expects.
struct Yuv {
  std::uint8_t y, u, v;
};

Yuv toYuv(const Rgb& c) {
  const double r = c[0] / 255.0, g = c[1] / 255.0, b = c[2] / 255.0;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double cb = (b - y) / 1.8556, cr = (r - y) / 1.5748;
  auto byte = [](double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
  };
  return {byte(16 + 219 * y), byte(128 + 224 * cb), byte(128 + 224 * cr)};
}

// Whatever the muxer opens again (the file, to read it back) is the same descriptor.
int openAgain(AVFormatContext* format, AVIOContext** pb, const char*, int flags, AVDictionary**) {
  const int fd = static_cast<FdStream*>(format->opaque)->fd;
  auto* stream = new FdStream{fd};
  *pb = fdContext(stream, (flags & AVIO_FLAG_WRITE) != 0);
  if (!*pb) {
    delete stream;
    return AVERROR(ENOMEM);
  }
  return 0;
}

int closeAgain(AVFormatContext*, AVIOContext* pb) {
  avio_flush(pb);
  const int err = pb->error;
  delete static_cast<FdStream*>(pb->opaque);
  freeFdContext(pb);
  return err;
}

}  // namespace

struct Mp4File::Codecs {
  explicit Codecs(int fd) : stream{fd} {}
  FdStream stream;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* soundFrame = nullptr;
  AVPacket* packet = nullptr;
  bool headerWritten = false;

  ~Codecs() {
    av_packet_free(&packet);
    av_frame_free(&soundFrame);
    av_frame_free(&picture);
    avcodec_free_context(&audio);
    avcodec_free_context(&video);
    if (format) avformat_free_context(format);
    freeFdContext(io);
  }
};

namespace {

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& what, int err) {
  throw std::runtime_error("cannot write " + path.string() + ": " + what +
                           (err < 0 ? " (" + errorText(err) + ")" : ""));
}

// Sends one frame (null: the end) to the encoder and writes every packet it gives back.
void encode(const std::filesystem::path& path, AVFormatContext* format, AVCodecContext* codec,
            AVStream* stream, AVFrame* frame, AVPacket* packet) {
  int err = avcodec_send_frame(codec, frame);
  if (err < 0) fail(path, "the encoder refused a frame", err);
  for (;;) {
    err = avcodec_receive_packet(codec, packet);
    if (err == AVERROR(EAGAIN) || err == AVERROR_EOF) return;
    if (err < 0) fail(path, "the encoder failed", err);
    // Each picture lasts at least its frame; the next picture's time stamp says how long.
    if (codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
    av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
    packet->stream_index = stream->index;
    err = av_interleaved_write_frame(format, packet);
    if (err < 0) fail(path, "writing failed", err);
  }
}

AVCodecContext* openVideo(const std::filesystem::path& path, AVFormatContext* format, int fps,
                          int threads) {
  const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
  if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_H264);
  if (!codec) fail(path, "this FFmpeg has no H.264 encoder", 0);
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->width = Mp4File::kWidth;
  c->height = Mp4File::kHeight;
  c->pix_fmt = AV_PIX_FMT_YUV420P;
  c->time_base = AVRational{1, fps};
  c->framerate = AVRational{fps, 1};
  c->sample_aspect_ratio = AVRational{1, 1};
  c->gop_size = kKeyFrameSeconds * fps;
  c->color_primaries = AVCOL_PRI_BT709;
  c->color_trc = AVCOL_TRC_BT709;
  c->colorspace = AVCOL_SPC_BT709;
  c->color_range = AVCOL_RANGE_MPEG;
  if (format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "preset", kPreset, 0);
  av_dict_set(&options, "tune", kTune, 0);
  av_dict_set(&options, "qp", kQuantizer, 0);
  av_dict_set(&options, "x264-params",
              (std::string(kFrameMemory) + ":threads=" + std::to_string(threads)).c_str(), 0);
  const int err = avcodec_open2(c, codec, &options);
  av_dict_free(&options);
  if (err < 0) {
    avcodec_free_context(&c);
    fail(path, "cannot start the H.264 encoder", err);
  }
  return c;
}

AVCodecContext* openAudio(const std::filesystem::path& path, AVFormatContext* format) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!codec) fail(path, "this FFmpeg has no AAC encoder", 0);
  AVCodecContext* c = avcodec_alloc_context3(codec);
  c->sample_fmt = AV_SAMPLE_FMT_FLTP;
  c->sample_rate = Mp4File::kSoundRate;
  c->bit_rate = kSoundBitRate;
  av_channel_layout_default(&c->ch_layout, 1);
  c->time_base = AVRational{1, Mp4File::kSoundRate};
  if (format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  const int err = avcodec_open2(c, codec, nullptr);
  if (err < 0) {
    avcodec_free_context(&c);
    fail(path, "cannot start the AAC encoder", err);
  }
  return c;
}

AVStream* addStream(const std::filesystem::path& path, AVFormatContext* format,
                    AVCodecContext* codec) {
  AVStream* s = avformat_new_stream(format, nullptr);
  if (!s) fail(path, "out of memory", 0);
  s->time_base = codec->time_base;
  s->avg_frame_rate = codec->framerate;
  const int err = avcodec_parameters_from_context(s->codecpar, codec);
  if (err < 0) fail(path, "bad stream settings", err);
  return s;
}

}  // namespace

Mp4File::Mp4File(const std::filesystem::path& path, int fps, int threads)
    : path_(path), out_(path), av_(std::make_unique<Codecs>(out_.fd())) {
  av_log_set_level(AV_LOG_ERROR);
  Codecs& a = *av_;
  int err = avformat_alloc_output_context2(&a.format, nullptr, "mp4", path.c_str());
  if (err < 0 || !a.format) fail(path_, "no MP4 writer in this FFmpeg", err);
  a.io = fdContext(&a.stream, true);
  if (!a.io) fail(path_, "out of memory", 0);
  a.format->pb = a.io;
  a.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  a.format->opaque = &a.stream;
  a.format->io_open = openAgain;
  a.format->io_close2 = closeAgain;
  if (threads < 1) {
    const unsigned cores = std::thread::hardware_concurrency();
    threads = static_cast<int>(std::clamp(cores, 1u, 4u));
  }
  a.video = openVideo(path_, a.format, fps, threads);
  a.audio = openAudio(path_, a.format);
  a.videoStream = addStream(path_, a.format, a.video);
  a.audioStream = addStream(path_, a.format, a.audio);

  AVDictionary* options = nullptr;
  av_dict_set(&options, "movflags", "+faststart", 0);
  err = avformat_write_header(a.format, &options);
  av_dict_free(&options);
  if (err < 0) fail(path_, "cannot write the header", err);
  a.headerWritten = true;

  a.picture = av_frame_alloc();
  a.picture->format = AV_PIX_FMT_YUV420P;
  a.picture->width = kWidth;
  a.picture->height = kHeight;
  a.picture->color_primaries = AVCOL_PRI_BT709;
  a.picture->color_trc = AVCOL_TRC_BT709;
  a.picture->colorspace = AVCOL_SPC_BT709;
  a.picture->color_range = AVCOL_RANGE_MPEG;
  if (av_frame_get_buffer(a.picture, 0) < 0) fail(path_, "out of memory", 0);
  a.soundFrame = av_frame_alloc();
  a.packet = av_packet_alloc();
}

Mp4File::~Mp4File() = default;

void Mp4File::drawPicture(const ScreenMemory& screen, const Palette& palette) {
  AVFrame* f = av_->picture;
  // A picture the encoder still holds is copied first: the one drawn last is kept either way.
  if (av_frame_make_writable(f) < 0) fail(path_, "out of memory", 0);
  const bool allRows = !drawnOnce_ || palette != drawnPalette_;
  std::array<Yuv, 4> colour;
  for (int i = 0; i < 4; ++i) colour[i] = toYuv(palette[i]);
  // A pair of columns may span two screen pixels: its colour is their mean.
  std::array<std::array<std::uint8_t, 4>, 4> blueOf, redOf;
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 4; ++b) {
      blueOf[a][b] = static_cast<std::uint8_t>((colour[a].u + colour[b].u + 1) / 2);
      redOf[a][b] = static_cast<std::uint8_t>((colour[a].v + colour[b].v + 1) / 2);
    }
  std::array<std::uint8_t, kWidth> luma;
  std::array<std::uint8_t, kWidth / 2> blue, red;
  for (int y = 0; y < kScreenHeight; ++y) {
    std::uint8_t* row = drawnPixels_.data() + y * kScreenWidth;
    bool same = true;
    for (int x = 0; x < kScreenWidth; ++x) {
      const auto p = static_cast<std::uint8_t>(screen.pixel(x, y));
      same = same && row[x] == p;
      row[x] = p;
    }
    // Only the rows that changed are drawn again.
    if (same && !allRows) continue;
    for (int x = 0; x < kScreenWidth; ++x)
      std::memset(luma.data() + x * kPixelWidth, colour[row[x]].y, kPixelWidth);
    for (int x = 0; x < kWidth / 2; ++x) {
      const int a = row[2 * x / kPixelWidth], b = row[(2 * x + 1) / kPixelWidth];
      blue[x] = blueOf[a][b];
      red[x] = redOf[a][b];
    }
    for (int k = 0; k < kPixelHeight; ++k)
      std::memcpy(f->data[0] + (y * kPixelHeight + k) * f->linesize[0], luma.data(), kWidth);
    for (int k = 0; k < kPixelHeight / 2; ++k) {
      const int r = y * kPixelHeight / 2 + k;
      std::memcpy(f->data[1] + r * f->linesize[1], blue.data(), kWidth / 2);
      std::memcpy(f->data[2] + r * f->linesize[2], red.data(), kWidth / 2);
    }
  }
  drawnPalette_ = palette;
  drawnOnce_ = true;
}

void Mp4File::encodePicture(long index) {
  av_->picture->pts = index;
  encode(path_, av_->format, av_->video, av_->videoStream, av_->picture, av_->packet);
  lastEncoded_ = index;
}

void Mp4File::describe(const std::string& title, const ScreenMemory& poster,
                       const Palette& palette) {
  // The index, written when the file is completed, carries the title.
  av_dict_set(&av_->format->metadata, "title", title.c_str(), 0);
  poster_ = std::make_unique<ScreenMemory>(poster);
  posterPalette_ = palette;
}

void Mp4File::frame(const ScreenMemory& screen, const Palette& palette) {
  if (poster_ && frames_ == 0) {
    // The show's own first frame is the screen start-up left: black.
    drawPicture(*poster_, posterPalette_);
    encodePicture(frames_++);
    return;
  }
  // Most frames repeat the one before. A repeat is not stored: the picture before it stays on
  // until the next that differs, as the time stamps say, which makes recording several times
  // faster and the file smaller.
  if (!drawn_ || screen.bytes() != lastScreen_ || palette != lastPalette_) {
    drawPicture(screen, palette);
    lastScreen_ = screen.bytes();
    lastPalette_ = palette;
    drawn_ = true;
    encodePicture(frames_);
  }
  ++frames_;
}

void Mp4File::encodeSoundFrame(int samples) {
  AVFrame* f = av_->soundFrame;
  av_frame_unref(f);
  f->format = AV_SAMPLE_FMT_FLTP;
  f->sample_rate = kSoundRate;
  f->nb_samples = samples;
  av_channel_layout_default(&f->ch_layout, 1);
  if (av_frame_get_buffer(f, 0) < 0) fail(path_, "out of memory", 0);
  std::memcpy(f->data[0], soundWaiting_.data(), samples * sizeof(float));
  soundWaiting_.erase(soundWaiting_.begin(), soundWaiting_.begin() + samples);
  f->pts = soundSamples_;
  soundSamples_ += samples;
  encode(path_, av_->format, av_->audio, av_->audioStream, f, av_->packet);
}

void Mp4File::sound(std::span<const float> samples) {
  soundWaiting_.insert(soundWaiting_.end(), samples.begin(), samples.end());
  const int size = av_->audio->frame_size;
  while (static_cast<int>(soundWaiting_.size()) >= size) encodeSoundFrame(size);
}

void Mp4File::close() {
  Codecs& a = *av_;
  // The last picture once more, at the last frame time, so that the video lasts to its end.
  if (drawn_ && lastEncoded_ != frames_ - 1) encodePicture(frames_ - 1);
  if (!soundWaiting_.empty()) encodeSoundFrame(static_cast<int>(soundWaiting_.size()));
  encode(path_, a.format, a.video, a.videoStream, nullptr, a.packet);
  encode(path_, a.format, a.audio, a.audioStream, nullptr, a.packet);
  int err = av_write_trailer(a.format);
  if (err < 0) fail(path_, "cannot complete the file", err);
  avio_flush(a.io);
  if (a.io->error < 0) fail(path_, "cannot complete the file", a.io->error);
  out_.commit();
}

}  // namespace yulora
