#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "greeting/message.h"
#include "greeting_list/recipient_list.h"

namespace yulora {

enum class GreetingKind { Page, Video };

// What a run makes of each row and which share of the list is its own.
struct GreetingsSettings {
  bool pages = true;
  bool videos = false;
  std::string pageOptions;   // what shapes a page besides its message, as the manifest notes it
  std::string videoOptions;  // the same for a video
  int shardIndex = 0;
  int shardCount = 1;
};

struct PlannedOutput {
  GreetingKind kind = GreetingKind::Page;
  std::string name;  // FILE.html or FILE.mp4
  std::string options;
  bool upToDate = false;  // already in the folder, made from this very row
};

// One row of the list and what becomes of it.
struct RowPlan {
  Recipient recipient;
  Message lines;        // as the typing screen keeps them, in the PC's codes
  std::string message;  // "LINE 1/LINE 2/LINE 3"
  std::string problem;  // why the row cannot be made; empty for a good row
  std::string folded;   // the letters its lines took as plain ones (foldedNote)
  bool inShard = true;  // this run's to make
  std::string link;     // with --link: the row's address of the one page
  std::vector<PlannedOutput> outputs;
};

// Why a file name is not safe to make files of in the folder; empty when it is.
std::string fileNameProblem(const std::string& file);

// A file of the run's own in the folder: STEM.EXT, or for one share of a list
// STEM-I-of-N.EXT, so that shares sharing the folder never write the same file.
std::filesystem::path runFilePath(const std::filesystem::path& dir, const std::string& stem,
                                  const std::string& extension, int shardIndex, int shardCount);

// Whether the folder holds the output, made from that message with those options.
using UpToDate = std::function<bool(const PlannedOutput& output, const std::string& message)>;

// Checks each row on its own (a safe file name not used by an earlier row, lines the typing
// screen takes), gives its outputs and says which are up to date. Rows whose index is not
// shardIndex modulo shardCount are left to other runs (their outputs are still looked for);
// names are checked over the whole list,
// so that every share of it finds the same rows good.
std::vector<RowPlan> planGreetings(const std::vector<Recipient>& list,
                                   const GreetingsSettings& settings, const UpToDate& upToDate);

}  // namespace yulora
