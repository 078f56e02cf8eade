#include "host/print/cups_printer.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "host/interrupt.h"
#include "host/print/paper_pdf.h"
#include "machine/dos_error.h"
#include "paper/print_render.h"

namespace yulora {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kJobTitle = "Yulora greeting card";
// Every wait on the service wakes this often to look at the clock and for Ctrl+C.
constexpr double kWaitStepSeconds = 0.1;

std::string lastError() {
  const char* s = cupsLastErrorString();
  return s && *s ? s : "the print service gave no reason";
}

// A request's deadline, looked at by the service's connection at every step of its waits.
struct Waiting {
  Clock::time_point deadline;
  bool expired = false;
};

int keepWaiting(http_t*, void* data) {
  auto* w = static_cast<Waiting*>(data);
  if (interruptRequested()) return 0;
  if (Clock::now() >= w->deadline) {
    w->expired = true;
    return 0;
  }
  return 1;
}

}  // namespace

// A connection to the print service and the queue found there.
struct CupsPrinter::Service {
  http_t* http = nullptr;
  cups_dest_t* dest = nullptr;
  cups_dinfo_t* info = nullptr;
  Waiting waiting;

  ~Service() {
    if (info) cupsFreeDestInfo(info);
    if (dest) cupsFreeDests(1, dest);
    if (http) httpClose(http);
  }
};

CupsPrinter::CupsPrinter(std::string queue, Send send, double timeoutSeconds)
    : queue_(std::move(queue)), send_(send), timeoutSeconds_(timeoutSeconds) {}

CupsPrinter::~CupsPrinter() = default;

std::string CupsPrinter::serviceAddress() {
  const std::string server = cupsServer();
  if (server.starts_with("/")) return server;
  return server + ":" + std::to_string(ippPort());
}

void CupsPrinter::fail(int code, const std::string& reason) {
  service_.reset();
  job_.clear();
  throwIfInterrupted();
  printerFailure(code, "lp:" + queue_, reason);
}

std::string CupsPrinter::whyFailed(const std::string& doing, const std::string& notFound) const {
  if (service_ && service_->waiting.expired)
    return "the print service at " + serviceAddress() + " did not answer within " +
           secondsText(timeoutSeconds_);
  const ipp_status_t status = cupsLastError();
  if (!notFound.empty() && (status <= IPP_STATUS_OK_CONFLICTING || status == IPP_STATUS_ERROR_NOT_FOUND))
    return notFound;
  return doing + lastError();
}

void CupsPrinter::startWaiting() {
  service_->waiting = Waiting{
      Clock::now() + std::chrono::duration_cast<Clock::duration>(
                         std::chrono::duration<double>(timeoutSeconds_))};
  httpSetTimeout(service_->http, kWaitStepSeconds, keepWaiting, &service_->waiting);
}

void CupsPrinter::write(std::string_view bytes) {
  // A printout starts by finding its queue, so that without one nothing of it is sent.
  if (!service_) {
    // Ctrl+C sets the flag the connecting looks at between its steps.
    const auto connectMs = static_cast<int>(timeoutSeconds_ * 1000);
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                connectMs, interruptFlag());
    if (!http)
      fail(kDeviceTimeout, "cannot reach the print service at " + serviceAddress() + ": " +
                               lastError());
    service_ = std::make_unique<Service>();
    service_->http = http;
    startWaiting();
    Service& s = *service_;
    // Looking a queue up may fall back on a connection of the service library's own, which
    // waits a minute for an answer: first make sure the service answers at all, on ours.
    ippDelete(cupsDoRequest(s.http, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/"));
    if (s.waiting.expired || interruptRequested()) fail(kDeviceTimeout, whyFailed(""));
    s.dest = cupsGetNamedDest(s.http, queue_.empty() ? nullptr : queue_.c_str(), nullptr);
    if (!s.dest)
      fail(kDeviceTimeout, whyFailed("", queue_.empty() ? "the print service has no default printer"
                                                        : "the print service has no such queue"));
    s.info = cupsCopyDestInfo(s.http, s.dest);
    if (!s.info) fail(kDeviceTimeout, whyFailed(""));
  }
  job_.append(bytes);
}

std::string CupsPrinter::document() {
  if (send_ == Send::PrinterBytes) return std::move(job_);
  try {
    return paperPdf(renderPrintStream(job_));
  } catch (const std::runtime_error& e) {
    fail(kDeviceFault, e.what());
  }
}

void CupsPrinter::endJob() {
  if (!service_) return;
  const std::string doc = document();
  const char* format = send_ == Send::PdfPage ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
  startWaiting();
  Service& s = *service_;
  int jobId = 0;
  if (cupsCreateDestJob(s.http, s.dest, s.info, &jobId, kJobTitle, 0, nullptr) >
      IPP_STATUS_OK_CONFLICTING)
    fail(kDeviceFault, whyFailed("the job was refused: "));
  if (cupsStartDestDocument(s.http, s.dest, s.info, jobId, kJobTitle, format, 0, nullptr, 1) !=
          HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(s.http, doc.data(), doc.size()) != HTTP_STATUS_CONTINUE ||
      cupsFinishDestDocument(s.http, s.dest, s.info) > IPP_STATUS_OK_CONFLICTING) {
    const std::string reason = whyFailed("the job was not taken: ");
    // Withdrawing the job is worth a moment more, not another wait as long.
    s.waiting.deadline = Clock::now() + std::chrono::seconds(1);
    if (!interruptRequested()) cupsCancelDestJob(s.http, s.dest, jobId);
    fail(kDeviceFault, reason);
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
