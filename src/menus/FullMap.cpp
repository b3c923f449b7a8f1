/*
 * Turns the live map into one offscreen picture of 16 pixels per tile and shows it behind a
 * marker, fog sprites and frame lines. Opening the screen runs ReloadMap, which frees the last
 * result, works out the crop and the on-screen cell size, draws the map's own nodes in passes,
 * then makes a texture for the "MapBackground" button. Those nodes belong to the running game, so
 * each is lent to the picture through c_Borrowed and gets its state back straight after. The
 * overlays place themselves with the same crop and cell size as the picture, so the three must
 * change together.
 */
#include "menus/FullMap.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/Quillmoor.h"
#include "app/Sprite.h"
#include "content/ObjectList.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"
#include "engine/Texture.h"
#include "game/Game.h"
#include "monsters/MapMonster.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/Tile.h"

namespace {

// Cells of the discovery table: 2 x 2 tiles each, 45 to a row, 2025 to a map.
constexpr int kDiscoveryRow = 45;
constexpr int kDiscoveryCells = kDiscoveryRow * kDiscoveryRow;

// A node drawn into the picture for a moment: everything it had is given back.
class c_Borrowed {
 public:
  // Both scales are kept apart because DrawAt's setScale overwrites the two with one value; an
  // unevenly scaled node would otherwise come back changed.
  explicit c_Borrowed(engine::Node* node)
      : m_Node(node),
        m_Position(node->getPosition()),
        m_ScaleX(node->getScaleX()),
        m_ScaleY(node->getScaleY()),
        m_Depth(node->getGlobalZOrder()),
        m_Visible(node->isVisible()) {}
  ~c_Borrowed() {
    // The qualified call skips any override of setPosition, so the raw value read by the
    // constructor goes back without being converted a second time.
    m_Node->engine::Node::setPosition(m_Position.x, m_Position.y);
    m_Node->setScaleX(m_ScaleX);
    m_Node->setScaleY(m_ScaleY);
    m_Node->setGlobalZOrder(m_Depth);
    m_Node->setVisible(m_Visible);
  }
  // A copy would restore the same node twice, the second time possibly over newer values.
  c_Borrowed(const c_Borrowed&) = delete;
  c_Borrowed& operator=(const c_Borrowed&) = delete;

 private:
  // Not retained: the node must outlive the borrowing, which here lasts one draw or one loop step.
  engine::Node* m_Node;
  engine::Vec2 m_Position;
  float m_ScaleX, m_ScaleY, m_Depth;
  bool m_Visible;
};

// Draws `node` centred on picture cell (column, row), at `scale`; the picture's rows run
// from its top, the target's y from its bottom.
void DrawAt(engine::RenderTexture& target, engine::Node* node, int column, int row, int height, float scale,
            float down, bool depthZero) {
  // Lives until the function returns, so the node has its old place, scale, depth and visibility
  // again right after drawNode.
  c_Borrowed borrowed(node);
  // The centre of the cell: in a picture 320 high, column 2 of row 0 gives x = 2 * 16 + 8 = 40 and
  // y = 320 - 8 = 312. A positive `down` lowers the node by that many picture pixels.
  const float x = static_cast<float>(column * c_FullMap::kCell + c_FullMap::kCell / 2);
  const float y = static_cast<float>(height - (row * c_FullMap::kCell + c_FullMap::kCell / 2)) - down;
  // The engine's own position: the target has no parent to measure top-down from.
  node->engine::Node::setPosition(x, y);
  node->setScale(scale);
  node->setVisible(true);
  // Monsters and objects set their own depth aside and share one within their pass; tiles and the
  // second layer are drawn with the depth they have.
  if (depthZero) node->setGlobalZOrder(0);
  target.drawNode(node);
}

}  // namespace

c_FullMap::c_FullMap(const char* name) : c_Menu(name) {}

c_FullMap::~c_FullMap() { Free(); }

c_FullMap* c_FullMap::create(const char* name, int value, bool activate) {
  return Make<c_FullMap>(name, value, activate);
}

// The base class goes first: it builds the layout whose buttons ReloadMap looks up by name. An
// area that cannot be drawn does not fail the screen.
bool c_FullMap::init(int value, bool flag) {
  c_Menu::init(value, flag);
  ReloadMap();
  return true;
}

void c_FullMap::update(float dt) {
  if (m_Active) c_Menu::update(dt);
}

// Each overlay carries two references, its parent's and ours from `new`, and both are dropped
// here. The list is emptied and the pointers are nulled, so a second call, as from the destructor
// after ReloadMap, finds nothing left to release.
void c_FullMap::Free() {
  for (c_Sprite* sprite : m_Overlays) {
    sprite->removeFromParent();
    sprite->release();
  }
  m_Overlays.clear();
  if (m_Image) m_Image->release();
  m_Image = nullptr;
  if (m_Texture) m_Texture->release();
  m_Texture = nullptr;
}

// A negative crop value counts as 0. A map 60 wide with 5 cut on each side leaves 50 columns from
// Left = 5. When the result is false the sizes may be zero or negative, so the caller must not use
// them.
bool c_FullMap::CropOf(const c_Map& map, s_Crop* crop) {
  crop->Left = std::max(0, map.MinimapCropL);
  crop->Top = std::max(0, map.MinimapCropT);
  crop->Columns = map.Width - crop->Left - std::max(0, map.MinimapCropR);
  crop->Rows = map.Height - crop->Top - std::max(0, map.MinimapCropB);
  if (crop->Columns <= 0 || crop->Rows <= 0) {
    engine::logError("full map: \"%s\" is %d x %d tiles and its crop leaves %d x %d; nothing is drawn",
                     map.getName().c_str(), map.Width, map.Height, crop->Columns, crop->Rows);
    return false;
  }
  // 4096 / 16 = 256 tiles a side. Left and Top stay as they are, so a larger area loses its
  // rightmost columns and bottom rows.
  const int most = kMaxPictureSide / kCell;
  if (crop->Columns > most || crop->Rows > most) {
    engine::logError("full map: \"%s\" shows %d x %d tiles; the picture holds %d x %d, the rest is left out",
                     map.getName().c_str(), crop->Columns, crop->Rows, most, most);
    crop->Columns = std::min(crop->Columns, most);
    crop->Rows = std::min(crop->Rows, most);
  }
  return true;
}

int c_FullMap::CellSize(const s_Crop& crop, int width, int height, int scaling) {
  if (crop.Columns <= 0 || crop.Rows <= 0) return 0;
  // Whole pixels, rounded down so that the picture stays within both limits: 50 x 40 tiles on 1280
  // x 720 at scaling 2 give min(520 / 40, 1280 / 50) = 13. The floor of 1 covers areas with more
  // tiles than pixels.
  return std::max(1, std::min((height - 100 * scaling) / crop.Rows, width / crop.Columns));
}

bool c_FullMap::Discovered(const c_UserData& record, int mapId, int x, int y) {
  // Checked before indexing, since a column past 89 would run into the next row of cells and a
  // wrong map id into another map's share. Out of range counts as undiscovered.
  if (mapId < 0 || mapId >= c_UserData::kMaps || x < 0 || y < 0 || x >= c_Map::kMaxSide || y >= c_Map::kMaxSide) {
    return false;
  }
  // Map 2, tile (5, 3): 2 * 2025 + 5 / 2 + (3 / 2) * 45 = 4050 + 2 + 45 = 4097. Tiles (4, 2) to
  // (5, 3) share that entry.
  return record.DiscoveredMap[mapId * kDiscoveryCells + x / 2 + (y / 2) * kDiscoveryRow] != 0;
}

std::vector<std::pair<int, int>> c_FullMap::FogTiles(const c_UserData& record, int mapId, const s_Crop& crop) {
  std::vector<std::pair<int, int>> fog;
  const int w = crop.Columns, h = crop.Rows;
  // The list holds crop tiles but the record is kept in map tiles, hence the offset.
  auto hidden = [&](int i, int j) { return !Discovered(record, mapId, i + crop.Left, j + crop.Top); };
  for (int i = 1; i < w - 1; i += 2) {
    for (int j = 1; j < h - 1; j += 2) {
      if (hidden(i, j)) fog.emplace_back(i, j);
    }
  }
  // The last column and row of cells when the crop has an odd size.
  for (int j = 1; j <= h - 2; ++j) {
    // With 6 columns the loop above stops at 3 and this adds column 4; with 5 columns it has
    // already reached 3, so the same tile can be listed twice.
    if (hidden(w - 2, j)) fog.emplace_back(w - 2, j);
  }
  for (int i = 1; i <= w - 2; ++i) {
    if (hidden(i, h - 2)) fog.emplace_back(i, h - 2);
  }
  return fog;
}

c_Sprite* c_FullMap::AddOverlay(const char* image, float x, float y) {
  auto* sprite = new c_Sprite(image, 0, false);
  sprite->setGlobalZOrder(3.1f);
  sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  addChild(sprite);
  // Placed only after addChild, because the position is measured top-down from the parent.
  sprite->setPosition(x, y);
  m_Overlays.push_back(sprite);
  return sprite;
}

void c_FullMap::ReloadMap() {
  // Comes before every early return, so a failed reload leaves no old picture or overlays in our
  // hands.
  Free();
  c_Map* map = g_Game ? g_Game->m_Map : nullptr;
  s_Crop crop;
  if (!map || !CropOf(*map, &crop)) return;
  const int s = g_GlobalScaling;
  const float vw = static_cast<float>(GetVisibleWidth()), vh = static_cast<float>(GetVisibleHeight());
  const int c = CellSize(crop, GetVisibleWidth(), GetVisibleHeight(), s);
  m_CellSize = c;
  const float cell = static_cast<float>(c);

  const int width = crop.Columns * kCell, height = crop.Rows * kCell;
  engine::RenderTexture* target = engine::RenderTexture::create(width, height);
  if (!target) {
    engine::logError("full map: no %d x %d render target for \"%s\"", width, height, map->getName().c_str());
    return;
  }
  target->retain();
  target->beginWithClear(engine::Color4B(0, 0, 0, 255));
  const int lastColumn = crop.Left + crop.Columns, lastRow = crop.Top + crop.Rows;
  // Four passes, each drawn into the picture before the next one starts, so that what
  // comes later lies on top whatever the nodes' depths: the ground, the monsters, the
  // second layer, then the objects. The objects wait for their own pass.
  auto nextPass = [&] {
    // begin, unlike beginWithClear, keeps what the earlier passes have drawn.
    target->end();
    target->begin();
  };
  // The tiles: the picture's ground.
  for (int y = crop.Top; y < lastRow; ++y) {
    for (int x = crop.Left; x < lastColumn; ++x) {
      c_Tile* tile = map->GetTile(x, y);
      if (!tile) continue;
      // Declared inside the loop body so that the hidden object becomes visible again at the end
      // of this step, after its tile is drawn.
      std::optional<c_Borrowed> object;
      if (tile->MapObject) {
        object.emplace(tile->MapObject);
        tile->MapObject->setVisible(false);
      }
      DrawAt(*target, tile, x - crop.Left, y - crop.Top, height, 0.5f, 0, false);
    }
  }
  nextPass();
  // The monsters standing on the area: a tall kind in its two halves, others whole.
  for (int y = crop.Top; y < lastRow; ++y) {
    for (int x = crop.Left; x < lastColumn; ++x) {
      const c_Tile* tile = map->GetTile(x, y);
      c_MapMonster* monster = tile ? tile->Monster : nullptr;
      // A monster whose dying timer is running is left out.
      if (!monster || monster->DyingTimer != 0) continue;
      if (monster->Bottom && monster->Top) {
        for (c_Sprite* half : {monster->Bottom, monster->Top}) {
          DrawAt(*target, half, x - crop.Left, y - crop.Top, height, 0.5f, 0, true);
        }
      } else {
        DrawAt(*target, monster, x - crop.Left, y - crop.Top, height, 0.5f, 0, true);
      }
    }
  }
  nextPass();
  // The second layer: roofs, tree tops and the visitors' upper halves (an object's upper
  // part comes with its object).
  for (c_Tile* layer : map->SecondLayer) {
    const int x = layer->GridX, y = layer->GridY;
    // The list covers the whole map, not just the crop, so tiles outside it are skipped here.
    if (x < crop.Left || x >= lastColumn || y < crop.Top || y >= lastRow) continue;
    const bool figure = !layer->getName().empty() && layer->getName()[0] == 'N';
    // Names starting with 'N' are scaled by the tile size: at 96 that is 16 / 96, about 0.17, and
    // they sit 3 pixels lower.
    const float scale = figure ? static_cast<float>(kCell) / static_cast<float>(g_TileSize) : 0.5f;
    const float down = figure && g_TileSize == 96 ? 3.0f : 0.0f;
    std::optional<c_Borrowed> upper;
    if (layer->MapObject) {
      upper.emplace(layer->MapObject);
      layer->MapObject->setVisible(false);
    }
    DrawAt(*target, layer, x - crop.Left, y - crop.Top, height, scale, down, false);
  }
  nextPass();
  // The objects, over everything else, but not the kinds that are never shown.
  for (int y = crop.Top; y < lastRow; ++y) {
    for (int x = crop.Left; x < lastColumn; ++x) {
      const c_Tile* tile = map->GetTile(x, y);
      c_MapObject* object = tile ? tile->MapObject : nullptr;
      // An object without a kind is still drawn.
      if (!object || (object->Kind && object->Kind->Hidden)) continue;
      DrawAt(*target, object, x - crop.Left, y - crop.Top, height, 0.5f, 0, true);
      // The upper part is fetched from the offset tile but drawn on the object's own cell: with an
      // offset of (0, -1), the object at (4, 7) takes the part from (4, 6) and both land on (4,
      // 7).
      if (object->Kind && (object->Kind->OffsetX != 0 || object->Kind->OffsetY != 0)) {
        const c_Tile* above = map->GetTileLayer2(x + object->Kind->OffsetX, y + object->Kind->OffsetY);
        if (above && above->MapObject) DrawAt(*target, above->MapObject, x - crop.Left, y - crop.Top, height, 0.5f, 0, true);
      }
    }
  }
  target->end();
  // newImage hands over a reference that Free releases; the texture needs a retain of its own.
  m_Image = target->newImage();
  if (m_Image) {
    m_Texture = engine::Texture2D::createWithImage(m_Image);
    if (m_Texture) m_Texture->retain();
  }
  target->release();

  if (c_InterfaceTouch* background = FindButton("MapBackground")) {
    background->setGlobalZOrder(3.0f);
    if (m_Texture) {
      background->setTexture(m_Texture);
      background->setTextureRect(engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    }
    background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // 0.0625 is 1 / kCell: a cell size of 13 gives 0.8125, and 16 picture pixels cover 13 on the
    // screen. Changing kCell means changing this too.
    background->setScale(cell * 0.0625f);
    background->setPosition(vw / 2, vh / 2);
  }

  const float halfColumns = static_cast<float>(crop.Columns) / 2, halfRows = static_cast<float>(crop.Rows) / 2;
  if (c_InterfaceTouch* marker = FindButton("mypos")) {
    int px = 0, py = 0;
    if (g_Game) g_Game->PlayerTile(&px, &py);
    marker->setScale(2.0f * static_cast<float>(s));
    marker->setGlobalZOrder(3.1f);
    // The tile's distance from the middle of the crop, plus half a tile to reach its centre:
    // column 10 with Left 5, 50 columns and cells of 13 on a 1280 screen gives -19.5 * 13 + 640 =
    // 386.5, floored to 386.
    marker->setPosition(std::floor((static_cast<float>(px - crop.Left) - halfColumns + 0.5f) * cell + vw / 2),
                        std::floor((static_cast<float>(py - crop.Top) - halfRows + 0.5f) * cell + vh / 2));
  }

  // Without a player record no fog is laid and the whole area shows.
  if (g_UserData) {
    for (const auto& [i, j] : FogTiles(*g_UserData, map->MapId, crop)) {
      c_Sprite* fog = AddOverlay("fog", (static_cast<float>(i) - halfColumns + 0.5f) * cell + vw / 2,
                                 (static_cast<float>(j) - halfRows + 0.5f) * cell + vh / 2);
      fog->setScale(cell / 5.5f);
    }
  }

  // Half the picture's size on the screen; the frame lines run 4 x scaling inside its edges.
  const float h = cell * 0.5f * static_cast<float>(crop.Columns), v = cell * 0.5f * static_cast<float>(crop.Rows);
  const float fs = static_cast<float>(s);
  for (float y : {vh / 2 - v + 4 * fs, vh / 2 + v - 4 * fs}) {
    c_Sprite* edge = AddOverlay("contour_fullmap_h", vw / 2, y);
    edge->setScaleX(h);
    edge->setScaleY(fs);
  }
  for (float x : {vw / 2 - h + 4 * fs, vw / 2 + h - 4 * fs}) {
    c_Sprite* edge = AddOverlay("contour_fullmap_v", x, vh / 2);
    edge->setScaleX(fs);
    edge->setScaleY(v);
  }
}
