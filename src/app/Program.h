#pragma once
// The whole program behind main(): the options, the checks before start, the frame loop.
// Other programs built on the game (the playthrough driver) run it with a hook of their
// own on the application before its loop starts.
#include <functional>

namespace engine {
class Application;
}

int RunQuillmoor(int argc, char** argv, const std::function<void(engine::Application&)>& configure = {});
