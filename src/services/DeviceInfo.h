#pragma once
// What the game asks of the device itself.

#include "engine/Device.h"

class DeviceInfo {
 public:
  // The system's API level (a setting on the desktop).
  static int GetDeviceAPILevel() { return engine::Device::getApiLevel(); }
};
