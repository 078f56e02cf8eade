/*
 * Saves each marked screen under one numbered base name, as a PNG and as the bytes of screen
 * memory.
 */
#include "host/screen_dump.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "image/png_writer.h"
#include "machine/machine.h"

namespace yulora {

ScreenDump::ScreenDump(std::filesystem::path dir) : dir_(std::move(dir)) {
  // Makes missing parents too; a folder already there is no error.
  std::filesystem::create_directories(dir_);
}

void ScreenDump::screenMarked(const Machine& machine, std::string_view label) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%04d-", ++count_);
  const std::filesystem::path base = dir_ / (prefix + std::string(label));
  // Appended as text, so a dot in the label stays.
  writeScreenPng(machine.screen(), machine.palette(), base.string() + ".png");
  std::ofstream bin(base.string() + ".bin", std::ios::binary);
  bin.write(reinterpret_cast<const char*>(machine.screen().bytes().data()), kScreenBytes);
}

}  // namespace yulora
