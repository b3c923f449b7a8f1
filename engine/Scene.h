#pragma once
// The root of what the director draws. Its content size is the visible size.

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;

 protected:
  Scene() = default;
};

}  // namespace engine
