#pragma once

#include <cstdio>
#include <filesystem>

#include "machine/printer_sink.h"

namespace yulora {

// A printer's device file, or a file that takes printout after printout (appended), written
// byte for byte as the program sends them. It is opened on first use.
class DevicePrinter : public PrinterSink {
 public:
  explicit DevicePrinter(std::filesystem::path path) : path_(std::move(path)) {}
  ~DevicePrinter() override { close(); }

  void write(std::string_view bytes) override;
  void close() noexcept override;
  void endJob() override { close(); }
  void abandonJob() noexcept override { close(); }

 private:
  void open();

  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
};

}  // namespace yulora
