/*
 * Turns printed pages into a PDF held in memory. Each page's dots become rectangles on a cairo
 * context, and cairo hands the PDF's bytes to appendTo, which gathers them in the string paperPdf
 * returns. That string is complete only once the surface is finished.
 */
#include "host/print/paper_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace yulora {

namespace {

constexpr double kPointsPerInch = 72.0;
// PDF lengths are in points: at 60 dots an inch across, a dot is 72 / 60 = 1.2 points wide.
constexpr double kDotWidth = kPointsPerInch / kDotsPerInchAcross;
constexpr double kDotHeight = kPointsPerInch / kDotsPerInchDown;

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Each run of struck dots along a row is one rectangle; the page is filled as one path, so
// neighbouring rectangles meet without seams.
void drawPage(cairo_t* cr, const PrintedPaper& paper, int page) {
  for (int y = 0; y < kPageDotsDown; ++y) {
    int x = 0;
    while (x < kPageDotsAcross) {
      if (!paper.dot(page, x, y)) {
        ++x;
        continue;
      }
      // Dots struck at x = 3, 4 and 5 leave start = 3 and x = 6: one rectangle 3.6 points from the
      // left and 3.6 points wide.
      const int start = x;
      while (x < kPageDotsAcross && paper.dot(page, x, y)) ++x;
      cairo_rectangle(cr, start * kDotWidth, y * kDotHeight, (x - start) * kDotWidth, kDotHeight);
    }
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Filling also clears the path, so the next page starts with none of these rectangles.
  cairo_fill(cr);
}

}  // namespace

bool namesPdf(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // The cast to unsigned char matters: tolower is undefined for negative values other than EOF.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".pdf";
}

std::string paperPdf(const PrintedPaper& paper) {
  std::string out;
  const double width = kPageDotsAcross * kDotWidth, height = kPageDotsDown * kDotHeight;
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_pdf_surface_create_for_stream(appendTo, &out, width, height), cairo_surface_destroy);
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "Greeting cards");
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Yulora");
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), cairo_destroy);
  for (int page = 0; page < static_cast<int>(paper.pages.size()); ++page) {
    drawPage(cr.get(), paper, page);
    cairo_show_page(cr.get());
  }
  // Read before the context is destroyed, as its error state goes with it.
  const cairo_status_t drawn = cairo_status(cr.get());
  cr.reset();
  // Finishing makes cairo write out the rest through appendTo, so `out` must still exist here and
  // is not whole before.
  cairo_surface_finish(surface.get());
  cairo_status_t status = cairo_surface_status(surface.get());
  if (drawn != CAIRO_STATUS_SUCCESS) status = drawn;
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("cannot make the PDF: ") + cairo_status_to_string(status));
  return out;
}

}  // namespace yulora
