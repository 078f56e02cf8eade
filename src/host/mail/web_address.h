#pragma once

#include <string>

namespace yulora {

// Where a page will be hosted: the address of the page itself and of the picture beside it
// that a link's preview shows (a preview never fetches a picture inside the page).
struct HostedPage {
  std::string page;
  std::string preview;
};

// The page's address from what the sender gave: an http or https address of the page, or of
// its folder (ending in "/", pageName then added); the preview is previewName in the same
// folder. Throws std::invalid_argument saying why the address cannot be one: another scheme,
// no host, a name and password in it, a fragment (the links add their own).
HostedPage hostedPage(const std::string& url, const std::string& pageName,
                      const std::string& previewName);

}  // namespace yulora
