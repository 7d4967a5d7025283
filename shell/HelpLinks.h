// Where the help commands and the About box lead: the manual beside the program, the
// product's home page and its mail addresses.
#pragma once

namespace lumo::shell {

// The manual, a file in the program folder.
inline constexpr const char* kManualFile = "Lumo2005电气安装.chm";
inline constexpr const char* kHomePage = "https://lumo.example.com/";
inline constexpr const char* kSupportMail = "mailto:support@lumo.example.com";
inline constexpr const char* kSalesMail = "mailto:sales@lumo.example.com";

}  // namespace lumo::shell
