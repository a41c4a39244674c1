// Opens the game's store page from the playable ad: natively the system's browser (headless runs
// only trace it), on the web `mraid.open(url)` inside an MRAID container, else `window.open(url)`.
// Traced as kind "open_url" {"url"}. Only http and https addresses are opened.
#pragma once
#include <string>

bool OpenStorePage(const std::string& url);
