#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "greeting/holiday_message.h"
#include "machine/dos_files.h"
#include "system/drive_folders.h"

namespace yulora {

inline constexpr const char* kNameFile = "NAME.DAT";

// Saves the message lines 1 to 3 as NAME.DAT on the current drive: the quoted lines separated by
// commas, CR LF, the end-of-file byte and zero filler, 128 bytes in all. The new file replaces the
// old one only once it is written whole; when it cannot be written the old one stays and the
// program stops with a message naming the file and the reason.
void WriteNameFile(DosFiles& files, const HolidayLines& lines);
// The bytes WriteNameFile writes for the lines.
std::vector<std::uint8_t> NameFileBytes(const HolidayLines& lines);

// Whether the drive holds a NAME.DAT from which start-up reads all three lines.
bool HasCompleteNameFile(const DriveDirs& drive);

}  // namespace yulora
