#pragma once
// Shared by the gameplay scene's content loaders (not for the rest of the game).

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentLimits.h"
#include "content/ContentXml.h"
#include "engine/Log.h"

namespace content {

// Lists indexed by id keep each entry at its id. An id outside 0..limit-1 would index
// past a record table, and a second entry with the same id would hide the first, so
// both are refused with a logged error; an id out of file order is kept but logged.
template <typename T>
bool PlaceAtId(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item, int id, int limit, const char* file,
               const char* element) {
  if (!InRange(id, limit)) {
    engine::logError("%s: %s: id %d is outside 0 to %d; it is left out", file, element, id, limit - 1);
    return false;
  }
  if (static_cast<size_t>(id) < list.size() && list[id]) {
    engine::logError("%s: %s: id %d is defined twice; the second is left out", file, element, id);
    return false;
  }
  if (static_cast<size_t>(id) != list.size()) {
    engine::logError("%s: %s: id %d is out of order (the next id should be %zu)", file, element, id, list.size());
  }
  if (static_cast<size_t>(id) >= list.size()) list.resize(id + 1);
  list[id] = std::move(item);
  return true;
}

}  // namespace content
