#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "greeting/message.h"
#include "machine/dos_files.h"
#include "system/drive_folders.h"

namespace yulora {

inline constexpr const char* kNameFile = "NAME.DAT";

// Reads NAME.DAT on the current drive into the message, line by line: a missing or short file
// leaves the lines it lacks as they were. Returns whether the file held all three lines.
bool ReadNameFile(DosFiles& files, Message& message);

// The message of the drive's NAME.DAT, when it holds all three lines.
std::optional<Message> savedMessage(const DriveDirs& drive);

// Saves the message as NAME.DAT on the current drive: the quoted lines separated by commas,
// CR LF, the end-of-file byte and zero filler, 128 bytes in all. The new file replaces the
// old one only once it is written whole; when it cannot be written the old one stays and the
// program stops with a message naming the file and the reason.
void WriteNameFile(DosFiles& files, const Message& message);
// The bytes WriteNameFile writes for the message.
std::vector<std::uint8_t> nameFileBytes(const Message& message);

}  // namespace yulora
