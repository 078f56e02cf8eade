#include "app/show_session.h"

#include <utility>

#include "app/backend_choice.h"
#include "app/desktop_user.h"
#include "app/exit_codes.h"
#include "app/program_files.h"
#include "app/saved_message_note.h"
#include "app/show_disk.h"
#include "app/show_runner.h"
#include "core/drive_folder.h"
#include "greeting/message.h"
#include "host/print/cups_printer.h"
#include "host/print/printer_sinks.h"

namespace yulora {

namespace {

// Cards go to PRINTER.PRN in the current directory, or among the user's files when the
// program disk keeps them apart.
std::filesystem::path defaultPrinter(const DriveDirs& drive) {
  if (drive.userFiles.empty()) return "PRINTER.PRN";
  std::error_code ec;
  std::filesystem::create_directories(drive.userFiles, ec);
  return drive.userFiles / "PRINTER.PRN";
}

WindowSetup windowSetup(const ShowOptions& o, const VoiceSetup& voice) {
  WindowSetup window{o.scale, o.fullscreen, o.mute, o.volume, o.speed, voice.speaker, true, {}};
  window.audioLog = o.audioLog;
  return window;
}

// The backend and the files that follow the machine, the same for the show and for music.
SessionSetup sessionFiles(const ShowOptions& o, const WindowSetup& window) {
  SessionSetup setup;
  setup.backend = chooseBackend(o.headless, window);
  setup.dumpScreens = o.dumpScreens;
  setup.soundLog = o.soundLog;
  setup.wav = o.wav;
  setup.wavVoice = VoiceSetup{o.volume, o.speed, window.speaker};
  return setup;
}

}  // namespace

SessionSetup soundSession(const ShowOptions& o) {
  const VoiceSetup voice{o.volume, o.speed, o.speaker};
  // Music needs the sound card only.
  WindowSetup soundOnly = windowSetup(o, voice);
  soundOnly.window = false;
  return sessionFiles(o, soundOnly);
}

ShowSession showSession(const ShowOptions& options) {
  ShowOptions o = options;
  const DriveDirs drive = programDrive(o.disk);
  o.disk = drive.disk;
  if (o.driveA.empty()) o.driveA = drive.disk;
  const bool desktopPrinting = o.printer.empty() && !o.desktopFolder.empty();
  if (desktopPrinting) o.printer = desktopPrinter(o.desktopFolder, hasDefaultPrintQueue());
  if (o.printer.empty()) o.printer = defaultPrinter(drive).string();
  const VoiceSetup voice{o.volume, o.speed, o.speaker};
  WindowSetup window = windowSetup(o, voice);
  window.command = programCommand();
  SessionSetup setup = sessionFiles(o, window);
  setup.machine = showMachine(o);
  setup.machine.disk = driveFolder(drive);
  setup.machine.printer = makePrinterSink(o.printer, o.printerRaw, o.printerTimeout);
  if (desktopPrinting) setup.machine.printer = notifyPrintouts(setup.machine.printer, o.printer);
  return {std::move(o), std::move(setup)};
}

int showCommand(ShowOptions o) {
  if (o.printerRaw && !namesPrintQueue(o.printer))
    throw UsageError("--printer-raw goes with a print queue: --printer lp:QUEUE");
  checkShowDisk(o.disk.empty() ? defaultDisk() : o.disk);
  if (o.paceReport) {
    o.headless = true;
    o.passes = 1;
    // From the program disk the pass starts at the title menu: take it with an empty message.
    if (o.keys.empty()) o.keys = "1\\r\\r\\r";
  }
  o.desktopFolder = desktopFolder(findProgramFiles(executableDir()).installed);
  // The drive as given: a disk left empty is the program disk with the user's files apart.
  const DriveDirs drive = programDrive(o.disk);
  const ShowSession run = showSession(o);
  SavedMessageNote savedNote(drive, o.desktopFolder);
  return exitCodeOf(runSession(run.setup, [&](Machine& machine, Backend& backend) {
    machine.watch(savedNote);
    playShow(machine, backend, run.options);
  }));
}

}  // namespace yulora
