#pragma once
// The full map "fullmap": the whole current area drawn small into one picture (tiles,
// what lies on them and the second layer) with fog over what the player has not
// discovered, the player's marker and a frame. Built once on opening from the live map,
// so the picture is the area at that moment; everything is freed on closing.

#include <vector>

#include "menus/Menu.h"

namespace engine {
class Image;
class Texture2D;
}  // namespace engine
class c_Map;
class c_Sprite;
class c_UserData;

class c_FullMap : public c_Menu {
 public:
  // Pixels of one tile in the picture, and the largest picture side the render target
  // is asked for (a crop beyond it is cut to what fits).
  static constexpr int kCell = 16;
  static constexpr int kMaxPictureSide = 4096;

  // The visible part of a map: the columns and rows left after its "MinimapCrop".
  struct s_Crop {
    int Left = 0, Top = 0, Columns = 0, Rows = 0;
  };

  explicit c_FullMap(const char* name);
  ~c_FullMap() override;
  static c_FullMap* create(const char* name, int value, bool activate);

  bool init(int value, bool flag) override;
  void update(float dt) override;
  // Draws the picture and lays the overlays over it.
  void ReloadMap();

  // The crop of `map`, cut to what the render target and the discovery table hold;
  // false (logged) when nothing of the map is left to draw.
  static bool CropOf(const c_Map& map, s_Crop* crop);
  // The cell size on a screen of `width` x `height` at `scaling`: the picture fills the
  // height less 100 x scaling for the buttons, or the width.
  static int CellSize(const s_Crop& crop, int width, int height, int scaling);
  // Whether tile (x, y) of map `mapId` lies in a discovered 2 x 2 cell of the record.
  static bool Discovered(const c_UserData& record, int mapId, int x, int y);
  // Fog positions in crop tiles (i, j), in the order they are laid.
  static std::vector<std::pair<int, int>> FogTiles(const c_UserData& record, int mapId, const s_Crop& crop);

  std::vector<c_Sprite*> m_Overlays;         // one reference each of ours
  engine::Texture2D* m_Texture = nullptr;    // one reference of ours
  engine::Image* m_Image = nullptr;          // one reference of ours
  int m_CellSize = 0;

 private:
  void Free();
  c_Sprite* AddOverlay(const char* image, float x, float y);
};
