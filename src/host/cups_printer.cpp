#include "host/cups_printer.h"

#include <cups/cups.h>

#include <memory>
#include <stdexcept>

#include "host/paper_pdf.h"
#include "host/printer_failure.h"
#include "platform/dos_error.h"
#include "printing/print_render.h"

namespace yulora {

namespace {

constexpr const char* kJobTitle = "Yulora greeting card";

struct DestFree {
  void operator()(cups_dest_t* d) const { cupsFreeDests(1, d); }
};
struct InfoFree {
  void operator()(cups_dinfo_t* i) const { cupsFreeDestInfo(i); }
};
using Dest = std::unique_ptr<cups_dest_t, DestFree>;
using DestInfo = std::unique_ptr<cups_dinfo_t, InfoFree>;

Dest findQueue(const std::string& queue) {
  return Dest(
      cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.empty() ? nullptr : queue.c_str(), nullptr));
}

std::string lastError() {
  const char* s = cupsLastErrorString();
  return s && *s ? s : "the print service gave no reason";
}

}  // namespace

void CupsPrinter::write(std::string_view bytes) {
  // A printout starts by finding its queue, so that without one nothing of it is sent.
  if (job_.empty() && !findQueue(queue_))
    printerFailure(kDeviceTimeout, name(),
                   (queue_.empty() ? "no default printer: " : "no such queue: ") + lastError());
  job_.append(bytes);
}

void CupsPrinter::endJob() {
  if (job_.empty()) return;
  std::string document;
  const char* format;
  if (send_ == Send::PdfPage) {
    try {
      document = paperPdf(renderPrintStream(job_, recognisePrinterFamily(job_)));
    } catch (const std::runtime_error& e) {
      job_.clear();
      printerFailure(kDeviceFault, name(), e.what());
    }
    format = CUPS_FORMAT_PDF;
  } else {
    document = std::move(job_);
    format = CUPS_FORMAT_RAW;
  }
  job_.clear();

  const Dest dest = findQueue(queue_);
  if (!dest) printerFailure(kDeviceTimeout, name(), "no such queue: " + lastError());
  const DestInfo info(cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  if (!info) printerFailure(kDeviceTimeout, name(), lastError());
  int jobId = 0;
  if (cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &jobId, kJobTitle, 0, nullptr) >
      IPP_STATUS_OK_CONFLICTING)
    printerFailure(kDeviceFault, name(), "job refused: " + lastError());
  if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), jobId, kJobTitle, format, 0,
                            nullptr, 1) != HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, document.data(), document.size()) !=
          HTTP_STATUS_CONTINUE ||
      cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get()) >
          IPP_STATUS_OK_CONFLICTING) {
    const std::string reason = lastError();
    cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), jobId);
    printerFailure(kDeviceFault, name(), "job not taken: " + reason);
  }
}

}  // namespace yulora
