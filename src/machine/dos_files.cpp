#include "machine/dos_files.h"

#include <cerrno>
#include <system_error>

#include "machine/dos_error.h"
#include "system/regular_file.h"
#include "system/replaced_files.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

bool plainName(const std::string& n) {
  return !n.empty() && n != "." && n != ".." && n.find_first_of("/\\:") == std::string::npos;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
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
    default:
      return kDiskNotReady;
  }
}

}  // namespace

std::vector<char> closeRecord(std::vector<char> text) {
  text.push_back(0x1A);
  const std::size_t whole = (text.size() + 127) / 128 * 128;
  text.resize(whole, 0);
  return text;
}

namespace {

// The name in dir, whatever the case of its name on the host; the exact name when absent.
fs::path nameIn(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  fs::path exact = dir / name;
  if (fs::exists(exact, ec)) return exact;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (sameIgnoringCase(entry.path().filename().string(), name)) return entry.path();
  return exact;
}

}  // namespace

fs::path DosFiles::resolve(const std::string& fullName) const {
  std::string name = fullName;
  fs::path dir = current_;
  bool currentDrive = true;
  if (name.size() >= 2 && name[1] == ':') {
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (drive == 'A') {
      dir = driveA_;
      currentDrive = false;
    }
    name = name.substr(2);
  }
  if (!plainName(name)) throw DosError(kPathNotFound, "Path not found: " + fullName);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) throw DosError(kDiskNotReady, "Disk not ready: " + fullName);
  if (currentDrive && !userFiles_.empty()) {
    const fs::path own = nameIn(userFiles_, name);
    if (fs::exists(own, ec)) return own;
  }
  return nameIn(dir, name);
}

fs::path DosFiles::resolveForWriting(const std::string& fullName) const {
  const bool driveA = fullName.size() >= 2 && fullName[1] == ':' &&
                      std::toupper(static_cast<unsigned char>(fullName[0])) == 'A';
  if (userFiles_.empty() || driveA) return resolve(fullName);
  const std::string name =
      fullName.size() >= 2 && fullName[1] == ':' ? fullName.substr(2) : fullName;
  if (!plainName(name)) throw DosError(kPathNotFound, "Path not found: " + fullName);
  std::error_code ec;
  fs::create_directories(userFiles_, ec);
  if (!fs::is_directory(userFiles_, ec))
    throw DosError(kPathNotFound, "cannot make the directory " + userFiles_.string() +
                                      (ec ? ": " + ec.message() : std::string()));
  return nameIn(userFiles_, name);
}

void DosFiles::openForReading(const std::string& name) {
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
  auto atEnd = [&] { return pos_ >= data_.size() || data_[pos_] == 0x1A; };
  while (!atEnd() &&
         (data_[pos_] == ' ' || data_[pos_] == '\t' || data_[pos_] == '\r' || data_[pos_] == '\n'))
    ++pos_;
  if (atEnd()) throw DosError(kInputPastEnd, "Input past end");
  std::string item;
  if (data_[pos_] == '"') {
    ++pos_;
    while (!atEnd() && data_[pos_] != '"') item += data_[pos_++];
    if (!atEnd()) ++pos_;  // closing quote
    while (!atEnd() && data_[pos_] == ' ') ++pos_;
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
  if (!atEnd() && data_[pos_ - 1] == '\r' && data_[pos_] == '\n') ++pos_;
  while (!item.empty() && item.back() == ' ') item.pop_back();
  return item;
}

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
  mode_ = Mode::Closed;
  if (was != Mode::Writing) {
    data_.clear();
    return;
  }
  const std::vector<char> bytes = closeRecord(std::move(data_));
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
