#include "greeting/name_file.h"

#include "machine/dos_error.h"
#include "machine/dos_files.h"
#include "machine/program_exit.h"

namespace yulora {

void WriteNameFile(ShowState& s) {
  DosFiles& files = s.machine.files();
  try {
    files.openForWriting(kNameFile);
    files.writeItems({s.MessageLines[1], s.MessageLines[2], s.MessageLines[3]});
    files.close();
    s.machine.markFileSaved(files.resolve(kNameFile));
  } catch (const DosError& e) {
    files.close();
    throw ProgramExit{1, std::string("the message was not saved in ") + kNameFile + " (" +
                             e.what() + "); any earlier " + kNameFile + " is left as it was"};
  }
}

bool HasCompleteNameFile(const DriveDirs& drive) {
  DosFiles files(drive, drive.disk);
  try {
    files.openForReading(kNameFile);
    for (int k = 1; k <= 3; ++k) files.readItem();
  } catch (const DosError&) {
    return false;
  }
  return true;
}

}  // namespace yulora
