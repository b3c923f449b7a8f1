/*
 * Checks the data a new game starts from and gathers every problem found as a line of text.
 * CheckStartupData tests the folder first, then the content files, then hands the root of the game
 * file to ReadGameStart, which also opens the start map. CheckGameSounds stands apart and is not
 * part of that path. All three append to the caller's list and compare its size with the size on
 * entry, so faults already in it do not affect their result.
 */
#include "app/GameData.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"

namespace {

const char* const kGameData = "scenes/game.data";

constexpr int kMaxMapSide = kMaxStartMapSide;

// The name becomes part of a path, so dots and slashes are refused and it stays a single file name
// under scenes/maps/. `name` must not be null.
bool IsPlainName(const char* name) {
  const size_t length = std::strlen(name);
  if (length == 0 || length > 49) return false;
  for (size_t i = 0; i < length; ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) {
      return false;
    }
  }
  return true;
}

// A whole decimal number in the int range (no sign, blanks or text around it), or false.
bool WholeNumber(const char* text, long min, long max, int* out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an older error would make a good number
  // fail.
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  // "12a" stops at the "a" and is refused. The range is checked while the value is still a long,
  // before the cast to int; on failure `out` is left alone.
  if (errno != 0 || *end != '\0' || value < min || value > max) return false;
  *out = static_cast<int>(value);
  return true;
}

std::string Fault(const char* element, const std::string& what) {
  return std::string(kGameData) + ": " + element + ": " + what;
}

}  // namespace

bool ReadGameStart(const xml_node* root, s_GameStart& start, std::vector<std::string>& faults) {
  const size_t before = faults.size();
  // Reset first, so a field whose value is refused holds its default. The caller should use
  // `start` only when the result is true.
  start = s_GameStart();
  const xml_node* gamedata = root ? root->first_node("gamedata") : nullptr;
  if (!gamedata) {
    faults.push_back(Fault("gamedata", "missing: the new game has no start"));
    return false;
  }
  const xml_node* playerpos = gamedata->first_node("playerpos");
  // Read before the null test below, so this relies on Attribute accepting a null node.
  const char* scene = Attribute(playerpos, "scene");
  if (!playerpos) {
    faults.push_back(Fault("playerpos", "missing: the new game has no start"));
  } else if (!scene || !IsPlainName(scene)) {
    faults.push_back(Fault("playerpos", std::string("\"scene\" ") + (scene ? "\"" + std::string(scene) + "\"" : "is missing") +
                                            (scene ? " is not a map name" : "")));
  } else {
    start.Map = scene;
  }
  for (const char* axis : {"x", "y"}) {
    // A missing playerpos is already reported once; without this, x and y would each add a fault
    // for the same cause.
    if (!playerpos) break;
    const char* text = Attribute(playerpos, axis);
    int* out = axis[0] == 'x' ? &start.X : &start.Y;
    // Cells count from 0, so the largest side of 90 allows 0 to 89.
    if (!WholeNumber(text, 0, kMaxMapSide - 1, out)) {
      faults.push_back(Fault("playerpos", std::string("\"") + axis + "\" " +
                                              (text ? "\"" + std::string(text) + "\"" : std::string("is missing")) +
                                              (text ? " is not a cell from 0 to " + std::to_string(kMaxMapSide - 1) : "")));
    }
  }
  const xml_node* time = gamedata->first_node("startingtime");
  const char* value = Attribute(time, "value");
  if (!WholeNumber(value, 0, kMaxStartingTime, &start.StartingTime)) {
    faults.push_back(Fault("startingtime", std::string("\"value\" ") +
                                               (value ? "\"" + std::string(value) + "\"" : std::string("is missing")) +
                                               (value ? " is not a time from 0 to " + std::to_string(kMaxStartingTime) +
                                                            " seconds"
                                                      : "")));
  }
  // The map is opened only if this call found no fault, so its name is plain and both coordinates
  // are at least 0.
  if (faults.size() == before && !start.Map.empty()) {
    // The start must lie inside its map's grid.
    const std::string mapFile = "scenes/maps/" + start.Map + ".data";
    c_DataFile map(mapFile.c_str());
    const xml_node* tiles = map.Root() ? map.Root()->first_node("tiles") : nullptr;
    // A map without sizeX or sizeY reads as 0 wide or high, and every start then lies outside it.
    int width = 0, height = 0;
    Attribute(tiles, "sizeX", &width);
    Attribute(tiles, "sizeY", &height);
    if (!tiles) {
      // The reason in brackets is added only when there is one: a missing file, or one without
      // "tiles", leaves Error empty.
      faults.push_back(Fault("playerpos", "the start map \"" + start.Map + "\" has no usable map file " + mapFile +
                                              (map.Error().empty() ? "" : " (" + map.Error() + ")")));
    } else if (start.X >= width || start.Y >= height) {
      faults.push_back(Fault("playerpos", "the start (" + std::to_string(start.X) + ", " + std::to_string(start.Y) +
                                              ") lies outside " + start.Map + ", which is " + std::to_string(width) +
                                              " x " + std::to_string(height)));
    }
  }
  return faults.size() == before;
}

// A file with no "resources" or "sounds" block has nothing to check and passes.
bool CheckGameSounds(const xml_node* root, std::vector<std::string>& faults) {
  const size_t before = faults.size();
  const xml_node* resources = root ? root->first_node("resources") : nullptr;
  const xml_node* sounds = resources ? resources->first_node("sounds") : nullptr;
  int index = 0;
  for (const xml_node* sound = sounds ? sounds->first_node() : nullptr; sound; sound = sound->next_sibling()) {
    if (sound->type() != rapidxml::node_element) continue;
    const char* name = Attribute(sound, "name");
    const char* path = Attribute(sound, "path");
    // The number counts elements from 0 and identifies a sound that has no name. It advances for
    // faulty sounds too, so later numbers still match the file.
    const std::string element = "sound " + std::to_string(index++) + (name ? " \"" + std::string(name) + "\"" : "");
    if (!name || !*name) faults.push_back(Fault(element.c_str(), "\"name\" is missing"));
    if (!path || !*path) {
      faults.push_back(Fault(element.c_str(), "\"path\" is missing"));
      continue;
    }
    std::vector<char> bytes;
    std::string error;
    // Read before decoding, so an unreadable or empty file gets its own message. A sound gets at
    // most one of these three faults.
    if (!engine::FileUtils::getInstance()->readFile(path, bytes, error)) {
      faults.push_back(Fault(element.c_str(), "cannot be read: " + error));
    } else if (bytes.empty()) {
      faults.push_back(Fault(element.c_str(), std::string("the sound file ") + path + " is empty"));
    } else if (std::string problem; !engine::AudioEngine::checkDecodes(path, problem)) {
      // Decoded as play decodes it: a file the game cannot play is a fault here too.
      faults.push_back(Fault(element.c_str(), problem));
    }
  }
  return faults.size() == before;
}

bool CheckStartupData(std::vector<std::string>& faults) {
  const size_t before = faults.size();
  // Trailing slashes are dropped for the messages, but a lone "/" is kept as the root folder.
  std::string folder = engine::FileUtils::getInstance()->getResourceRoot();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    faults.push_back(folder + ": the game data folder " +
                     (std::filesystem::exists(folder, ec) ? "is not a folder" : "does not exist"));
    // Stops here, as each file below would only repeat the same cause.
    return false;
  }
  for (const char* file : {"scenes/text.data", "scenes/objects.data", "scenes/monsters.data", "scenes/NPC.data",
                           "scenes/tutorial.data", "scenes/help.data", "scenes/interface.data"}) {
    c_DataFile data(file);
    // Only the presence of a root is tested; what these files contain is not looked at.
    if (!data.Root()) {
      faults.push_back(std::string(file) + ": " +
                       (data.Error().empty() ? "missing, or has no \"root\" element" : data.Error()));
    }
  }
  c_DataFile game(kGameData);
  if (!game.Root()) {
    faults.push_back(std::string(kGameData) + ": " +
                     (game.Error().empty() ? "missing, or has no \"root\" element" : game.Error()));
  } else {
    // The values read are dropped, as only the faults matter here.
    s_GameStart start;
    ReadGameStart(game.Root(), start, faults);
  }
  return faults.size() == before;
}
