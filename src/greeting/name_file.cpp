#include "greeting/name_file.h"

#include "core/drive_folder.h"
#include "machine/dos_error.h"
#include "machine/dos_files.h"
#include "system/program_exit.h"

namespace yulora {

void WriteNameFile(DosFiles& files, const HolidayLines& lines) {
  try {
    files.openForWriting(kNameFile);
    files.writeItems({lines[1], lines[2], lines[3]});
    files.close();
  } catch (const DosError& e) {
    files.close();
    throw ProgramExit{kExitError, std::string("the message was not saved in ") + kNameFile + " (" +
                                      e.what() + "); any earlier " + kNameFile +
                                      " is left as it was"};
  }
}

std::vector<std::uint8_t> NameFileBytes(const HolidayLines& lines) {
  const std::vector<char> record = closeRecord(itemsLine({lines[1], lines[2], lines[3]}));
  return {record.begin(), record.end()};
}

bool HasCompleteNameFile(const DriveDirs& drive) {
  DosFiles files(driveFolder(drive), driveFolder(drive.disk));
  try {
    files.openForReading(kNameFile);
    for (int k = 1; k <= 3; ++k) files.readItem();
  } catch (const DosError&) {
    return false;
  }
  return true;
}

}  // namespace yulora
