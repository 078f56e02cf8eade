#pragma once

#include <filesystem>
#include <string>

#include "app/colour_set.h"
#include "greeting_list/greetings_mail.h"
#include "host/voice/speaker.h"
#include "system/drive_folders.h"

namespace yulora {

// One run of `yulora greetings`: a greeting for each row of a list, made into a folder.
struct GreetingsRequest {
  std::filesystem::path list;
  std::filesystem::path outDir;
  bool pages = true;
  bool videos = false;
  int jobs = 1;        // recordings at once
  bool force = false;  // replace files of the folder's names that this program did not make
  int shardIndex = 0;
  int shardCount = 1;
  bool verify = false;
  bool check = false;  // only read and check the list and say what a run would find  // read every
                       // file the manifests note, not only those whose time changed
  // For the videos, as `record` takes them.
  ColourSet palette = ColourSet::Normal;
  SpeakerKind speaker = SpeakerKind::Pc;
  double volume = 0;
  std::filesystem::path diskOption;  // --disk given to the recorder; empty: the program disk
  DriveDirs programDisk;
  std::filesystem::path webBuild;
  std::filesystem::path program;  // this program, that records each video
  // --link: where the one page for every row will be, and its preview picture; empty: a
  // page a row.
  std::string pageUrl, previewUrl;
  // --mail: a mail a row to prepare, and who sends them.
  bool mail = false;
  MailSettings mailSettings;
};

// Makes every greeting of the run's rows that the folder lacks, writes the folder's manifest,
// results and index.html, and reports each row that could not be made with its row number and
// why. Returns the exit code: kExitDone when every row of the run is in the folder,
// kExitRowsRefused when only rows the list made unmakeable are not, kExitError when a row could
// not be made, interruptExitCode() when it was stopped. Throws ListError when the list cannot be
// read at all.
int makeGreetings(const GreetingsRequest& request);

}  // namespace yulora
