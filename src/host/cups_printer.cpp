/*
 * Sends each printout to a CUPS queue as one job. The first write connects and finds the queue,
 * and the bytes then gather in job_; nothing is sent until endJob turns them into the document and
 * submits it. Success, failure and abandonment each drop both the connection and the gathered
 * bytes, so the next printout starts from nothing.
 */
#include "host/cups_printer.h"

#include <cups/cups.h>

#include <stdexcept>

#include "host/paper_pdf.h"
#include "host/printer_failure.h"
#include "machine/dos_error.h"
#include "printing/print_render.h"

namespace yulora {

namespace {

constexpr const char* kJobTitle = "Yulora greeting card";
constexpr int kConnectTimeoutMs = 10'000;

std::string lastError() {
  const char* s = cupsLastErrorString();
  return s && *s ? s : "the print service gave no reason";
}

}  // namespace

// A connection to the print service and the queue found there.
struct CupsPrinter::Service {
  http_t* http = nullptr;
  cups_dest_t* dest = nullptr;
  cups_dinfo_t* info = nullptr;

  // Runs for a half-finished lookup too, hence the tests; the connection is closed last, after
  // what was obtained through it.
  ~Service() {
    if (info) cupsFreeDestInfo(info);
    if (dest) cupsFreeDests(1, dest);
    if (http) httpClose(http);
  }
};

CupsPrinter::CupsPrinter(std::string queue, Send send) : queue_(std::move(queue)), send_(send) {}

CupsPrinter::~CupsPrinter() = default;

// Clears the state before reporting, because printerFailure does not come back and a later write
// must find no old bytes.
void CupsPrinter::fail(int code, const std::string& reason) {
  service_.reset();
  job_.clear();
  printerFailure(code, "lp:" + queue_, reason);
}

void CupsPrinter::write(std::string_view bytes) {
  // A printout starts by finding its queue, so that without one nothing of it is sent.
  if (!service_) {
    // Kept in a local until all three steps succeed, so service_ is either null or complete.
    auto s = std::make_unique<Service>();
    s->http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                           kConnectTimeoutMs, nullptr);
    if (!s->http)
      fail(kDeviceTimeout, std::string("cannot reach the print service at ") + cupsServer());
    // A null name asks CUPS for the default printer.
    s->dest = cupsGetNamedDest(s->http, queue_.empty() ? nullptr : queue_.c_str(), nullptr);
    if (!s->dest)
      fail(kDeviceTimeout, queue_.empty() ? "the print service has no default printer"
                                          : "the print service has no such queue");
    s->info = cupsCopyDestInfo(s->http, s->dest);
    if (!s->info) fail(kDeviceTimeout, lastError());
    service_ = std::move(s);
  }
  job_.append(bytes);
}

std::string CupsPrinter::document() {
  // The move leaves job_ unspecified; endJob or fail clears it afterwards.
  if (send_ == Send::PrinterBytes) return std::move(job_);
  try {
    return paperPdf(renderPrintStream(job_));
  } catch (const std::runtime_error& e) {
    fail(kDeviceFault, e.what());
  }
}

void CupsPrinter::endJob() {
  // No write came before, so there is nothing to print and no empty job is made.
  if (!service_) return;
  const std::string doc = document();
  const char* format = send_ == Send::PdfPage ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
  Service& s = *service_;
  int jobId = 0;
  // IPP statuses up to this one mean success, so only a greater one is a refusal.
  if (cupsCreateDestJob(s.http, s.dest, s.info, &jobId, kJobTitle, 0, nullptr) >
      IPP_STATUS_OK_CONFLICTING)
    fail(kDeviceFault, "the job was refused: " + lastError());
  if (cupsStartDestDocument(s.http, s.dest, s.info, jobId, kJobTitle, format, 0, nullptr, 1) !=
          HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(s.http, doc.data(), doc.size()) != HTTP_STATUS_CONTINUE ||
      cupsFinishDestDocument(s.http, s.dest, s.info) > IPP_STATUS_OK_CONFLICTING) {
    // Read before cancelling, since that is another request and can replace the last error.
    const std::string reason = lastError();
    cupsCancelDestJob(s.http, s.dest, jobId);
    fail(kDeviceFault, "the job was not taken: " + reason);
  }
  service_.reset();
  job_.clear();
}

void CupsPrinter::abandonJob() noexcept {
  service_.reset();
  job_.clear();
}

bool hasDefaultPrintQueue() {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
  if (!dest) return false;
  cupsFreeDests(1, dest);
  return true;
}

}  // namespace yulora
