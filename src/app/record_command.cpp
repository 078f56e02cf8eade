/*
 * Records the show as a video, a GIF preview or numbered PNG frames. The command line fills a
 * RecordOptions, and record plays the show twice: first only to measure its span and to meet any
 * error, then through a RecordingBackend into the sink for the chosen output. The measured span is
 * the progress bar's total, so the measuring run has to come first. Refused input is thrown as
 * RecordingError, while a run that fails hands its exit code back up.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/choice_option.h"
#include "app/command_errors.h"
#include "app/commands.h"
#include "app/message_argument.h"
#include "app/options.h"
#include "app/page/title_picture.h"
#include "app/progress_bar.h"
#include "app/show_disk.h"
#include "app/show_runner.h"
#include "app/show_session.h"
#include "app/sound_options.h"
#include "greeting/greeting_disk.h"
#include "greeting/message.h"
#include "host/headless_backend.h"
#include "host/record/gif_file.h"
#include "host/record/mp4_file.h"
#include "host/record/png_frames.h"
#include "host/record/recording_backend.h"
#include "machine/machine.h"
#include "system/file_error.h"

namespace yulora {

namespace {

namespace fs = std::filesystem;

// The recorder plays the show headless, once unless told otherwise.
ShowOptions oneHeadlessPass() {
  ShowOptions o;
  o.headless = true;
  o.passes = 1;
  return o;
}

// A mail's preview: the show's opening, few frames a second, a picture a mail can carry.
constexpr int kGifFps = 10;
constexpr double kGifSeconds = 20;

// Exactly one of out and frames must be set, which checkInput sees to. The show's options here are
// the command's own, apart from those given before the command's name.
struct RecordOptions {
  fs::path out;
  fs::path frames;
  int fps = 30;
  bool fpsGiven = false;
  double seconds = 0;  // a GIF's length; 0: kGifSeconds
  // Used for the video only; the GIF and the frames do not read it.
  int threads = 0;     // the video encoder's; 0: one a core
  ShowOptions show = oneHeadlessPass();
};

// Where the show's own time begins and where its last sound ends.
struct ShowSpan {
  MachineTicks start = 0, end = 0;
};

// Headless, noting the show's span.
class MeasuringBackend : public HeadlessBackend {
 public:
  explicit MeasuringBackend(ShowSpan& span) : span_(span) {}
  // What the machine spends before this call is left out of the span.
  void startRealTime(Machine& m) override { span_.start = m.now(); }
  // A sound can outlast the machine's last step: with the clock at 1000 and the last sound ending
  // at 1200, the span ends at 1200.
  void finish(Machine& m) override { span_.end = std::max(m.now(), m.sound().endTime()); }

 private:
  ShowSpan& span_;
};

// Marked noreturn because callers rely on it: nothing after a refusal is reached.
[[noreturn]] void refuse(const std::string& why) {
  throw RecordingError(why);
}

std::string lowerCase(std::string s) {
  // The unsigned char matters: tolower is undefined for a negative char, which a byte of a UTF-8
  // name can be.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The show as the recorder plays it: this command's options, the disk given before the
// command unless it names its own.
bool isGif(const RecordOptions& r) {
  return lowerCase(r.out.extension().string()) == ".gif";
}

// Only the disk is taken over from the options before the command; palette, sound and passes are
// this command's own. The order counts: the GIF's empty message is set before the keys are
// decided, so a GIF gets no menu keys. Otherwise, with neither keys nor message, two passes give
// "1\r\r\r1\r\r\r", one menu answer a pass.
ShowOptions showOptions(const RecordOptions& r, const ShowOptions& program) {
  ShowOptions o = r.show;
  if (o.disk.empty()) o.disk = program.disk;
  if (!o.messageText.empty()) o.message = messageArgument(o.messageText);
  // The preview serves every recipient: the show as a greeting without a message.
  if (isGif(r) && o.keys.empty() && !o.message) o.message = Message{};
  // A program disk starts at the title menu: each pass takes it with an empty message.
  if (o.keys.empty() && !o.message)
    for (int i = 0; i < o.passes; ++i) o.keys += "1\\r\\r\\r";
  return o;
}

// Runs before the measuring pass, so a bad request is refused without waiting for a whole show.
void checkInput(const RecordOptions& r, const ShowOptions& o) {
  // The two are equal when both are given and when neither is, and both cases are refused.
  if (r.out.empty() == r.frames.empty())
    refuse("name either the video file (OUT.mp4) or --frames DIR");
  if (!r.out.empty() && lowerCase(r.out.extension().string()) != ".mp4" && !isGif(r))
    refuse("cannot record " + r.out.string() +
           ": the file's name must end in .mp4 (a video) or .gif (a preview)");
  if (r.seconds > 0 && !isGif(r)) refuse("--seconds is for a GIF preview (OUT.gif) only");
  checkShowDisk(o.disk);
  if (!r.frames.empty()) {
    std::error_code ec;
    // A directory that does not exist passes and is made later; one that cannot be read counts as
    // not empty and is refused.
    if (fs::exists(r.frames, ec) && !fs::is_empty(r.frames, ec))
      refuse(r.frames.string() + " is not an empty directory; name a new one for the frames");
  }
}

// Runs the show again, into the sink, with the progress on the terminal.
int recordInto(RecordingSink& sink, SessionSetup setup, const ShowOptions& o, int fps,
               const ShowSpan& span, long& frames) {
  // The total comes from the measuring run, so this second run must play with the same options for
  // the bar to end in the right place.
  ProgressBar progress(toSeconds(span.end - span.start), stdout);
  // setup is this function's own copy, so replacing its backend leaves the caller's alone. The
  // lambda holds references to locals and may be called only while this function runs.
  setup.backend = [&]() -> std::unique_ptr<Backend> {
    return std::make_unique<RecordingBackend>(
        sink, fps, VoiceSetup{setup.wavVoice.volume, 1.0, setup.wavVoice.speaker},
        [&](MachineTicks done, long n) {
          progress.update(toSeconds(done), n);
          // The last call leaves the final count for the caller's closing line.
          frames = n;
        });
  };
  const int code =
      exitCodeOf(runSession(setup, [&](Machine& m, Backend& b) { playShow(m, b, o); }));
  progress.finish();
  return code;
}

int recordFrames(const SessionSetup& setup, const ShowOptions& o, const RecordOptions& r,
                 const ShowSpan& span) {
  std::error_code ec;
  // exists follows the link and is false for a dangling one, so checkInput let it pass. Caught
  // here, the message can name the link's target.
  if (fs::is_symlink(r.frames, ec) && !fs::exists(r.frames, ec))
    refuse("cannot create " + r.frames.string() + ": it is a link to " +
           fs::read_symlink(r.frames, ec).string() + ", which does not exist");
  fs::create_directories(r.frames, ec);
  if (ec) refuse("cannot create " + r.frames.string() + ": " + ec.message());
  PngFrames sink(r.frames);
  long frames = 0;
  // A failed run returns before finish, and the closing line is not printed.
  if (int code = recordInto(sink, setup, o, r.fps, span, frames); code != kExitDone) return code;
  try {
    // The last frames can still fail to be written here, so success is reported only afterwards.
    sink.finish();
  } catch (const FileError& e) {
    refuse(e.what());
  }
  std::printf("%ld frames at %d a second in %s\n", frames, r.fps, r.frames.c_str());
  return kExitDone;
}

// The video is written beside OUT and takes OUT's name only when whole (Mp4File).
int recordVideo(const SessionSetup& setup, const ShowOptions& o, const RecordOptions& r,
                const ShowSpan& span) {
  long frames = 0;
  try {
    Mp4File video(r.out, r.fps, r.threads);
    // The title picture comes from the disk being played and in the chosen palette, so it matches
    // the show that follows.
    const TitlePicture title = titlePicture(o.disk, o.palette == ColourSet::Alternate);
    video.describe("A holiday greeting", title.screen, title.palette);
    // Returning here skips close, the step that completes the file.
    if (int code = recordInto(video, setup, o, r.fps, span, frames); code != kExitDone) return code;
    video.close();
  } catch (const std::runtime_error& e) {
    refuse(e.what());
  }
  // The length is worked out from the frames: 900 at 30 a second are 30.0 s.
  std::printf("%s: %ld frames at %d a second, %.1f s\n", r.out.c_str(), frames, r.fps,
              static_cast<double>(frames) / r.fps);
  return kExitDone;
}

// The preview: the first seconds of the show, looping.
int recordGif(const SessionSetup& setup, const ShowOptions& o, const RecordOptions& r,
              const ShowSpan& span) {
  // The field's default of 30 is meant for videos. Without --fps a GIF takes 10, but an explicit
  // --fps 30 is kept, which the value alone could not tell.
  const int fps = r.fpsGiven ? r.fps : kGifFps;
  const double seconds = r.seconds > 0 ? r.seconds : kGifSeconds;
  // How many frames the GIF is to hold: by default 20 s at 10 a second, so 200.
  const long keep = std::lround(seconds * fps);
  long frames = 0, pictures = 0;
  try {
    GifFile gif(r.out, fps, keep);
    const TitlePicture title = titlePicture(o.disk, o.palette == ColourSet::Alternate);
    gif.describe(title.screen, title.palette);
    if (int code = recordInto(gif, setup, o, fps, span, frames); code != kExitDone) return code;
    gif.close();
    // Replaces the recorder's running count with the file's own, so that the seconds printed are
    // those of the GIF and not of the whole show.
    frames = gif.frames();
    pictures = gif.pictures();
  } catch (const std::runtime_error& e) {
    refuse(e.what());
  }
  std::error_code ec;
  // The GIF is finished by now, so a size that cannot be read is printed as 0 and is no error.
  const auto size = fs::file_size(r.out, ec);
  std::printf("%s: %ld pictures over %.1f s, looping, %ju bytes\n", r.out.c_str(), pictures,
              static_cast<double>(frames) / fps, static_cast<std::uintmax_t>(ec ? 0 : size));
  return kExitDone;
}

// Settles the options, checks them, measures the show and then hands over to one of the three
// recorders.
int record(const ShowOptions& program, const RecordOptions& r) {
  ShowSession run = showSession(showOptions(r, program));
  // Both references point into run, which therefore has to live until the recording ends.
  const ShowOptions& o = run.options;
  SessionSetup& setup = run.setup;
  checkInput(r, o);

  // A first run, as fast as headless, finds the show's length and any error before a file is
  // made.
  ShowSpan span;
  // Each run builds its backend through this function; the measuring one fills span, and
  // recordInto later puts its own in place.
  setup.backend = [&] { return std::make_unique<MeasuringBackend>(span); };
  if (int code = exitCodeOf(runSession(setup, [&](Machine& m, Backend& b) { playShow(m, b, o); }));
      code != kExitDone)
    return code;

  // The GIF is asked for first because it also names an OUT; without --frames, what remains is the
  // video.
  if (isGif(r)) return recordGif(setup, o, r, span);
  if (r.frames.empty()) return recordVideo(setup, o, r, span);
  return recordFrames(setup, o, r, span);
}

}  // namespace

// Declares the command and its options. Nothing is recorded here: parsing fills the shared options
// and leaves an action for runProgram to call.
void addRecordCommand(CLI::App& app, const ShowOptions& program, CommandAction& action) {
  // Shared because the options are still needed after this function returns: the parser writes
  // into them, and the action reads them later.
  auto r = std::make_shared<RecordOptions>();
  CLI::App* cmd = app.add_subcommand(
      "record",
      "record the show as a video file (OUT.mp4), as a mail's looping preview of its opening "
      "(OUT.gif: the show without a message, four colours, 640 x 480), or as numbered PNG "
      "frames with --frames DIR; "
      "from the program disk the title menu is taken with an empty message unless --keys or "
      "--message say otherwise");
  cmd->add_option("OUT", r->out, "the file to write, ending in .mp4 or .gif");
  cmd->add_option("--seconds", r->seconds,
                  "with OUT.gif: the seconds of the show's opening it holds (default 20)")
      ->check(numberBetween(0.1, 600));
  cmd->add_option("--frames", r->frames,
                  "write the frames as DIR/000000.png, 000001.png, ... (320 x 200) instead of a "
                  "video; DIR must be new or empty");
  // The each step runs only when the option is typed, and so tells a given 30 from the default.
  cmd->add_option("--fps", r->fps,
                  "frames a second of machine time (default 30; for a GIF 10, at most 100)")
      ->check(CLI::Range(1, 240))
      ->each([r](const std::string&) { r->fpsGiven = true; });
  cmd->add_option("--threads", r->threads,
                  "processor cores the video encoder uses (default: all of them); 1 when "
                  "several recordings run at once")
      ->check(CLI::Range(1, 64));
  cmd->add_option("--disk", r->show.disk, "the disk to play (default: the program disk)");
  cmd->add_option("--message", r->show.messageText,
                  "play as a greeting disk holding this message: \"LINE 1/LINE 2/LINE 3\", "
                  "each line at most 10 letters, blanks, apostrophes or dashes")
      ->check(messageCheck());
  cmd->add_option("--keys", r->show.keys, "keys typed for the user, as for the show")
      ->check(keyScriptCheck());
  addChoiceOption(*cmd, "--palette", r->show.palette, kColourSetNames,
                  "colour set: normal or alternate");
  addSoundOptions(*cmd, r->show.volume, r->show.speaker);
  // Unless there are keys or a message, showOptions answers the title menu once for each of these
  // passes.
  cmd->add_option("--passes", r->show.passes,
                  "passes of the show from the program disk (default 1)")
      ->check(CLI::Range(1, 100));
  // Called by the parser when the command was named. program is held by reference and read only
  // when the action runs, with the whole line parsed.
  cmd->callback([&program, &action, r] {
    action = [&program, r] { return runCommand("record", [&] { return record(program, *r); }); };
  });
}

}  // namespace yulora
