/*
 * Creates the folder up front, then saves each marked screen as two files sharing one numbered
 * base name, a picture and the raw memory.
 */
#include "host/record/screen_dump.h"

#include <cstdio>
#include <string>

#include "image/png_writer.h"
#include "machine/machine.h"
#include "system/replaced_files.h"

namespace yulora {

ScreenDump::ScreenDump(std::filesystem::path dir) : dir_(std::move(dir)) {
  std::error_code ec;
  // exists() follows links, so a link whose target is gone is a symlink that does not exist; it
  // gets a message naming that target.
  if (std::filesystem::is_symlink(dir_, ec) && !std::filesystem::exists(dir_, ec))
    throw FileError(ENOENT, "cannot create " + dir_.string() + ": it is a link to " +
                                std::filesystem::read_symlink(dir_, ec).string() +
                                ", which does not exist");
  std::filesystem::create_directories(dir_, ec);
  if (ec) throw FileError(ec.value(), "cannot create " + dir_.string() + ": " + ec.message());
}

void ScreenDump::screenMarked(const Machine& machine, std::string_view label) {
  char prefix[16];
  // Counted up before use: the first mark gives 0001-, and after 9999 the number simply grows
  // wider.
  std::snprintf(prefix, sizeof prefix, "%04d-", ++count_);
  const std::filesystem::path base = dir_ / (prefix + std::string(label));
  // Hundreds of pictures for looking at, not for keeping: whole, but not synced one by one.
  replaceFile(base.string() + ".png", screenPng(machine.screen(), machine.palette()), false);
  replaceFile(base.string() + ".bin", machine.screen().bytes(), false);
}

}  // namespace yulora
