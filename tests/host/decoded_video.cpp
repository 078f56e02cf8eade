/*
 * Reads a video file back into plain values that tests can compare. The box names come from a walk
 * over the raw bytes; the rest comes through FFmpeg. Packets go to the video or the sound decoder,
 * and one picture is held back until the next arrives, because only then is it known how long it
 * stood on the screen. Only pictures covering a wanted frame time are converted to RGB and reduced
 * to palette indices; sound is gathered whole. A headers-only call returns before the first packet
 * is read.
 */
#include "host/decoded_video.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace yulora::testing {

namespace {

// FFmpeg reports failure as a negative number, so this also serves for stream indices, where 0 is
// a valid result.
void check(int err, const char* what) {
  if (err < 0) throw std::runtime_error(what);
}

// Hops from header to header by the stated length without reading the contents: a first box of 24
// bytes puts the next header at offset 24. Fewer than 8 bytes left at the end hold no header and
// are ignored.
std::vector<std::string> topBoxes(const std::filesystem::path& path) {
  std::vector<std::string> boxes;
  std::ifstream in(path, std::ios::binary);
  const auto size = std::filesystem::file_size(path);
  std::uint64_t at = 0;
  while (at + 8 <= size) {
    unsigned char h[16];
    in.seekg(static_cast<std::streamoff>(at));
    in.read(reinterpret_cast<char*>(h), 8);
    std::uint64_t len = (std::uint64_t(h[0]) << 24) | (h[1] << 16) | (h[2] << 8) | h[3];
    boxes.emplace_back(reinterpret_cast<char*>(h + 4), 4);
    // A length of 1 means the real one follows the name as 64 bits, most significant byte first.
    if (len == 1) {
      in.read(reinterpret_cast<char*>(h + 8), 8);
      len = 0;
      for (int i = 8; i < 16; ++i) len = (len << 8) | h[i];
    }
    // The name is already listed, so a last box of length 0, which runs to the end of the file,
    // still counts. Stopping here also keeps the walk from standing still.
    if (len < 8) break;
    at += len;
  }
  return boxes;
}

// Maps each 5 x 6 block of an RGB picture to the nearest palette colour.
std::vector<std::uint8_t> screenOf(const std::vector<std::uint8_t>& rgb, int width,
                                   const Palette& palette) {
  // The picture must be at least 1600 x 1200, or the blocks reach outside it.
  std::vector<std::uint8_t> screen(320 * 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      double sum[3] = {0, 0, 0};
      for (int dy = 0; dy < 6; ++dy)
        for (int dx = 0; dx < 5; ++dx)
          for (int c = 0; c < 3; ++c) sum[c] += rgb[((y * 6 + dy) * width + x * 5 + dx) * 3 + c];
      int best = 0;
      double bestDistance = std::numeric_limits<double>::max();
      for (int i = 0; i < 4; ++i) {
        double d = 0;
        for (int c = 0; c < 3; ++c) {
          // The sum covers 5 x 6 = 30 pixels, so this compares the block's mean colour.
          const double e = sum[c] / 30 - palette[i][c];
          d += e * e;
        }
        // Strictly less, so on a tie the lower colour index wins.
        if (d < bestDistance) bestDistance = d, best = i;
      }
      screen[y * 320 + x] = static_cast<std::uint8_t>(best);
    }
  return screen;
}

}  // namespace

DecodedVideo decodeVideo(const std::filesystem::path& path, int fps, const std::set<long>& wanted,
                         const Palette& palette, Decode decode) {
  DecodedVideo v;
  v.topBoxes = topBoxes(path);
  AVFormatContext* format = nullptr;
  check(avformat_open_input(&format, path.c_str(), nullptr, nullptr), "cannot open");
  check(avformat_find_stream_info(format, nullptr), "no stream info");
  // FFmpeg counts the container's duration in units of 1/AV_TIME_BASE second.
  v.duration = static_cast<double>(format->duration) / AV_TIME_BASE;

  const int videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const int audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  check(videoIndex, "no video");
  check(audioIndex, "no audio");
  AVCodecContext* decoders[2] = {};
  // Place 0 is the picture and place 1 the sound, here and in drain().
  const int indices[2] = {videoIndex, audioIndex};
  for (int i = 0; i < 2; ++i) {
    const AVCodecParameters* par = format->streams[indices[i]]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    decoders[i] = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoders[i], par);
    decoders[i]->pkt_timebase = format->streams[indices[i]]->time_base;
    decoders[i]->thread_count = 0;  // one a core: a whole show is thousands of pictures
    check(avcodec_open2(decoders[i], codec, nullptr), "cannot open a decoder");
  }
  v.videoCodec = avcodec_get_name(decoders[0]->codec_id);
  v.audioCodec = avcodec_get_name(decoders[1]->codec_id);
  v.width = decoders[0]->width;
  v.height = decoders[0]->height;
  v.pixelFormat = av_get_pix_fmt_name(decoders[0]->pix_fmt);
  v.soundRate = decoders[1]->sample_rate;
  const AVRational videoBase = format->streams[videoIndex]->time_base;
  if (decode == Decode::HeadersOnly) {
    for (AVCodecContext*& c : decoders) avcodec_free_context(&c);
    avformat_close_input(&format);
    return v;
  }

  SwsContext* sws = nullptr;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(v.width) * v.height * 3);
  AVFrame* last = av_frame_alloc();  // the picture decoded last
  long lastIndex = -1;               // its frame time
  auto screenOfLast = [&] {
    // The context is made anew only when the picture's size or format changes.
    sws = sws_getCachedContext(sws, last->width, last->height,
                               static_cast<AVPixelFormat>(last->format), v.width, v.height,
                               AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    // The source is read as BT.709 in limited range and written as full range RGB; 1 << 16 is 1.0
    // for contrast and saturation. With swscale's default matrix the colours would shift before
    // they are matched to the palette.
    sws_setColorspaceDetails(sws, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
    std::uint8_t* out[1] = {rgb.data()};
    const int stride[1] = {v.width * 3};
    sws_scale(sws, last->data, last->linesize, 0, last->height, out, stride);
    return screenOf(rgb, v.width, palette);
  };
  // The last picture stands from its own frame time until the next one's.
  auto showLastUntil = [&](long end) {
    // With the last picture at 10 and the next at 13, wanted times 11 and 12 get the last one and
    // 13 waits for the next. Nothing is converted when no wanted time falls in between.
    auto it = wanted.lower_bound(lastIndex);
    if (lastIndex < 0 || it == wanted.end() || *it >= end) return;
    const std::vector<std::uint8_t> screen = screenOfLast();
    for (; it != wanted.end() && *it < end; ++it) v.screens[*it] = screen;
  };

  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  auto drain = [&](int which) {
    while (avcodec_receive_frame(decoders[which], frame) == 0) {
      if (which == 1) {
        // Takes the samples as planar floats, where plane 0 holds nb_samples values of one
        // channel.
        const float* s = reinterpret_cast<const float*>(frame->extended_data[0]);
        v.sound.insert(v.sound.end(), s, s + frame->nb_samples);
        av_frame_unref(frame);
        continue;
      }
      // Timestamp 1024 in a time base of 1/15360 at 30 fps is 1024 * 30 / 15360 = frame time 2.
      const long index = std::lround(static_cast<double>(frame->best_effort_timestamp) *
                                     videoBase.num * fps / videoBase.den);
      // Must come before the move below, while last and lastIndex still describe the earlier
      // picture.
      showLastUntil(index);
      // The move overwrites its target without releasing it, so the old picture is let go first.
      av_frame_unref(last);
      av_frame_move_ref(last, frame);
      lastIndex = index;
      v.frames = index + 1;
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    const int which = packet->stream_index == videoIndex   ? 0
                      : packet->stream_index == audioIndex ? 1
                                                           : -1;
    if (which >= 0) {
      check(avcodec_send_packet(decoders[which], packet), "cannot decode");
      // Emptying the decoder after every packet leaves it ready to accept the next one.
      drain(which);
    }
    av_packet_unref(packet);
  }
  for (int i = 0; i < 2; ++i) {
    // A null packet tells the decoder that the input has ended, and it hands out the pictures or
    // samples it still held back.
    avcodec_send_packet(decoders[i], nullptr);
    drain(i);
  }
  // No picture follows, so the final one also fills the wanted times after it. This needs the
  // flush above to be done and the last frame not yet freed.
  showLastUntil(std::numeric_limits<long>::max());
  av_frame_free(&last);

  sws_freeContext(sws);
  av_frame_free(&frame);
  av_packet_free(&packet);
  for (AVCodecContext*& c : decoders) avcodec_free_context(&c);
  avformat_close_input(&format);
  return v;
}

DecodedVideo videoHeaders(const std::filesystem::path& path) {
  // The rate, the wanted times and the palette go unused, as the call returns before decoding.
  return decodeVideo(path, 1, {}, kNormalPalette, Decode::HeadersOnly);
}

}  // namespace yulora::testing
