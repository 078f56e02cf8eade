#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace yulora {

// The first parallel printer: a device file or a file that takes page after page (appended).
// It is opened on first use; a printer that cannot be opened or written raises DosError,
// except for single bytes sent to the system printer, which report nothing.
class PrinterPort {
 public:
  explicit PrinterPort(std::filesystem::path path) : path_(std::move(path)) {}
  ~PrinterPort() { close(); }
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Text followed by CR LF.
  void printLine(std::string_view text);
  // Bytes exactly as given.
  void write(std::string_view bytes);
  // One byte; a failure raises nothing, as the system printer call reports no status. The
  // result says whether the byte went out, so that a dump can stop feeding a dead printer.
  bool sendByte(unsigned char byte) noexcept;
  void close() noexcept;

 private:
  void open();

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
};

}  // namespace yulora
