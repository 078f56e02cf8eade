#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "greeting_list/greetings_mail.h"

namespace yulora {

// The mails a greetings folder holds, ready to be composed one by one: the mails file and
// the preview, read once.
class Outbox {
 public:
  // Throws MailError when the folder holds no mails of `greetings --mail`.
  explicit Outbox(const std::filesystem::path& outDir);

  const std::vector<PreparedMail>& mails() const { return mails_; }
  // The mail as it goes out now. Throws MailError when its attachment cannot
  // be read or an address is not one.
  std::string composed(const PreparedMail& mail) const;

 private:
  std::filesystem::path dir_;
  std::vector<PreparedMail> mails_;
  std::string preview_;
};

}  // namespace yulora
