#include "save/UserData.h"

c_UserData* g_UserData = nullptr;
