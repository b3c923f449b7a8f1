#pragma once
// A developer's view of one map without playing to it: the content the map needs is
// loaded, the map is built from the data directory and the camera is put on tile
// (x, y), or on the map's centre without `hasAt`.

namespace engine {
class Scene;
}

// An autoreleased scene holding the built map (null for a map name that cannot be a
// file name). A progress record and the content lists are made when none exist yet.
engine::Scene* CreateMapPreviewScene(const char* mapName, bool hasAt, int x, int y);

// Builds the preview, draws one frame and writes it as a PNG; false (logged) when the
// picture could not be taken or written.
bool SaveMapPreview(const char* mapName, bool hasAt, int x, int y, const char* pngPath);
