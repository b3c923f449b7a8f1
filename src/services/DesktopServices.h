#pragma once
#include <string>
#include <vector>

// What a phone's plug-ins show, done the desktop's way and by us: a rewarded "video" is
// a short intermission of the game's own art with a visible countdown (no third-party
// content, no network), after which the completed view is reported and paid exactly as
// a network's would be; closing it early reports no completion. The store-rating prompt
// is an in-game prompt. Both are overlays above every scene, like the platform's own
// windows, so the scene that asked for them stays the top scene.

// Installs the intermission as the second video network and the in-game rating prompt.
void InstallDesktopServices();
// Gives the rating prompt its texts and the listener that pays for a rating.
void SetUpRatingPrompt();
// Intermissions end at once (tests and scripted runs: --instant-video).
void SetInstantVideos(bool instant);
// How long an intermission lasts, in seconds.
float IntermissionSeconds();
// The rating's reward: 25 diamonds, saved, and the HUD's diamond animation.
void PayForRating();
// The buttons of the window up now (none: empty), as a player sees them: each one's text
// (its picture's name when it has none) and its centre on the screen, y up from the bottom.
struct s_OverlayButton {
  std::string Text;
  float X = 0, Y = 0;
};
std::vector<s_OverlayButton> OpenOverlayButtons();

namespace engine {
enum class KeyCode : int;
}
// Whether a window of these is up now.
bool DesktopWindowShown();
// Offers a pressed key to the window up now: true when the window takes it (the keys
// answer the rating prompt, the video break ignores them; every key but the full-screen
// switch is taken), false when no window is up or the key is not its.
bool DesktopWindowTakesKey(engine::KeyCode key);
