#pragma once
// A look at the HUD without a map: the layout "interface" over a plain ground, with a
// sample progress record when the game has none yet (headless screenshots, art checks).

namespace engine {
class Scene;
}

// The root scene of the preview; the HUD updates every frame. Reads the atlases and
// "scenes/interface.data" from the resource root.
engine::Scene* CreateHudPreviewScene();
