#include "host/record/sound_log.h"

namespace yulora {
namespace {

// Lines are gathered and written a block at a time.
constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

SoundLog::SoundLog(const std::filesystem::path& file) : out_(beginRunFile(file, "the sound log")) {}

SoundLog::~SoundLog() {
  if (finished_) return;
  try {
    finish();
  } catch (const std::exception&) {
    // The temporary is removed with out_; the old log stays.
  }
}

void SoundLog::soundQueued(const SoundEntry& e) {
  pending_ += std::to_string(e.start);
  pending_ += ' ';
  pending_ += std::to_string(e.frequency);
  pending_ += ' ';
  pending_ += std::to_string(e.ticks);
  pending_ += '\n';
  if (pending_.size() >= kBlock) flush();
}

void SoundLog::flush() {
  out_.write(pending_);
  pending_.clear();
}

void SoundLog::finish() {
  finished_ = true;
  flush();
  out_.commit();
}

}  // namespace yulora
