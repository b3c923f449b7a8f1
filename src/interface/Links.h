#pragma once
// The outside addresses our buttons open (the social page, the privacy policy, the
// community chat, our other games), read once from "scenes/links.data". An address
// that is empty or that the director would not open leaves its button hidden.

#include <string>
#include <vector>

class c_Links {
 public:
  enum e_Link { SocialApp = 0, SocialWeb, PrivacyPolicy, Community, OtherGames, kCount };
  static constexpr const char* kFile = "scenes/links.data";

  // Reads the links file below the resource root; every problem is logged and also
  // returned (file, element, what is wrong). A bad address reads as empty.
  static std::vector<std::string> Load(const char* file = kFile);
  // The same from bytes in memory (tests).
  static std::vector<std::string> LoadFromBytes(const char* name, const char* bytes);

  // The address, empty when none is set (loads the file on first use).
  static const std::string& Get(e_Link link);
  static const char* Name(e_Link link);
  // Opens the address; false when it is empty or could not be opened.
  static bool Open(e_Link link);

  // Whether the touch action opens a link, and whether it has any address to open.
  static bool IsLinkAction(const char* action);
  static bool HasAddress(const char* action);

 private:
  static void EnsureLoaded();
};
