// The level checker behind `piecewise levels check`: builds each level template, checks what the
// exploded puzzle reads from it (references, pieces, colliders, layers, outline materials, order
// groups, endings), proves a tap order exists under every rule of play, tries random tap orders,
// measures how the object sits on phone screens and, when asked, plays the level through with the
// autoplayer. One result (and one printed line) per level.
#pragma once
#include <string>
#include <vector>

struct LevelCheckResult {
    int levelId = 0;  // -1 for a template file that the catalogue does not name
    std::string templateName;
    bool ok = false;
    bool testLevel = false;
    int pieces = 0;
    int solutionLength = 0;
    std::string ending;         // "car", "burger", "dance", "replay"
    float secondsToFinish = 0;  // of the play-through
    float randomSuccess = 0;    // share of random tap orders that play without refusal or send-back
    int sendBacks = 0;          // send-backs over those orders
    float framing = 0;          // least margin in pixels to the HUD-safe area (negative: outside)
    std::string reason;         // the first fault when not ok
    std::vector<std::string> faults;

    std::string Line() const;
};

class LevelCheck {
public:
    static LevelCheckResult CheckTemplate(int levelId, const std::string& templateName,
                                          bool playThrough = true);
    // Every catalogue entry in order, then every template file under MiniGames/ that no entry names.
    // `error` is set (and nothing checked) when the catalogue cannot be read.
    static std::vector<LevelCheckResult> CheckAll(bool playThrough, std::string& error);
};
