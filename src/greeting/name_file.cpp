#include "greeting/name_file.h"

#include "core/drive_folder.h"
#include "greeting/greeting_errors.h"
#include "machine/dos_error.h"

namespace yulora {

bool ReadNameFile(DosFiles& files, Message& message) {
  bool whole = false;
  try {
    files.openForReading(kNameFile);
    // An item that cannot be read throws before its assignment: with two items in the file, the
    // third line keeps its old text.
    for (int k = 0; k < Message::kLines; ++k) message[k] = files.readItem();
    whole = true;
  } catch (const DosError&) {
    // Missing or short: the lines read so far stay.
  }
  files.close();
  return whole;
}

std::optional<Message> savedMessage(const DriveDirs& drive) {
  DosFiles files(driveFolder(drive), driveFolder(drive.disk));
  Message message;
  if (!ReadNameFile(files, message)) return std::nullopt;
  return message;
}

void WriteNameFile(DosFiles& files, const Message& message) {
  try {
    files.openForWriting(kNameFile);
    files.writeItems({message.begin(), message.end()});
    files.close();
  } catch (const DosError& e) {
    files.close();
    throw DiskError(std::string("the message was not saved in ") + kNameFile + " (" + e.what() +
                    "); any earlier " + kNameFile + " is left as it was");
  }
}

std::vector<std::uint8_t> nameFileBytes(const Message& message) {
  const std::vector<char> record = closeRecord(itemsLine({message.begin(), message.end()}));
  return {record.begin(), record.end()};
}

}  // namespace yulora
