// Where the help commands and the About box lead: the manual beside the program, the
// product's home page and its mail addresses.
#pragma once

namespace lumo::shell {

// The operating manual, below the program folder: an HTML page with its pictures, which
// every desktop opens with its web browser.
inline constexpr const char* kManualFile = "manual/index.html";
inline constexpr const char* kHomePage = "https://lumo.example.com/";
inline constexpr const char* kSupportMail = "mailto:support@lumo.example.com";
inline constexpr const char* kSalesMail = "mailto:sales@lumo.example.com";

}  // namespace lumo::shell
