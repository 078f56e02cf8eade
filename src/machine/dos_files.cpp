/*
 * Maps the program's file names to host paths and turns the host's FileError into DOS error codes.
 * An open text file lives wholly in memory: opening for reading loads the buffer from which items
 * are then cut, while opening for writing only fixes the target, and the items gather in the same
 * buffer until close puts them on the disk. The mode tells which use the buffer has, and both
 * opens first close whatever was open. readBytes keeps apart from this state and returns its
 * errors as codes.
 */
#include "machine/dos_files.h"

#include <cctype>
#include <cerrno>
#include <system_error>

#include "machine/dos_error.h"
#include "system/regular_file.h"
#include "system/replaced_files.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

// The drive letter is already split off here, so a colon still in the name is refused along with
// both slashes: "A:B:X" fails on its rest, "B:X".
bool plainName(const std::string& n) {
  return !n.empty() && n != "." && n != ".." && n.find_first_of("/\\:") == std::string::npos;
}

int codeFromErrno(int e) {
  switch (e) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
      return kAccessDenied;
    case ENOSPC:
    case EFBIG:
      return kDiskFull;
    // An errno without a case of its own, such as EIO, counts as a drive that is not ready.
    default:
      return kDiskNotReady;
  }
}

}  // namespace

// The end mark goes in before the length is rounded up: 127 bytes of text fill one record of 128
// exactly, 128 bytes need 256, and empty text still gives a full record.
std::vector<char> closeRecord(std::vector<char> text) {
  text.push_back(0x1A);
  const std::size_t whole = (text.size() + 127) / 128 * 128;
  text.resize(whole, 0);
  return text;
}

namespace {

// A name as the program gives it: on drive A when it starts with "A:", the rest its plain name.
struct DriveName {
  bool driveA = false;
  std::string name;
};

// Any drive letter but A, in either case, falls to the current drive with its prefix taken off:
// "b:X" gives {false, "X"}. The cast to unsigned char is needed because toupper is undefined for
// negative values.
DriveName splitName(const std::string& fullName) {
  if (fullName.size() < 2 || fullName[1] != ':') return {false, fullName};
  const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(fullName[0])));
  return {drive == 'A', fullName.substr(2)};
}

[[noreturn]] void diskNotReady(const std::string& fullName) {
  throw DosError(kDiskNotReady, "Disk not ready: " + fullName);
}

}  // namespace

fs::path DosFiles::resolve(const std::string& fullName) const {
  const DriveName n = splitName(fullName);
  if (!plainName(n.name)) throw DosError(kPathNotFound, "Path not found: " + fullName);
  const DriveFiles* drive = n.driveA ? driveA_.get() : current_.get();
  // A missing drive leaves the path empty and so ends in the same error as a drive that reports no
  // disk.
  fs::path found = drive ? drive->find(n.name) : fs::path();
  if (found.empty()) diskNotReady(fullName);
  return found;
}

fs::path DosFiles::resolveForWriting(const std::string& fullName) const {
  const DriveName n = splitName(fullName);
  if (!plainName(n.name)) throw DosError(kPathNotFound, "Path not found: " + fullName);
  DriveFiles* drive = n.driveA ? driveA_.get() : current_.get();
  fs::path place;
  try {
    if (drive) place = drive->placeForWriting(n.name);
  } catch (const FileError& e) {
    // The file's place could not be made, which the program sees as a bad path whatever the errno
    // was.
    throw DosError(kPathNotFound, e.what());
  }
  if (place.empty()) diskNotReady(fullName);
  return place;
}

void DosFiles::openForReading(const std::string& name) {
  // This may still have an earlier file to write out, and when that fails it throws before the new
  // name is looked at.
  close();
  const fs::path p = resolve(name);
  std::vector<std::uint8_t> record(kTextFileBytes);
  try {
    record.resize(readFilePrefix(p, record));
  } catch (const FileError& e) {
    throw DosError(codeFromErrno(e.errnum()), e.what());
  }
  data_.assign(record.begin(), record.end());
  pos_ = 0;
  // The mode is set last, so a name or a read that fails leaves nothing open.
  mode_ = Mode::Reading;
}

void DosFiles::openForWriting(const std::string& name) {
  close();
  writeTarget_ = resolveForWriting(name);
  writeName_ = name;
  data_.clear();
  mode_ = Mode::Writing;
}

std::string DosFiles::readItem() {
  if (mode_ != Mode::Reading) throw DosError(kBadFileMode, "Bad file mode");
  // 0x1A ends the text even with bytes after it, which keeps the zero filler of closeRecord out of
  // the items.
  auto atEnd = [&] { return pos_ >= data_.size() || data_[pos_] == 0x1A; };
  // Line ends are skipped along with blanks, so an empty line gives no item of its own.
  while (!atEnd() &&
         (data_[pos_] == ' ' || data_[pos_] == '\t' || data_[pos_] == '\r' || data_[pos_] == '\n'))
    ++pos_;
  if (atEnd()) throw DosError(kInputPastEnd, "Input past end");
  std::string item;
  // Between quotes, commas, line ends and blanks belong to the item: "A,B","C" gives A,B and then
  // C.
  if (data_[pos_] == '"') {
    ++pos_;
    while (!atEnd() && data_[pos_] != '"') item += data_[pos_++];
    if (!atEnd()) ++pos_;  // closing quote
    while (!atEnd() && data_[pos_] == ' ') ++pos_;
    // The separator is taken together with the quoted item. Left in place, a comma would make the
    // next call return an empty item.
    if (!atEnd() && data_[pos_] == ',') {
      ++pos_;
    } else if (!atEnd() && data_[pos_] == '\r') {
      ++pos_;
      if (!atEnd() && data_[pos_] == '\n') ++pos_;
    } else if (!atEnd() && data_[pos_] == '\n') {
      ++pos_;
    }
    return item;
  }
  while (!atEnd() && data_[pos_] != ',' && data_[pos_] != '\r' && data_[pos_] != '\n')
    item += data_[pos_++];
  if (!atEnd()) ++pos_;  // the comma or line end
  // CR LF counts as one line end. Looking back one byte is in range, because this test gets past
  // atEnd only after the step above was taken.
  if (!atEnd() && data_[pos_ - 1] == '\r' && data_[pos_] == '\n') ++pos_;
  while (!item.empty() && item.back() == ' ') item.pop_back();
  return item;
}

// The items A and B give "A","B" and CR LF, 9 bytes in all. An empty list gives a bare CR LF,
// which readItem skips.
std::vector<char> itemsLine(const std::vector<std::string>& items) {
  std::vector<char> line;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line.push_back(',');
    line.push_back('"');
    line.insert(line.end(), items[i].begin(), items[i].end());
    line.push_back('"');
  }
  line.push_back('\r');
  line.push_back('\n');
  return line;
}

void DosFiles::writeItems(const std::vector<std::string>& items) {
  if (mode_ != Mode::Writing) throw DosError(kBadFileMode, "Bad file mode");
  const std::vector<char> line = itemsLine(items);
  data_.insert(data_.end(), line.begin(), line.end());
}

void DosFiles::close() {
  const Mode was = mode_;
  // The mode changes before the write, so a write that fails leaves the file closed and a second
  // close does not try it again.
  mode_ = Mode::Closed;
  if (was != Mode::Writing) {
    data_.clear();
    return;
  }
  const std::vector<char> bytes = closeRecord(std::move(data_));
  // A moved-from vector has no specified content, so it is emptied explicitly for the next open.
  data_.clear();
  try {
    replaceFile(writeTarget_,
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  } catch (const FileError& e) {
    throw DosError(codeFromErrno(e.errnum()), e.what());
  }
}

DosFiles::ReadResult DosFiles::readBytes(const std::string& name,
                                         std::span<std::uint8_t> dest) const {
  fs::path p;
  // The name and the read are caught apart because they raise different types: resolve's DosError
  // already has its code, a FileError still needs it worked out from errno.
  try {
    p = resolve(name);
  } catch (const DosError& e) {
    return {e.code(), 0};
  }
  try {
    return {0, readFilePrefix(p, dest)};
  } catch (const FileError& e) {
    return {codeFromErrno(e.errnum()), 0};
  }
}

}  // namespace yulora
