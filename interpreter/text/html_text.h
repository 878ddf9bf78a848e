#pragma once
// Text written into HTML pages (saved sessions, the help page): the characters that would
// otherwise open markup or end an attribute are written as entities.
#include <string>
#include <string_view>

// '&', '<', '>' and '"' as "&amp;", "&lt;", "&gt;" and "&quot;"; everything else as it is.
std::string EscapeHtml(std::string_view text);
