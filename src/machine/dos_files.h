#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "machine/drive_files.h"

namespace yulora {

// The program's view of the disks: file names on the current drive, or on drive A when the
// name starts with "A:". The host's side of each drive is handed in (DriveFiles); a missing one
// holds no disk. At most one file is open at a time. Failures throw DosError.
class DosFiles {
 public:
  DosFiles(std::shared_ptr<DriveFiles> currentDrive, std::shared_ptr<DriveFiles> driveA)
      : current_(std::move(currentDrive)), driveA_(std::move(driveA)) {}

  // Where a program file name lives on the host; throws DosError for a name that is not a
  // plain file name or a drive that does not exist.
  std::filesystem::path resolve(const std::string& name) const;
  // Where a file the program writes goes.
  std::filesystem::path resolveForWriting(const std::string& name) const;

  // A text file is read up to one record, all the program's own text files hold; the open
  // never waits, and anything but a regular file is an error.
  static constexpr std::size_t kTextFileBytes = 128;
  void openForReading(const std::string& name);
  // Writing goes to a fresh file beside the target, which replaces it whole only at close, so
  // a failed write never loses the earlier file and a link in its place is never written
  // through.
  void openForWriting(const std::string& name);
  // The next item of the open text file; throws DosError(kInputPastEnd) at the end.
  std::string readItem();
  // Strings in double quotes separated by commas, ended by CR LF.
  void writeItems(const std::vector<std::string>& items);
  // Harmless when nothing is open. A written file gets 0x1A and fills a 128-byte record.
  void close();
  bool isOpen() const { return mode_ != Mode::Closed; }

  // Reads up to dest's size of a file into dest. Returns the number of bytes read, or the
  // error code when the file cannot be opened or is not a regular file (dest untouched).
  struct ReadResult {
    int error = 0;
    std::size_t bytes = 0;
  };
  ReadResult readBytes(const std::string& name, std::span<std::uint8_t> dest) const;

 private:
  enum class Mode { Closed, Reading, Writing };

  std::shared_ptr<DriveFiles> current_;
  std::shared_ptr<DriveFiles> driveA_;
  Mode mode_ = Mode::Closed;
  std::vector<char> data_;
  std::size_t pos_ = 0;
  std::filesystem::path writeTarget_;
  std::string writeName_;
};

// The bytes of a written file as it is closed: the text, 0x1A, zero filler to 128 bytes.
std::vector<char> closeRecord(std::vector<char> text);
// One line as writeItems writes it.
std::vector<char> itemsLine(const std::vector<std::string>& items);

}  // namespace yulora
