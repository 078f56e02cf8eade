/*
 * Runs the show command: checks the options and the disk, builds a session from them and plays the
 * show inside it. showCommand is the way in. It has showSession fill the gaps in the options and
 * turn them into a SessionSetup, then gives runSession a callback that registers the note for
 * saved messages and calls playShow. Both steps work on one ShowOptions, which showSession changes
 * in place.
 */
#include <ctime>

#include "app/backend_choice.h"
#include "app/desktop_user.h"
#include "app/options.h"
#include "app/program_files.h"
#include "app/saved_message_note.h"
#include "app/show_disk.h"
#include "core/drive_folder.h"
#include "greeting/message.h"
#include "host/print/cups_printer.h"
#include "host/print/printer_sinks.h"
#include "host/session.h"
#include "show/show_loop.h"
#include "show/startup.h"
#include "system/program_exit.h"

namespace yulora {

namespace {

int secondOfDayNow() {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // Local time, so 13:05:09 gives 46800 + 300 + 9 = 47109.
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

// Cards go to PRINTER.PRN in the current directory, or among the user's files when the
// program disk keeps them apart.
std::filesystem::path defaultPrinter(const DriveDirs& drive) {
  if (drive.userFiles.empty()) return "PRINTER.PRN";
  std::error_code ec;
  // With the error code a folder that cannot be made does not throw here, and the path is returned
  // all the same.
  std::filesystem::create_directories(drive.userFiles, ec);
  return drive.userFiles / "PRINTER.PRN";
}

}  // namespace

// Writes the disk, drive A and the printer it settles on back into the options, so work out
// anything that depends on what the user left empty before calling it.
SessionSetup showSession(ShowOptions& o) {
  const DriveDirs drive = programDrive(o.disk);
  o.disk = drive.disk;
  if (o.driveA.empty()) o.driveA = drive.disk;
  // Has to be worked out before the next line fills in the printer: it also decides below whether
  // printouts are announced on the desktop.
  const bool desktopPrinting = o.printer.empty() && !o.desktopFolder.empty();
  if (desktopPrinting) o.printer = desktopPrinter(o.desktopFolder, hasDefaultPrintQueue());
  if (o.printer.empty()) o.printer = defaultPrinter(drive).string();
  SessionSetup setup;
  const VoiceSetup voice{o.volume, o.speed, *speakerNamed(o.speaker)};
  WindowSetup window{o.scale, o.fullscreen, o.mute, o.volume, o.speed, voice.speaker, true, {}};
  window.audioLog = o.audioLog;
  window.command = programCommand();
  setup.backend = chooseBackend(o.headless, window);
  // The disk gets the whole DriveDirs, with the folder for the user's files, while drive A is a
  // single folder.
  setup.machine.disk = driveFolder(drive);
  setup.machine.driveA = driveFolder(o.driveA);
  setup.machine.printer = makePrinterSink(o.printer, o.printerRaw, o.printerTimeout);
  if (desktopPrinting)
    setup.machine.printer = notifyPrintouts(setup.machine.printer, o.printer);
  setup.machine.startSecondOfDay = secondOfDayNow();
  setup.dumpScreens = o.dumpScreens;
  setup.soundLog = o.soundLog;
  setup.wav = o.wav;
  setup.wavVoice = voice;
  return setup;
}

void playShow(Machine& machine, Backend& backend, const ShowOptions& o) {
  machine.keyboard().setScript(parseKeyScript(o.keys));
  ShowState s(machine);
  s.alternatePalette = o.palette == "alternate";
  StartUp(s);
  if (o.message) PlayAsGreetingDisk(s, *o.message);
  // The measurement at start-up is the machine's own business: the user does not wait for it.
  backend.startRealTime(machine);
  PaceLog pace;
  // The log is a local of this function, so the scene's pointer to it is good only while the show
  // runs here.
  if (o.paceReport) s.scene.pace = &pace;
  RunShow(s, showSteps(), o.passes);
  if (o.paceReport) pace.print(stdout);
}

int showCommand(ShowOptions o) {
  if (o.printerRaw && !namesPrintQueue(o.printer))
    return reportExit(
        ProgramExit{kExitCommandLine, "--printer-raw goes with a print queue: --printer lp:QUEUE"});
  try {
    checkShowDisk(o.disk.empty() ? defaultDisk() : o.disk);
  } catch (const ProgramExit& e) {
    return reportExit(e);
  }
  // Overrides what the user chose for the window and the passes, but keeps a key script that was
  // given.
  if (o.paceReport) {
    o.headless = true;
    o.passes = 1;
    // From the program disk the pass starts at the title menu: take it with an empty message.
    if (o.keys.empty()) o.keys = "1\\r\\r\\r";
  }
  o.desktopFolder = desktopFolder(findProgramFiles(executableDir()).installed);
  const DriveDirs drive = programDrive(o.disk);  // before showSession names the disk itself
  const SessionSetup setup = showSession(o);
  // Declared outside the callback so that it outlives the machine that watches with it.
  SavedMessageNote savedNote(drive, o.desktopFolder);
  return runSession(setup, [&](Machine& machine, Backend& backend) {
    machine.watch(savedNote);
    playShow(machine, backend, o);
  });
}

}  // namespace yulora
