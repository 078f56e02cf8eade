#pragma once

#include <string_view>

namespace yulora {

// Where the bytes of the first parallel printer go on the host: a printer device or file, a
// page of a PDF, a print queue. A sink that does not take the bytes raises DosError.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // Bytes of the printout under way, exactly as the program sent them.
  virtual void write(std::string_view bytes) = 0;
  // The program closed its printer channel; the printout may go on.
  virtual void close() noexcept {}
  // The printout is complete: a sink that takes whole pages delivers it now.
  virtual void endJob() = 0;
  // The printout was given up: a sink that holds it drops it.
  virtual void abandonJob() noexcept = 0;
};

}  // namespace yulora
